// Thread 1 runs Qt's event loop; what reaches it from other threads wakes that loop: snapshots and
// message boxes through the desktop front end's queue, thread 1's duties (notifications, ended
// procedures, the menu's return, the end signals) through the host thread's descriptor.
#include "environment/host/desktop_session.h"

#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "environment/common/translation.h"
#include "environment/frontends/desktop/desktop_front_end.h"
#include "environment/frontends/desktop/fonts_read_ahead.h"
#include "environment/frontends/desktop/qt_translations.h"
#include "environment/frontends/desktop/session_bus_ahead.h"
#include "environment/frontends/desktop/tree_rows_model.h"
#include "environment/frontends/desktop/work_ahead.h"
#include "environment/host/host_thread.h"
#include "environment/host/stderr_to_log.h"
#include "environment/runtime/runtime_control.h"

namespace host {
namespace {

constexpr auto kKeysHelp =
    N_("Tab, Shift+Tab: next or previous control\n"
       "Up, Down, Page Up, Page Down: move in the tree\n"
       "Enter: confirm the search, open the selected entry\n"
       "Double-click: open an entry; a click on a node's mark opens or closes it\n"
       "Alt+letter: the button whose text has that letter underlined\n"
       "Alt+F11: hand the window to the security service\n"
       "Alt+F12: the security definition of the menu (asks first)\n"
       "F2: bring the menu back\n"
       "Ctrl+Q: close every window and quit");

// The frame's size where the screen has room for it, and the pictures' size.
constexpr int kPreferredWidth = 760;
constexpr int kPreferredHeight = 660;
constexpr int kScreenshotTimeoutMs = 20000;
constexpr int kMenuWaitMs = 250;

std::atomic<Notices*> session_notices{nullptr};
// Where the host's own messages go while the standard error of the programs it runs goes to the
// log.
std::atomic<int> console_error{STDERR_FILENO};
// Qt's warnings go to the host's log only; set while a session runs.
std::function<void(const std::string&)> options_log;

// Qt reports a display connection that broke and then ends the process on its own; end it here
// instead, with a clear message. Nothing is written to the database after this point.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const std::string text = message.toStdString();
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const bool lost = text.find("connection broke") != std::string::npos;
    if (type == QtFatalMsg || lost) {
        const common::Message reason =
            lost ? common::Text("lost the connection to the display (%s); every window is gone",
                                text)
                 : common::Text("cannot open the desktop window: %s", text);
        if (Notices* notices = session_notices.load())
            notices->Tell(reason);
        dprintf(console_error.load(), "kevo-host: %s\n", reason.Shown().c_str());
        _exit(1);
    }
    if (options_log)
        options_log("Qt: " + text);
}

// The application object's arguments: the program's name only. Qt keeps a reference to them.
int argument_count = 1;
char program_name[] = "kevo-host";
char* arguments[] = {program_name, nullptr};

// One desktop session: the frame, and thread 1's duties with the menu on its thread.
class Session {
  public:
    Session(ModuleLifetime& module, Notices& notices, const DesktopOptions& options)
        : notices_(notices),
          front_end_(QString::fromStdString(options.title),
                     {options.images, [&notices](const common::Message& w) { notices.Tell(w); }},
                     {[this] { host_.Quit(); }, [this](bool docking) { BringMenuBack(docking); },
                      QString::fromStdString(common::Translated(kKeysHelp))}),
          host_(notices), duties_(host_.Descriptor(), QSocketNotifier::Read) {
        QObject::connect(&duties_, &QSocketNotifier::activated, [this] {
            host_.Serve();
            // exit, not quit: quitting asks the frame to close, which asks the host again.
            if (host_.Ending())
                QApplication::exit(0);
        });
        notices_.SetStatusLine([this](std::string text) {
            front_end_.Post([this, text = std::move(text)] {
                front_end_.Frame().ShowNotice(QString::fromStdString(text));
            });
        });
        host_.LogMenuOpenOnly();
        host_.Start(module);
        front_end_.Frame().SetPanelThread(host_.Menu().Number());
    }

