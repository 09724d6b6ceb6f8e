// Thread 1's loop while the terminal shows the menu.
#include "environment/host/interactive_session.h"

#include <curses.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "environment/common/translation.h"
#include "environment/frontends/terminal/terminal_front_end.h"
#include "environment/host/menu_thread.h"
#include "environment/host/standin_windows.h"
#include "environment/host/stderr_to_log.h"
#include "environment/host/window_shutdown.h"

namespace host {
namespace {

using namespace std::chrono_literals;

constexpr auto kPoll = 50ms;

} // namespace

int RunInteractive(ModuleLifetime& module, Notices& notices,
                   const std::filesystem::path& log_file) {
    std::atomic<bool> show_requested{false}, quit_requested{false};
    terminal::TerminalFrontEnd terminal({
        {{KEY_F(2), false}, common::Tr("F2 show menu"), [&] { show_requested = true; }},
        {{KEY_F(10), false}, common::Tr("F10 quit"), [&] { quit_requested = true; }},
    });
    if (const auto failure = terminal.Start()) {
        std::fprintf(stderr, "kevo-host: %s\n", failure->c_str());
        return 1;
    }
    notices.SetStatusLine([&terminal](std::string text) { terminal.SetStatus(std::move(text)); });
    bool menu_seen = false;
    {
        StderrToLog quiet(log_file);
        StandInWindows standins(notices);
        MenuThread menu(module);
        while (!quit_requested && !menu.Finished()) {
            if (const auto notification = winrt::control::WaitNotification(kPoll)) {
                menu_seen = menu_seen || notification->code == kMenuOpen;
                notices.Tell(menu.Take(*notification));
            }
            for (const auto thread : standins.TakeEnded())
                if (menu.ThreadEnded(thread) && menu.ShowAgain())
                    notices.Tell(common::Text("menu shown again: thread %d ended", thread));
            if (show_requested.exchange(false) && menu.ShowAgain())
                notices.Tell(common::Text("menu shown again"));
        }
        notices.Tell(common::Text("closing every window"));
        EndEveryWindow(menu);
    }
    module.Terminate();
    notices.SetStatusLine(nullptr);
    terminal.Stop();
    if (!menu_seen) {
        std::fprintf(stderr, "kevo-host: %s\n",
                     common::Tr("the security service refused the menu to this user").c_str());
        return 1;
    }
    return 0;
}

} // namespace host
