// A launched procedure's window runs on a helper thread with the platform's default stack: the
// procedure has only the 25000 bytes it asked for, and its thread waits for the window, so it ends
// when the window closes. A procedure called directly (the help generator) shows its window on the
// caller's thread, the menu's, which waits for it as for any call.
#include "environment/host/standin_windows.h"

#include "environment/common/translation.h"
#include "environment/host/standin_window.h"
#include "environment/runtime/runtime_control.h"
#include "environment/siblings/call_log.h"

namespace host {

StandInWindows::StandInWindows(Notices& notices, std::function<void()> ended,
                               std::function<void()> running_changed) {
    standin::SetProcedureHook([this, &notices, ended, running_changed](const standin::Call& call) {
        {
            std::lock_guard lock(mutex_);
            ++running_;
        }
        if (running_changed)
            running_changed();
        if (call.on_callers_thread) {
            notices.Tell(common::Text("%s called on the menu's thread", call.key));
            RunStandInWindow(call);
            notices.Tell(common::Text("%s returned to the menu", call.key));
            {
                std::lock_guard lock(mutex_);
                --running_;
            }
            if (running_changed)
                running_changed();
            return;
        }
        notices.Tell(common::Text("%s started on thread %d", call.key, call.thread));
        auto window = winrt::control::Run([call] { RunStandInWindow(call); });
        window.Join();
        notices.Tell(common::Text("%s on thread %d ended", call.key, call.thread));
        {
            std::lock_guard lock(mutex_);
            --running_;
            ended_.push_back(call.thread);
        }
        if (running_changed)
            running_changed();
        if (ended)
            ended();
    });
}

StandInWindows::~StandInWindows() {
    standin::SetProcedureHook(nullptr);
}

std::size_t StandInWindows::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::vector<winrt::ThreadNumber> StandInWindows::TakeEnded() {
    std::lock_guard lock(mutex_);
    return std::exchange(ended_, {});
}

} // namespace host