    ~Session() { End(); }

    desktop::DesktopFrontEnd& FrontEnd() { return front_end_; }
    MenuThread& Menu() { return host_.Menu(); }
    bool MenuSeen() const { return host_.MenuSeen(); }

    // Ends every window the way quitting does and joins the procedures' threads.
    void End() {
        if (std::exchange(ended_, true))
            return;
        duties_.setEnabled(false);
        notices_.SetStatusLine(nullptr);
        front_end_.Stop();
        notices_.Tell(common::Text("closing every window"));
        host_.EndEveryWindow([](const common::Message&) {});
    }

  private:
    // A fixed panel comes back as it was; a docking one by its panel signal, which floats it.
    void BringMenuBack(bool docking) {
        if (docking)
            host_.BringBackPanel();
        else
            host_.ShowMenu();
    }

    Notices& notices_;
    desktop::DesktopFrontEnd front_end_;
    HostThread host_;
    QSocketNotifier duties_;
    bool ended_ = false;
};

int Refused() {
    std::fprintf(stderr, "kevo-host: %s\n",
                 common::Tr("the security service refused the menu to this user").c_str());
    return 1;
}

// Walks the menu to what the picture shows, one input at a time, then writes the picture.
class Photographer {
  public:
    Photographer(Session& session, const ScreenshotRequest& request)
        : session_(session), request_(request) {}

    // Called each time the frame has shown new snapshots.
    void Step() {
        if (done_)
            return;
        const desktop::WindowWidget* menu =
            session_.FrontEnd().Frame().WidgetOfThread(session_.Menu().Number());
        if (!menu)
            return;
        const winrt::WindowSnapshot& shown = menu->Shown();
        if (!shown.opened || shown.hidden || !shown.waiting_for_input ||
            shown.inputs_taken < ticket_)
            return;
        const winrt::ControlSnapshot* tree = TreeOf(shown);
        if (request_.expand && tree && Expand(shown, *tree))
            return;
        if (!request_.select.empty() && !selected_ && tree)
            return Select(shown, *tree);
        if (!request_.search.empty() && !searched_)
            return Search(shown);
        // What a search found is drawn once the tree shows it.
        if (searched_ && tree &&
            !menu->TreeModel(tree->number)->IndexOfPosition(tree->selected_row).isValid())
            return;
        Finish(Write());
    }

    void Fail(const std::string& reason) {
        if (done_)
            return;
        std::fprintf(stderr, "kevo-host: %s\n", reason.c_str());
        Finish(1);
    }

    int Status() const { return status_; }

  private:
    static const winrt::ControlSnapshot* TreeOf(const winrt::WindowSnapshot& shown) {
        for (const auto& control : shown.controls)
            if (control.kind == winrt::ControlKind::TreeList)
                return &control;
        return nullptr;
    }

    // Opens the closed nodes in view; false when none is left.
    bool Expand(const winrt::WindowSnapshot& shown, const winrt::ControlSnapshot& tree) {
        bool any = false;
        for (const auto& row : tree.rows)
            if (row.mark == winrt::NodeMark::Closed) {
                ticket_ =
                    winrt::SendInput(shown.id, winrt::Input::Toggle(tree.number, row.position));
                any = true;
            }
        return any;
    }

    void Select(const winrt::WindowSnapshot& shown, const winrt::ControlSnapshot& tree) {
        selected_ = true;
        for (const auto& row : tree.rows)
            if (row.text == request_.select) {
                ticket_ =
                    winrt::SendInput(shown.id, winrt::Input::Select(tree.number, row.position));
                return;
            }
        Fail(request_.expand
                 ? common::Tr("cannot select %s: no row of the menu's tree shows it",
                              request_.select)
                 : common::Tr("cannot select %s: no row of the menu's tree shows it (closed "
                              "branches need --expand)",
                              request_.select));
    }

