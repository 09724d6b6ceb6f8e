#include "environment/frontends/desktop/host_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <array>

#include "environment/frontends/desktop/image_files.h"
#include "environment/frontends/desktop/translated_text.h"

namespace desktop {
namespace {

// Docking bits of the runtime: left 1, top 2, floating 16.
constexpr int kDockLeft = 1;
constexpr int kDockTop = 2;
constexpr int kDockFloating = 16;

constexpr std::string_view kApplicationImage = "expandir.ico";

// Room left for a window manager's border and title bar, which are not known before the frame
// shows.
constexpr QSize kWindowManagerBorder(16, 48);

// A procedure's window in the central area: closing it asks its window to close, which then
// ends and disappears when its procedure has taken the request.
class RuntimeSubWindow : public QMdiSubWindow {
  public:
    explicit RuntimeSubWindow(winrt::WindowId window) : window_(window) {}
    void Release() { released_ = true; }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (released_)
            return QMdiSubWindow::closeEvent(event);
        event->ignore();
        winrt::SendInput(window_, winrt::Input::CloseWindow());
    }
    // Escape, not taken by a control of the window, closes it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            close();
        else
            QMdiSubWindow::keyPressEvent(event);
    }

  private:
    winrt::WindowId window_;
    bool released_ = false;
};

// The menu panel's scrolling area: as large as its window asks to be, with room for the scroll
// bar a shorter panel needs.
class PanelScroll : public QScrollArea {
  public:
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    }
};

// The platform's standard icons by number; none for the others.
QIcon StandardIcon(const QStyle& style, int number) {
    struct Face {
        int number;
        QStyle::StandardPixmap pixmap;
    };
    constexpr std::array kFaces = {
        Face{32513, QStyle::SP_MessageBoxCritical}, Face{32514, QStyle::SP_MessageBoxQuestion},
        Face{32515, QStyle::SP_MessageBoxWarning}, Face{32516, QStyle::SP_MessageBoxInformation}};
    for (const Face& face : kFaces)
        if (face.number == number)
            return style.standardIcon(face.pixmap);
    return {};
}

Qt::DockWidgetAreas AreasOf(int positions) {
    Qt::DockWidgetAreas areas = Qt::NoDockWidgetArea;
    if (positions & kDockLeft)
        areas |= Qt::LeftDockWidgetArea;
    if (positions & kDockTop)
        areas |= Qt::TopDockWidgetArea;
    return areas == Qt::NoDockWidgetArea ? Qt::LeftDockWidgetArea : areas;
}

} // namespace

struct HostFrame::Shown {
    WindowWidget* widget = nullptr;
    RuntimeSubWindow* sub = nullptr; // nullptr for the panel
    int docking_state = -1;          // as last applied to the panel
    int docking_positions = -1;
    std::uint64_t raised = 0; // WindowSnapshot::raised as last applied
};

HostFrame::HostFrame(const QString& title, WindowLook look, FrameActions actions)
    : look_(std::move(look)), actions_(std::move(actions)), application_(title) {
    setWindowTitle(title);
    // The application's icon, on the frame, its procedures' windows and its boxes: the module's
    // own sign, a white cross on orange.
    if (const auto sign = ReadImage(look_.images, kApplicationImage, look_.warn))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*sign)));
    area_ = new QMdiArea(this);
    // Its own minimum is a row of minimized windows, more than a narrow screen leaves beside the
    // menu.
    area_->setMinimumSize(48, 48);
    setCentralWidget(area_);
    QMenu* file = menuBar()->addMenu(Tr("&File"));
    file->addAction(Tr("&Quit"), QKeySequence::Quit, this, [this] { actions_.quit(); });
    window_menu_ = menuBar()->addMenu(Tr("&Window"));
    connect(window_menu_, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });
    FillWindowMenu();
    QMenu* help = menuBar()->addMenu(Tr("&Help"));
    help->addAction(Tr("&Keys"), this,
                    [this] { QMessageBox::information(this, Tr("Keys"), actions_.keys_help); });
    status_ = new StatusLine(this);
    statusBar()->addWidget(status_, 1);
}

// The windows' widgets go with the frame's children, after this body: what their focus does then
// must not reach the frame.
HostFrame::~HostFrame() {
    for (const auto& [id, shown] : windows_)
        shown->widget->SetStatusListener(nullptr);
}

