// The headless front end: renders nothing, keeps the last snapshot of every open window, sends
// input the way a user would and answers message boxes from a script. Tests drive windows through
// it.
//
// Every wait ends after the driver's timeout; nothing it does can hang a test. A message box the
// script did not expect is answered kCancel and recorded as a problem; Verify() returns the
// problems, and a driver destroyed with problems nobody verified reports them to its reporter
// (by default: printed to stderr, then the process aborts).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "environment/runtime/front_end.h"
#include "environment/runtime/snapshot.h"

namespace headless {

using winrt::WindowId;
using winrt::WindowSnapshot;
using namespace std::chrono_literals;

class HeadlessDriver : public winrt::FrontEnd {
  public:
    using Condition = std::function<bool(const WindowSnapshot&)>;
    using Reporter = std::function<void(const std::string& problems)>;

    // Installs itself as the runtime's front end.
    explicit HeadlessDriver(std::chrono::milliseconds timeout = 5s);
    // Uninstalls itself; reports problems that were not verified.
    ~HeadlessDriver() override;
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    void SetReporter(Reporter reporter);

    // ---- What the windows show ----
    // The latest snapshot of an open window; none once it is closed.
    std::optional<WindowSnapshot> Snapshot(WindowId window) const;
    bool IsClosed(WindowId window) const;
    // Waits until some window's latest snapshot satisfies the condition; that snapshot.
    std::optional<WindowSnapshot> WaitForWindow(const Condition& condition);
    // Waits until a window is shown and waits for input (its set-up is done); its snapshot.
    std::optional<WindowSnapshot> WaitForShownWindow();
    // Waits until the window's latest snapshot satisfies the condition.
    std::optional<WindowSnapshot> WaitUntil(WindowId window, const Condition& condition);
    // Waits until the window has been destroyed.
    bool WaitForClose(WindowId window);
    // Waits until the window's thread waits for input: in the window's own loop, or in that of a
    // window it opened while handling an event (a procedure it called directly).
    bool WaitUntilIdle(WindowId window);

    // ---- Input. Each waits until the window took it and is idle again (or closed); false when the
    // window or control cannot take it (missing, disabled, hidden) or the wait timed out. ----
    bool Type(WindowId window, int control, std::string text, bool confirm = true);
    bool Select(WindowId window, int control, int row);
    bool AcceptRow(WindowId window, int control, int row);
    bool ToggleNode(WindowId window, int control, int row);
    bool Press(WindowId window, int control);
    bool Choose(WindowId window, int control, int row);
    bool ToggleCheck(WindowId window, int control);
    bool PressHotKey(WindowId window, std::int32_t key);
    bool Close(WindowId window);

    // ---- Message boxes ----
    // The next message box is expected to have this text and is answered with answer.
    void ExpectMessage(std::string text, winrt::Button answer);
    // Every box shown so far, oldest first.
    std::vector<winrt::MessageBoxRequest> Messages() const;
    // Waits until count boxes have been shown.
    bool WaitForMessages(std::size_t count);
    // Unexpected boxes and expected boxes that never came, one a line; empty when every box went
    // to script. What it returns counts as verified.
    std::string Verify();

    // ---- winrt::FrontEnd ----
    void Publish(std::shared_ptr<const WindowSnapshot> snapshot) override;
    void WindowClosed(WindowId window) override;
    winrt::Button AskMessage(const winrt::MessageBoxRequest& request) override;

  private:
    struct ExpectedMessage {
        std::string text;
        winrt::Button answer;
    };

    bool Send(WindowId window, const winrt::Input& input);
    bool CanTake(const WindowSnapshot& snapshot, const winrt::Input& input) const;
    bool IdleLocked(const WindowSnapshot& snapshot) const;
    void NoteProblem(std::string problem); // caller holds mutex_
    template <class Predicate> bool WaitLocked(std::unique_lock<std::mutex>& lock, Predicate done);

    std::chrono::milliseconds timeout_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<WindowId, std::shared_ptr<const WindowSnapshot>> windows_; // open windows
    std::set<WindowId> closed_;
    std::deque<ExpectedMessage> script_;
    std::vector<winrt::MessageBoxRequest> messages_;
    std::vector<std::string> problems_;
    std::size_t verified_problems_ = 0;
    Reporter reporter_;
};

} // namespace headless