    void Search(const winrt::WindowSnapshot& shown) {
        searched_ = true;
        for (const auto& control : shown.controls)
            if (control.kind == winrt::ControlKind::Entry) {
                ticket_ = winrt::SendInput(
                    shown.id, winrt::Input::Type(control.number, request_.search, true));
                return;
            }
        Fail(common::Tr("cannot search for %s: the menu has no search field", request_.search));
    }

    int Write() {
        QApplication::processEvents();
        const QString file = QString::fromStdString(request_.picture.string());
        if (!session_.FrontEnd().Frame().grab().save(file, "PNG")) {
            std::fprintf(
                stderr, "kevo-host: %s\n",
                common::Tr("cannot write the picture %s", request_.picture.string()).c_str());
            return 1;
        }
        return 0;
    }

    void Finish(int status) {
        done_ = true;
        status_ = status;
        QApplication::quit();
    }

    Session& session_;
    const ScreenshotRequest& request_;
    std::uint64_t ticket_ = 0;
    bool selected_ = false;
    bool searched_ = false;
    bool done_ = false;
    int status_ = 1;
};

// Shows the frame once the menu's panel is in it, so that it is laid out and painted once, not
// first empty and again with the menu; a menu slower than the wait opens in the frame shown.
void ShowWithTheMenu(Session& session) {
    desktop::HostFrame& frame = session.FrontEnd().Frame();
    const auto show = [&frame, shown = std::make_shared<bool>(false)] {
        if (std::exchange(*shown, true))
            return;
        frame.show();
        // Without a window manager nothing else gives the frame the keyboard.
        frame.activateWindow();
    };
    session.FrontEnd().SetShownListener([&frame, show] {
        if (frame.Panel())
            show();
    });
    QTimer::singleShot(kMenuWaitMs, &frame, show);
}

} // namespace

int RunDesktop(ModuleLifetime& module, Notices& notices, const DesktopOptions& options) {
    session_notices = &notices;
    options_log = options.log;
    qInstallMessageHandler(OnQtMessage);
    // Without a session bus there is no global menu to hand the menu bar to, and looking for one
    // starts the bus's launcher, which fails after milliseconds: the frame keeps its own.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    desktop::WorkAhead fonts(desktop::ReadFontsConfiguration);
    QApplication application(argument_count, arguments);
    desktop::WorkAhead bus(desktop::ConnectSessionBus);
    fonts.Wait();
    desktop::InstallQtTranslations(common::LanguageInUse());
    bool seen = false;
    {
        const StderrToLog quiet(options.log_file);
        console_error = quiet.Original();
        Session session(module, notices, options);
        session.FrontEnd().Frame().FitToScreen({kPreferredWidth, kPreferredHeight});
        ShowWithTheMenu(session);
        bus.Wait();
        application.exec();
        session.End();
        seen = session.MenuSeen();
        console_error = STDERR_FILENO;
    }
    module.Terminate();
    session_notices = nullptr;
    return seen ? 0 : Refused();
}

int TakeScreenshot(ModuleLifetime& module, Notices& notices, const DesktopOptions& options,
                   const ScreenshotRequest& request) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    session_notices = &notices;
    options_log = options.log;
    qInstallMessageHandler(OnQtMessage);
    desktop::WorkAhead fonts(desktop::ReadFontsConfiguration);
    QApplication application(argument_count, arguments);
    fonts.Wait();
    desktop::InstallQtTranslations(common::LanguageInUse());
    int status = 1;
    {
        Session session(module, notices, options);
        Photographer photographer(session, request);
        session.FrontEnd().SetShownListener([&] { photographer.Step(); });
        session.FrontEnd().Frame().resize(kPreferredWidth, kPreferredHeight);
        session.FrontEnd().Frame().show();
        session.FrontEnd().Frame().activateWindow();
        QTimer::singleShot(kScreenshotTimeoutMs, [&] {
            photographer.Fail(common::Tr("cannot draw the menu: it did not open in time"));
        });
        application.exec();
        status = photographer.Status();
        const bool refused = status != 0 && !session.MenuSeen();
        session.End();
        if (refused)
            status = Refused();
    }
    module.Terminate();
    session_notices = nullptr;
    return status;
}

} // namespace host