void HostFrame::FillWindowMenu() {
    window_menu_->clear();
    window_menu_->addAction(Tr("Show the &menu"), QKeySequence(Qt::Key_F2), this,
                            [this] { actions_.show_menu(PanelDocks()); });
    window_menu_->addSeparator();
    for (const auto& [id, shown] : windows_) {
        const QString title = shown->widget->Shown().title.empty()
                                  ? Tr("(untitled)")
                                  : QString::fromStdString(shown->widget->Shown().title);
        window_menu_->addAction(title, this, [this, id = id] {
            const auto found = windows_.find(id);
            if (found == windows_.end())
                return;
            if (found->second->sub)
                area_->setActiveSubWindow(found->second->sub);
            else if (panel_)
                panel_->raise();
            found->second->widget->setFocus();
        });
    }
}

HostFrame::Shown& HostFrame::Add(const winrt::WindowSnapshot& snapshot) {
    auto shown = std::make_unique<Shown>();
    shown->widget = new WindowWidget(snapshot, look_);
    // The path on the status bar is the menu's selected entry's, whichever window has the focus.
    const bool panel = snapshot.thread == panel_thread_;
    shown->widget->SetStatusListener(
        [this, panel](const std::optional<QString>& message, const QString& path) {
            ShowStatus(message, panel ? std::optional<QString>(path) : std::nullopt);
        });
    if (snapshot.thread == panel_thread_) {
        if (!panel_) {
            panel_ = new QDockWidget(this);
            panel_->setObjectName("menu panel");
            // Only a floating panel shows its icon, and the first icon looked up in the
            // platform's theme costs milliseconds: it is set when the panel floats.
            connect(panel_, &QDockWidget::topLevelChanged, this,
                    [this, icon = snapshot.definition->icon](bool floating) {
                        if (floating)
                            panel_->setWindowIcon(StandardIcon(*style(), icon));
                    });
            addDockWidget(Qt::LeftDockWidgetArea, panel_);
        }
        // A screen too short for the whole menu scrolls it.
        auto* scroll = new PanelScroll;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(shown->widget);
        scroll->setMinimumWidth(shown->widget->minimumWidth() +
                                scroll->verticalScrollBar()->sizeHint().width());
        panel_->setWidget(scroll);
    } else {
        shown->sub = new RuntimeSubWindow(snapshot.id);
        shown->sub->setWidget(shown->widget);
        shown->sub->setAttribute(Qt::WA_DeleteOnClose);
        area_->addSubWindow(shown->sub);
    }
    return *windows_.emplace(snapshot.id, std::move(shown)).first->second;
}

void HostFrame::Show(const winrt::WindowSnapshot& snapshot) {
    if (!snapshot.definition)
        return;
    const auto found = windows_.find(snapshot.id);
    if (found == windows_.end() && !snapshot.opened)
        return; // not shown before its window opens it
    Shown& shown = found != windows_.end() ? *found->second : Add(snapshot);
    shown.widget->Show(snapshot);
    if (shown.sub)
        ShowSubWindow(shown, snapshot);
    else
        ShowPanel(shown, snapshot);
    shown.raised = snapshot.raised;
}

void HostFrame::ShowPanel(Shown& shown, const winrt::WindowSnapshot& snapshot) {
    const QString menu_title = QString::fromStdString(snapshot.title);
    panel_->setWindowTitle(menu_title);
    setWindowTitle(menu_title.isEmpty() ? application_ : menu_title + " — " + application_);
    if (snapshot.docking_positions != shown.docking_positions) {
        shown.docking_positions = snapshot.docking_positions;
        const int positions = snapshot.docking_positions;
        panel_->setAllowedAreas(AreasOf(positions));
        QDockWidget::DockWidgetFeatures features = QDockWidget::NoDockWidgetFeatures;
        if (positions & kDockFloating)
            features |= QDockWidget::DockWidgetFloatable;
        if (positions != 0)
            features |= QDockWidget::DockWidgetMovable;
        panel_->setFeatures(features);
        // A fixed panel has no title bar to drag it by.
        if (positions == 0 && !panel_->titleBarWidget())
            panel_->setTitleBarWidget(new QWidget(panel_));
        else if (positions != 0 && panel_->titleBarWidget()) {
            delete panel_->titleBarWidget();
            panel_->setTitleBarWidget(nullptr);
        }
    }
    bool floated = false;
    if (snapshot.docking_state != shown.docking_state) {
        shown.docking_state = snapshot.docking_state;
        const int state = snapshot.docking_state;
        if (state & (kDockLeft | kDockTop)) {
            panel_->setFloating(false);
            addDockWidget(state & kDockLeft ? Qt::LeftDockWidgetArea : Qt::TopDockWidgetArea,
                          panel_);
        } else if (state & kDockFloating) {
            panel_->setFloating(true);
            PlaceFloatingPanel();
            floated = true;
        }
    }
    floated |= panel_->isHidden() && !snapshot.hidden;
    panel_->setVisible(!snapshot.hidden);
    // A floating panel is a window of its own: it takes the keyboard when it appears.
    if ((snapshot.raised > shown.raised && !snapshot.hidden) || floated) {
        panel_->raise();
        if (panel_->isFloating())
            panel_->activateWindow();
    }
    // A panel that left the frame forgot its focus.
    if (floated)
        shown.widget->FocusAgain();
}

