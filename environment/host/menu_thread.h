// Kevo:TreeApp running on a runtime thread of its own, and what thread 1 makes of the menu's
// notifications: open (code 1), hidden for a started thread (code 2).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "environment/common/translation.h"
#include "environment/host/module_lifetime.h"
#include "environment/runtime/runtime_control.h"
#include "environment/runtime/wake_descriptor.h"
#include "platform/host.h"

namespace host {

class MenuThread {
  public:
    // finished, when given, is called on the menu's thread once Kevo:TreeApp has returned, so an
    // event loop can notice; it must not block.
    explicit MenuThread(ModuleLifetime& module, std::function<void()> finished = nullptr);
    ~MenuThread(); // closes the menu's windows if it still runs, and joins
    MenuThread(const MenuThread&) = delete;
    MenuThread& operator=(const MenuThread&) = delete;

    bool Finished() const { return finished_; }
    void Join() { thread_.Join(); }
    winrt::ThreadNumber Number() const { return thread_.Number(); }
    // The menu's window, while it exists.
    std::optional<winrt::WindowId> Window() const;

    // Takes a notification that reached thread 1 and says what it means.
    common::Message Take(const winrt::control::Notification& notification);
    // Called when a procedure's thread ended: true when the menu should be shown again (it was
    // hidden for that thread).
    bool ThreadEnded(winrt::ThreadNumber thread);
    // Posts user event 99999 to the menu's window; false when there is none.
    bool ShowAgain();
    // Brings the menu back as a panel of the host's frame: sets the panel signal and posts user
    // event 1024, on which the menu docks at the left if it was hidden, then floats and becomes
    // the active window. False when there is no menu window.
    bool BringBackPanel();

  private:
    // Posts a user event that shows the menu; false when there is no menu window.
    bool PostToMenu(std::int32_t code);

    std::atomic<bool> finished_{false};
    bool hidden_ = false;
    winrt::ThreadNumber hidden_for_ = 0;
    std::set<winrt::ThreadNumber> ended_;
    winrt::control::RuntimeThread thread_;
};

// Waits for the menu's notification that it is open; false when Kevo:TreeApp returned without
// opening its window, or nothing came in time. finished is what the menu's finished callback
// wakes; the notifications to thread 1 wake it too while this waits.
bool WaitUntilOpen(const MenuThread& menu, const winrt::control::WakeDescriptor& finished,
                   std::chrono::milliseconds timeout);

} // namespace host
