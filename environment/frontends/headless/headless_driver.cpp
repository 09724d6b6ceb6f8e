/*
 * Stands in for the person at the screen: the runtime publishes window snapshots and message boxes
 * to it, and a test waits on them and sends input back. One mutex guards the snapshots, closed
 * windows, message script and problems. The runtime's calls change that state and then wake
 * changed_, on which the waiting methods sleep with a timeout. Each control input goes through
 * Send, which checks it against the latest snapshot and waits until the window has taken it.
 * Message boxes are answered from a script filled in advance, and mismatches are collected until
 * Verify or the destructor reports them.
 */
#include "environment/frontends/headless/headless_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "environment/runtime/runtime_control.h"

namespace headless {

namespace {

void PrintAndAbort(const std::string& problems) {
    std::fprintf(stderr, "headless driver: unverified problems:\n%s", problems.c_str());
    std::abort();
}

bool Contains(const std::vector<std::int32_t>& keys, std::int32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The kind of control each control input is meant for.
winrt::ControlKind KindFor(winrt::InputKind input) {
    switch (input) {
    case winrt::InputKind::TypeText:
        return winrt::ControlKind::Entry;
    case winrt::InputKind::ChooseRow:
        return winrt::ControlKind::DropList;
    case winrt::InputKind::ToggleCheck:
        return winrt::ControlKind::CheckBox;
    case winrt::InputKind::PressButton:
        return winrt::ControlKind::Button;
    case winrt::InputKind::SelectRow:
    case winrt::InputKind::AcceptRow:
    case winrt::InputKind::ToggleNode:
    case winrt::InputKind::RevealRow:
    case winrt::InputKind::PressHotKey:
    case winrt::InputKind::Close:
        break;
    }
    // Only the tree inputs rely on this result: CanTake handles PressHotKey before asking, and
    // Send lets Close past CanTake altogether.
    return winrt::ControlKind::TreeList;
}

bool TakesARow(winrt::InputKind input) {
    // ToggleNode is left out because CanTake checks its row with HasMark, which also fails for a
    // row that is not shown.
    return input == winrt::InputKind::SelectRow || input == winrt::InputKind::AcceptRow ||
           input == winrt::InputKind::ChooseRow;
}

// A user can only pick a row the list shows.
bool ShowsRow(const winrt::ControlSnapshot& list, int row) {
    // Rows are matched by their position field, not by their index in the vector: with positions
    // 0, 3 and 4 shown, row 3 is found and row 1 is not.
    for (const winrt::TreeRow& shown : list.rows)
        if (shown.position == row)
            return true;
    for (const winrt::DropRow& shown : list.choices)
        if (shown.position == row)
            return true;
    return false;
}

// Only a shown node, not a leaf, has a mark to click.
bool HasMark(const winrt::ControlSnapshot& tree, int row) {
    for (const winrt::TreeRow& shown : tree.rows)
        if (shown.position == row)
            return shown.mark != winrt::NodeMark::Leaf;
    return false;
}

} // namespace

HeadlessDriver::HeadlessDriver(std::chrono::milliseconds timeout)
    : timeout_(timeout), reporter_(PrintAndAbort) {
    winrt::control::InstallFrontEnd(this);
}

HeadlessDriver::~HeadlessDriver() {
    // Uninstalled before the last check, so the runtime no longer points at this object while the
    // remaining problems are gathered.
    winrt::control::InstallFrontEnd(nullptr);
    // Problems an earlier Verify returned are not repeated here; anything left goes to the
    // reporter, which aborts the process unless SetReporter replaced it.
    const std::string problems = Verify();
    if (!problems.empty())
        reporter_(problems);
}

void HeadlessDriver::SetReporter(Reporter reporter) {
    std::lock_guard lock(mutex_);
    reporter_ = std::move(reporter);
}

std::optional<WindowSnapshot> HeadlessDriver::Snapshot(WindowId window) const {
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(window);
    if (found == windows_.end())
        return std::nullopt;
    return *found->second;
}

bool HeadlessDriver::IsClosed(WindowId window) const {
    std::lock_guard lock(mutex_);
    return closed_.contains(window);
}

template <class Predicate>
bool HeadlessDriver::WaitLocked(std::unique_lock<std::mutex>& lock, Predicate done) {
    // The predicate runs with the mutex held, first before any sleep and then after each wake. The
    // result is its last value, so a condition met just as the time runs out still counts. The
    // timeout covers the whole wait.
    return changed_.wait_for(lock, timeout_, done);
}

std::optional<WindowSnapshot> HeadlessDriver::WaitForWindow(const Condition& condition) {
    std::unique_lock lock(mutex_);
    std::optional<WindowSnapshot> match;
    WaitLocked(lock, [&] {
        for (const auto& [id, snapshot] : windows_)
            if (condition(*snapshot)) {
                // Copied while the lock is still held, so the caller gets the very snapshot that
                // met the condition even if a newer one follows at once.
                match = *snapshot;
                return true;
            }
        return false;
    });
    return match;
}

std::optional<WindowSnapshot> HeadlessDriver::WaitForShownWindow() {
    return WaitForWindow(
        [](const WindowSnapshot& s) { return s.opened && !s.hidden && s.waiting_for_input; });
}

std::optional<WindowSnapshot> HeadlessDriver::WaitUntil(WindowId window,
                                                        const Condition& condition) {
    std::unique_lock lock(mutex_);
    std::optional<WindowSnapshot> match;
    WaitLocked(lock, [&] {
        const auto found = windows_.find(window);
        // A closed window has left windows_, so waiting on one ends with nullopt after the full
        // timeout.
        if (found == windows_.end() || !condition(*found->second))
            return false;
        match = *found->second;
        return true;
    });
    return match;
}

bool HeadlessDriver::WaitForClose(WindowId window) {
    std::unique_lock lock(mutex_);
    return WaitLocked(lock, [&] { return closed_.contains(window); });
}

bool HeadlessDriver::IdleLocked(const WindowSnapshot& snapshot) const {
    if (snapshot.waiting_for_input)
        return true;
    // A window that is busy itself still counts as idle when another opened window on its thread
    // waits for input. If a press in window 1 opens window 2 and runs it on the same thread,
    // window 1 may not wait again until window 2 is done.
    for (const auto& [id, other] : windows_)
        if (id != snapshot.id && other->thread == snapshot.thread && other->opened &&
            other->waiting_for_input)
            return true;
    return false;
}

bool HeadlessDriver::WaitUntilIdle(WindowId window) {
    std::unique_lock lock(mutex_);
    return WaitLocked(lock, [&] {
        const auto found = windows_.find(window);
        return closed_.contains(window) || (found != windows_.end() && IdleLocked(*found->second));
    });
}

bool HeadlessDriver::CanTake(const WindowSnapshot& snapshot, const winrt::Input& input) const {
    if (!snapshot.opened || snapshot.hidden)
        return false;
    // A hot key belongs to the window rather than to a control, so it is decided before the
    // control lookup.
    if (input.kind == winrt::InputKind::PressHotKey)
        return Contains(snapshot.active_hot_keys, input.key);
    const winrt::ControlSnapshot* control = snapshot.Control(input.control);
    if (!control || control->disabled || control->hidden || control->kind != KindFor(input.kind))
        return false;
    if (input.kind == winrt::InputKind::ToggleNode)
        return HasMark(*control, input.row);
    return !TakesARow(input.kind) || ShowsRow(*control, input.row);
}

bool HeadlessDriver::Send(WindowId window, const winrt::Input& input) {
    // Close skips the checks, so it can also go to a hidden window or one without a snapshot yet.
    if (input.kind != winrt::InputKind::Close) {
        const std::optional<WindowSnapshot> snapshot = Snapshot(window);
        if (!snapshot || !CanTake(*snapshot, input))
            return false;
    }
    // Sent without holding mutex_, which Publish and WindowClosed need in order to report the
    // effect.
    const std::uint64_t ticket = winrt::SendInput(window, input);
    if (ticket == 0)
        return false;
    std::unique_lock lock(mutex_);
    return WaitLocked(lock, [&] {
        // Asked first because a closed window has no snapshot left that could ever reach the
        // ticket.
        if (closed_.contains(window))
            return true;
        const auto shown = windows_.find(window);
        // With ticket 7, a snapshot showing 6 inputs taken keeps waiting, while 7 or 9 will do
        // once the window is idle too. A false result here means the time ran out, not that the
        // input was never sent.
        return shown != windows_.end() && shown->second->inputs_taken >= ticket &&
               IdleLocked(*shown->second);
    });
}

bool HeadlessDriver::Type(WindowId window, int control, std::string text, bool confirm) {
    return Send(window, winrt::Input::Type(control, std::move(text), confirm));
}

bool HeadlessDriver::Select(WindowId window, int control, int row) {
    return Send(window, winrt::Input::Select(control, row));
}

bool HeadlessDriver::AcceptRow(WindowId window, int control, int row) {
    return Send(window, winrt::Input::AcceptRowOf(control, row));
}

bool HeadlessDriver::ToggleNode(WindowId window, int control, int row) {
    return Send(window, winrt::Input::Toggle(control, row));
}

bool HeadlessDriver::Press(WindowId window, int control) {
    return Send(window, winrt::Input::Press(control));
}

bool HeadlessDriver::Choose(WindowId window, int control, int row) {
    return Send(window, winrt::Input::Choose(control, row));
}

bool HeadlessDriver::ToggleCheck(WindowId window, int control) {
    return Send(window, winrt::Input::Check(control));
}

bool HeadlessDriver::PressHotKey(WindowId window, std::int32_t key) {
    return Send(window, winrt::Input::HotKey(key));
}

bool HeadlessDriver::Close(WindowId window) {
    return Send(window, winrt::Input::CloseWindow());
}

void HeadlessDriver::ExpectMessage(std::string text, winrt::Button answer) {
    std::lock_guard lock(mutex_);
    // Order matters: AskMessage compares each box with the front entry only.
    script_.push_back({std::move(text), answer});
}

std::vector<winrt::MessageBoxRequest> HeadlessDriver::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

bool HeadlessDriver::WaitForMessages(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The count covers all boxes since the driver was made, not just those after this call.
    return WaitLocked(lock, [&] { return messages_.size() >= count; });
}

std::string HeadlessDriver::Verify() {
    std::lock_guard lock(mutex_);
    for (const ExpectedMessage& expected : script_)
        problems_.push_back("expected message box never shown: \"" + expected.text + "\"");
    // Cleared so that a second Verify does not report the same entries again.
    script_.clear();
    std::string report;
    // Only new problems are reported: with 2 of 3 already verified, the loop starts at index 2 and
    // returns the third alone. An empty string means nothing new.
    for (std::size_t i = verified_problems_; i < problems_.size(); ++i)
        report += problems_[i] + "\n";
    verified_problems_ = problems_.size();
    return report;
}

void HeadlessDriver::Publish(std::shared_ptr<const WindowSnapshot> snapshot) {
    {
        std::lock_guard lock(mutex_);
        const WindowId id = snapshot->id;
        // Only the newest snapshot of a window is kept, so a waiter may miss a state that is
        // quickly replaced.
        windows_[id] = std::move(snapshot);
    }
    changed_.notify_all();
}

void HeadlessDriver::WindowClosed(WindowId window) {
    {
        std::lock_guard lock(mutex_);
        // Both changes happen under one lock, so no waiter sees the window gone but not yet
        // closed.
        closed_.insert(window);
        windows_.erase(window);
    }
    changed_.notify_all();
}

winrt::Button HeadlessDriver::AskMessage(const winrt::MessageBoxRequest& request) {
    winrt::Button answer = winrt::kCancel;
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(request);
        if (script_.empty()) {
            NoteProblem("unexpected message box: \"" + request.text + "\" (caption \"" +
                        request.caption + "\"), answered Cancel");
        } else if (script_.front().text != request.text) {
            NoteProblem("expected message box \"" + script_.front().text + "\" but got \"" +
                        request.text + "\", answered Cancel");
            // The entry is used up even on a mismatch, which keeps later boxes in step: with A and
            // B scripted, a box X consumes A and a following B still matches.
            script_.pop_front();
        } else {
            answer = script_.front().answer;
            script_.pop_front();
        }
    }
    changed_.notify_all();
    return answer;
}

void HeadlessDriver::NoteProblem(std::string problem) {
    // The caller must already hold mutex_; locking it again here would deadlock.
    problems_.push_back(std::move(problem));
}

} // namespace headless
