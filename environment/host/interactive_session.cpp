// The terminal session: the terminal front end's keys and the end of its input go to thread 1,
// which waits for its duties until the person quits or the menu closes.
#include "environment/host/interactive_session.h"

#include <curses.h>

#include <cstdio>
#include <optional>

#include "environment/common/translation.h"
#include "environment/frontends/terminal/terminal_front_end.h"
#include "environment/host/host_thread.h"
#include "environment/host/stderr_to_log.h"

namespace host {

int RunInteractive(ModuleLifetime& module, Notices& notices,
                   const std::filesystem::path& log_file) {
    HostThread host(notices);
    terminal::TerminalFrontEnd terminal(
        {
            {{KEY_F(2), false}, common::Tr("F2 show menu"), [&host] { host.ShowMenu(); }, true},
            {{KEY_F(10), false}, common::Tr("F10 quit"), [&host] { host.Quit(); }},
        },
        [&host] { host.InputEnded(); });
    // The menu is set up while curses takes the terminal.
    terminal.StartTaking();
    notices.SetStatusLine([&terminal](std::string text) { terminal.SetStatus(std::move(text)); });
    {
        std::optional<StderrToLog> quiet(log_file);
        host.Start(module);
        if (const auto failure = terminal.Taken()) {
            notices.SetStatusLine(nullptr);
            quiet.reset();
            std::fprintf(stderr, "kevo-host: %s\n", failure->c_str());
            host.EndEveryWindow([](const common::Message&) {});
            module.Terminate();
            return 1;
        }
        // The person decides when the session ends: this wait has no deadline.
        do {
            host.Wait(std::nullopt);
            host.Serve();
        } while (!host.Ending());
        notices.Tell(common::Text("closing every window"));
        terminal.CancelMessages();
        host.EndEveryWindow([&](const common::Message&) {
            notices.SetStatusLine(nullptr);
            terminal.Stop();
            quiet.reset();
        });
    }
    module.Terminate();
    notices.SetStatusLine(nullptr);
    terminal.Stop();
    if (!host.MenuSeen()) {
        std::fprintf(stderr, "kevo-host: %s\n",
                     common::Tr("the security service refused the menu to this user").c_str());
        return 1;
    }
    return 0;
}

} // namespace host
