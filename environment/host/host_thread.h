// Thread 1, the host's main thread: it answers the menu's notifications and the ends of started
// procedures, shows a hidden menu again when the thread it was hidden for ends, takes the host's
// own keys (show the menu, quit), the end signals, and ends every window when the session ends.
// Every producer writes one wake-up descriptor: the terminal and the script session wait on it
// with poll(2), the desktop hands it to its event loop. Nothing here polls on a timer.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "environment/common/translation.h"
#include "environment/host/end_signals.h"
#include "environment/host/menu_thread.h"
#include "environment/host/module_lifetime.h"
#include "environment/host/notices.h"
#include "environment/host/standin_windows.h"
#include "environment/runtime/wake_descriptor.h"

namespace host {

class HostThread {
  public:
    // How long ending every window may take before the host gives up on it.
    static constexpr std::chrono::seconds kEndDeadline{10};

    // Catches the end signals; starts nothing yet. Made and used on thread 1.
    explicit HostThread(Notices& notices);
    ~HostThread(); // stops listening; closes what Start started (End first, to log what is stuck)
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    // Readable while a duty waits; for an event loop that cannot call Wait.
    int Descriptor() const { return wake_->Descriptor(); }
    // From any thread: something changed that thread 1 waits for.
    void Wake() const { wake_->Wake(); }

    // Opens the stand-ins' windows from now on, starts Kevo:TreeApp on its thread, and is woken
    // whenever a window is created or destroyed.
    void Start(ModuleLifetime& module);
    // The menu's opening goes to the log only, where the front end's status line shows the
    // focused control's message from the start (the desktop window).
    void LogMenuOpenOnly() { menu_open_to_log_only_ = true; }

    // The host's keys and the end of the terminal's input; from any thread, taken by Serve.
    void ShowMenu();       // F2 in the terminal
    void BringBackPanel(); // F2 in the desktop window
    void Quit();           // F10, Ctrl+Q
    void InputEnded();     // the terminal went away: as F10, with the reason in the log

    // Waits until woken or until the timeout (none: no end) has passed; true when woken.
    bool Wait(std::optional<std::chrono::milliseconds> timeout);
    // Waits until done() holds, the session ends, or the timeout passes; also woken by also (a
    // descriptor, -1 for none). True when done() held.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                   int also = -1);
    // Does what is waiting: notifications, ended procedures, keys, signals. True when the menu
    // was shown again because the thread it was hidden for ended.
    bool Serve();

    // The person quit, a signal or the end of input came, or the menu returned.
    bool Ending() const { return Quitting() || Finished(); }
    // The person or a signal ended the session (not the menu closing itself); a signal counts
    // before Serve has taken it.
    bool Quitting() const { return quitting_ || signals_.Caught() != 0; }
    bool Finished() const { return menu_ && menu_->Finished(); }
    // The menu told thread 1 that it is open.
    bool MenuSeen() const { return menu_seen_; }
    MenuThread& Menu() { return *menu_; }
    StandInWindows& StandIns() { return *standins_; }

    // Closes every window as quitting does, until the menu has returned, no window is left and
    // every started procedure has returned; Serve still reports what they told thread 1. Past
    // kEndDeadline the log names what did not end, stuck(reason) gives back what the session
    // holds, and the process ends (EndStuckHost): nothing stuck can be joined.
    using Stuck = std::function<void(const common::Message& reason)>;
    void EndEveryWindow(const Stuck& stuck);

  private:
    void Request(std::atomic<bool>& request);
    common::Message WhatDidNotEnd() const;

    Notices& notices_;
    std::shared_ptr<winrt::control::WakeDescriptor> wake_; // shared with the listeners
    EndSignals signals_;
    std::atomic<bool> show_requested_{false}, bring_back_requested_{false};
    std::atomic<bool> quit_requested_{false}, input_ended_{false};
    bool quitting_ = false;
    bool signal_told_ = false;
    bool menu_seen_ = false;
    bool menu_open_to_log_only_ = false;
    bool ended_ = false;
    std::optional<StandInWindows> standins_;
    std::optional<MenuThread> menu_;
};

// Ends the process at once after a wait that passed its deadline: the reason on standard error
// as "kevo-host: REASON", exit status 1. Destructors would wait for what is stuck.
[[noreturn]] void EndStuckHost(const common::Message& reason);

} // namespace host
