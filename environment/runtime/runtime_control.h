// What a host or a test does with the window runtime that the module never does: naming the main
// thread, running code on numbered threads, reading notifications, posting user events, steering
// and recording thread starts, the directory of executables and the installed front end. The
// record of the programs RunProgram ran, and its observer, are in runtime/program_runs.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "environment/runtime/front_end.h"
#include "environment/runtime/snapshot.h"
#include "platform/window_runtime.h"

namespace winrt::control {

// Makes the calling thread thread 1, the host's main thread.
void BecomeHostThread();

// A thread a host or a test started, numbered like every started procedure.
class RuntimeThread {
  public:
    RuntimeThread() = default;
    RuntimeThread(ThreadNumber number, std::uintptr_t handle) : number_(number), handle_(handle) {}
    RuntimeThread(RuntimeThread&& other) noexcept;
    RuntimeThread& operator=(RuntimeThread&& other) noexcept; // ends this thread first
    // Closes the thread's windows and joins; a thread that has not ended 10 s later ends the
    // process with status 1, its number and windows on standard error.
    ~RuntimeThread();

    ThreadNumber Number() const { return number_; }
    bool Started() const { return number_ != 0; }
    void Join();

  private:
    void End(); // closes the thread's windows, those it opens meanwhile too, and joins

    ThreadNumber number_ = 0;
    std::uintptr_t handle_ = 0;
};

// Runs body on a new numbered thread; stack_bytes 0 takes the platform's default. Not affected by
// FailThreadStarts. Number() is 0 when the thread could not be started.
RuntimeThread Run(std::function<void()> body, std::size_t stack_bytes = 0);

struct Notification {
    ThreadNumber from = 0;
    ThreadNumber to = 0;
    std::int32_t code = 0;
    std::int32_t parameter = 0;
};

// Takes the oldest notification that reached a thread, waiting up to timeout for one.
std::optional<Notification> WaitNotification(std::chrono::milliseconds timeout,
                                             ThreadNumber thread = kHostThread);
// Takes every notification that reached a thread, oldest first, without waiting.
std::vector<Notification> TakeNotifications(ThreadNumber thread = kHostThread);
// Called on the notifying thread each time a notification for thread is queued, so an event loop
// can wake up and take it instead of waiting; must not block. nullptr removes it.
void SetNotificationListener(ThreadNumber thread, std::function<void()> listener);

// Posts a user event (such as 99999 or 1024) to a window from any thread; false when the window
// does not exist.
bool PostUserEvent(WindowId window, std::int32_t code);
// The windows that exist now, oldest first, and the first window a thread owns.
std::vector<WindowId> Windows();
std::optional<WindowId> WindowOfThread(ThreadNumber thread);
// The thread that owns a window, while the window exists.
std::optional<ThreadNumber> ThreadOfWindow(WindowId window);
// Called on the window's thread each time a window was created or destroyed, so a waiter for
// Windows() can wake up; must not block. nullptr removes it.
void SetWindowsListener(std::function<void()> listener);

// While on, every StartThread fails and returns 0 (the attempt is still recorded).
void FailThreadStarts(bool fail);

struct ThreadStart {
    ThreadNumber number = 0; // 0: the start failed
    std::size_t requested_stack = 0;
    std::size_t granted_stack = 0; // what the thread was given, 0 when it failed
    Procedure procedure = nullptr;
    TextProcedure text_procedure = nullptr;
    std::string argument; // text procedures only
};
// The StartThread calls so far, oldest first: at least the newest kept::kKeptEntries / 2.
std::vector<ThreadStart> ThreadStarts();
// How many StartThread calls there were, and those after the first `seen` of them (as far as they
// are kept); seen then counts them all.
std::uint64_t ThreadStartsRecorded();
std::vector<ThreadStart> ThreadStartsAfter(std::uint64_t& seen);
// Called on the thread that called StartThread, once per call, after the start is recorded.
// Installing another observer (or an empty one) waits for a call into the previous one to return.
// An observer must not call StartThread or ObserveThreadStarts.
using ThreadStartObserver = std::function<void(const ThreadStart&)>;
void ObserveThreadStarts(ThreadStartObserver observer);
// On a window's own thread, what the person launched from in the first window the calling thread
// owns: the text of the button whose press the window is handling, without its "&", or else the
// row selected in its first tree list, trailing blanks removed; empty when there is neither.
std::string LaunchingText();
// Waits until every procedure StartThread started has returned.
void JoinStartedThreads();
// How many procedures StartThread started have not returned yet, counted from before their
// threads exist.
std::size_t ProceduresRunning();
// Called on a procedure's thread each time its procedure has returned, so a waiter for
// ProceduresRunning() can look again; must not block. nullptr removes it.
void SetProcedureReturnListener(std::function<void()> listener);

// The host's directory of executables, the first place RunProgram looks.
void SetExecutableDirectory(std::filesystem::path directory);
std::filesystem::path ExecutableDirectory();

// Installs the front end that shows every window (nullptr: none). Waits for calls into the
// previous front end to return; a front end must stay alive until it is replaced.
void InstallFrontEnd(FrontEnd* front_end);

} // namespace winrt::control