// Over the frame's left edge, where the panel docks, and inside the frame's screen.
void HostFrame::PlaceFloatingPanel() {
    const QRect room = screen()->availableGeometry();
    const QSize size = panel_->sizeHint().boundedTo(room.size());
    QRect place(mapToGlobal(QPoint(0, menuBar()->height())), size);
    place.moveRight(std::min(place.right(), room.right()));
    place.moveBottom(std::min(place.bottom(), room.bottom()));
    place.moveTopLeft(
        QPoint(std::max(place.left(), room.left()), std::max(place.top(), room.top())));
    panel_->setGeometry(place);
}

void HostFrame::FitToScreen(QSize preferred) {
    const QRect room = screen()->availableGeometry();
    const QSize fitted = preferred.boundedTo(room.size() - kWindowManagerBorder);
    resize(fitted);
    move(room.topLeft() +
         QPoint((room.width() - fitted.width() - kWindowManagerBorder.width()) / 2,
                (room.height() - fitted.height() - kWindowManagerBorder.height()) / 2));
}

bool HostFrame::PanelDocks() const {
    for (const auto& [id, shown] : windows_)
        if (!shown->sub)
            return shown->docking_positions > 0;
    return false;
}

void HostFrame::ShowSubWindow(Shown& shown, const winrt::WindowSnapshot& snapshot) {
    shown.sub->setWindowTitle(QString::fromStdString(snapshot.title));
    if (snapshot.hidden != shown.sub->isHidden())
        shown.sub->setVisible(!snapshot.hidden);
    if (snapshot.raised > shown.raised && !snapshot.hidden)
        area_->setActiveSubWindow(shown.sub);
}

void HostFrame::Remove(winrt::WindowId window) {
    const auto found = windows_.find(window);
    if (found == windows_.end())
        return;
    std::unique_ptr<Shown> shown = std::move(found->second);
    windows_.erase(found);
    if (shown->sub) {
        shown->sub->Release();
        shown->sub->close();
    } else {
        QWidget* scroll = panel_->widget();
        panel_->setWidget(nullptr);
        delete scroll;
        panel_->hide();
    }
    if (!shown->sub)
        ShowStatus(std::nullopt, QString());
}

void HostFrame::ShowNotice(const QString& notice) {
    status_->SetMessage(notice);
}

void HostFrame::ShowStatus(const std::optional<QString>& message,
                           const std::optional<QString>& path) {
    if (message && *message != control_message_) {
        control_message_ = *message;
        status_->SetMessage(*message);
    }
    if (path)
        status_->SetPath(*path);
}

WindowWidget* HostFrame::WidgetOf(winrt::WindowId window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second->widget;
}

WindowWidget* HostFrame::WidgetOfThread(winrt::ThreadNumber thread) const {
    for (const auto& [id, shown] : windows_)
        if (shown->widget->Shown().thread == thread)
            return shown->widget;
    return nullptr;
}

std::vector<QMdiSubWindow*> HostFrame::SubWindows() const {
    std::vector<QMdiSubWindow*> subs;
    for (const auto& [id, shown] : windows_)
        if (shown->sub)
            subs.push_back(shown->sub);
    return subs;
}

QString HostFrame::StatusText() const {
    return status_->Message();
}

QString HostFrame::PathText() const {
    return status_->Path();
}

void HostFrame::closeEvent(QCloseEvent* event) {
    if (closing_allowed_)
        return QMainWindow::closeEvent(event);
    // The host ends the windows first, as quitting does, and then lets the frame close.
    event->ignore();
    actions_.quit();
}

} // namespace desktop
