// The host's main window: a menu bar (File, Window, Help), a status bar, a central area where the
// windows of started procedures open, and the menu window as a panel at its left, fixed or
// docking as the menu's docking attributes say. Runs on the GUI thread only.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <optional>

#include "environment/frontends/desktop/status_line.h"
#include "environment/frontends/desktop/window_widget.h"

class QDockWidget;
class QMdiArea;
class QMdiSubWindow;

namespace desktop {

struct FrameActions {
    std::function<void()> quit; // File → Quit and closing the frame
    // Window → Show the menu; told whether the menu is a docking panel, which the menu's own
    // panel signal brings back, or a fixed one, which is only shown again.
    std::function<void(bool docking)> show_menu;
    QString keys_help; // Help → Keys
};

class HostFrame : public QMainWindow {
  public:
    HostFrame(const QString& title, WindowLook look, FrameActions actions);
    ~HostFrame() override;

    // The windows of this thread form the menu panel; the others open in the central area.
    void SetPanelThread(winrt::ThreadNumber thread) { panel_thread_ = thread; }

    // The first size: the preferred one where the screen has room for it, else the room there is.
    void FitToScreen(QSize preferred);

    void Show(const winrt::WindowSnapshot& snapshot);
    void Remove(winrt::WindowId window);
    // A notice from the host, shown on the status bar until the focus moves.
    void ShowNotice(const QString& notice);
    // Lets the frame close: the host has ended every window.
    void AllowClose() { closing_allowed_ = true; }

    WindowWidget* WidgetOf(winrt::WindowId window) const;
    WindowWidget* WidgetOfThread(winrt::ThreadNumber thread) const;
    QDockWidget* Panel() const { return panel_; }
    // Whether the menu's window asked for a docking panel when it opened.
    bool PanelDocks() const;
    QMdiArea* Area() const { return area_; }
    // The procedure windows in the central area.
    std::vector<QMdiSubWindow*> SubWindows() const;
    QString StatusText() const;
    QString PathText() const; // whole, however it is elided on the status bar

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Shown;
    Shown& Add(const winrt::WindowSnapshot& snapshot);
    void ShowPanel(Shown& shown, const winrt::WindowSnapshot& snapshot);
    void ShowSubWindow(Shown& shown, const winrt::WindowSnapshot& snapshot);
    void PlaceFloatingPanel();
    void FillWindowMenu();
    // The focused control's message replaces the one shown when it differs from the last one
    // (a notice stays until then); the path, when given, replaces the one shown.
    void ShowStatus(const std::optional<QString>& message, const std::optional<QString>& path);

    WindowLook look_;
    FrameActions actions_;
    QString application_; // the frame's title before the menu names itself
    winrt::ThreadNumber panel_thread_ = 0;
    QMdiArea* area_ = nullptr;
    QDockWidget* panel_ = nullptr;
    QMenu* window_menu_ = nullptr;
    StatusLine* status_ = nullptr;
    QString control_message_; // the focused control's, as last shown
    std::map<winrt::WindowId, std::unique_ptr<Shown>> windows_;
    bool closing_allowed_ = false;
};

} // namespace desktop
