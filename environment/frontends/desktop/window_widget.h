// The client area of one runtime window, built once from its definition: every control a Qt
// widget at its dialog-unit place, in the window's fonts, colours, images and cursor. It shows the
// snapshots the window publishes and sends what the person does back as the window's input; it
// never changes the window's state itself.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "environment/frontends/desktop/dialog_units.h"
#include "environment/frontends/desktop/warn.h"
#include "environment/runtime/front_end.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QShortcut;
class QTabWidget;
class QTreeView;

namespace desktop {

class TreeRowsModel;

struct WindowLook {
    std::filesystem::path images; // the folder of the module's icon and cursor files
    Warn warn;
};

class WindowWidget : public QWidget {
  public:
    // snapshot.definition must be set; Show shows it.
    WindowWidget(const winrt::WindowSnapshot& snapshot, const WindowLook& look,
                 QWidget* parent = nullptr);
    ~WindowWidget() override;

    // The size of the window's definition; a tree list gives up height down to a few rows when
    // the window gets less.
    QSize sizeHint() const override;

    void Show(const winrt::WindowSnapshot& snapshot);
    const winrt::WindowSnapshot& Shown() const { return shown_; }
    winrt::WindowId Id() const { return shown_.id; }
    // The ticket of the last input this widget sent: a snapshot whose inputs_taken reaches it
    // shows every input sent so far taken.
    std::uint64_t InputsSent() const { return inputs_sent_; }
    const BaseUnits& Units() const { return units_; }

    // Gives the focus to the control the window last gave it to, as after a move to another
    // top-level window.
    void FocusAgain();

    // The widget of a control number; nullptr when there is none.
    QWidget* ControlWidget(int number) const;
    TreeRowsModel* TreeModel(int number) const;

    // What the focused control's status message or tip says (nullopt while the focus is in no
    // control of this window), and the path of the tree's selected row; called whenever either
    // may have changed.
    using StatusListener =
        std::function<void(const std::optional<QString>& message, const QString& path)>;
    void SetStatusListener(StatusListener listener);
    std::optional<QString> StatusMessage() const;
    QString SelectedPath() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The height in dialog units a tree list keeps at least when the window is short of room.
    static constexpr int kShortestTree = 48;
    struct Tree;
    void Build(const WindowLook& look);
    QWidget* BuildControl(const winrt::ControlDefinition& control, const WindowLook& look);
    QWidget* BuildTree(const winrt::ControlDefinition& control, const WindowLook& look);
    QWidget* BuildDropList(const winrt::ControlDefinition& control);
    void ConnectInput(const winrt::ControlDefinition& control, QWidget* widget);
    void ShowControl(const winrt::ControlSnapshot& control);
    void ShowTree(Tree& tree, const winrt::ControlSnapshot& control);
    bool SkipsForReveal(const winrt::WindowSnapshot& snapshot);
    void Reveal(int number, Tree& tree);
    void ShowHotKeys(const winrt::WindowSnapshot& snapshot);
    void Send(winrt::Input input);
    void NotifyStatus();

    const winrt::WindowDefinition& definition_;
    winrt::WindowSnapshot shown_;
    BaseUnits units_;
    QSize natural_;
    std::map<int, QWidget*> widgets_;
    std::map<int, std::unique_ptr<Tree>> trees_;
    std::map<int, QShortcut*> hot_keys_;
    std::uint64_t adopted_focus_moves_ = 0;
    std::map<int, std::string> adopted_texts_;   // entries: the text the window last published
    std::map<int, std::uint64_t> drawn_choices_; // drop-down lists: the generation shown
    bool showing_ = false; // while a snapshot is applied, widgets' signals are not input
    std::uint64_t inputs_sent_ = 0;
    StatusListener status_listener_;
    QMetaObject::Connection focus_watch_;
};

} // namespace desktop
