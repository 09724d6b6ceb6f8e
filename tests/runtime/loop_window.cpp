/*
 * Runs a small window on its own runtime thread and records what its event loop takes. The
 * constructor starts the thread; the loop binds the shared list, the entry text and the check box
 * value to the window, then logs each event before handing it to the test's callback, until a
 * Close arrives. The list counts its changes in a generation number, and the log is locked because
 * the test reads it while the loop is still adding.
 */
#include "tests/runtime/loop_window.h"

#include <array>

namespace runtime_test {

// Positions start at 1, so position 1 reads rows_[0]. Nothing checks the range: the caller must
// stay within 1 to Count().
winrt::ListRow TestList::Row(int position) const {
    const TestRow& row = rows_[static_cast<std::size_t>(position - 1)];
    winrt::ListRow shown;
    shown.text = row.text;
    shown.level = row.level;
    shown.normal_fg = row.normal_fg;
    shown.normal_bg = row.normal_bg;
    shown.selected_fg = row.selected_fg;
    shown.selected_bg = row.selected_bg;
    shown.icon = row.icon;
    return shown;
}

void TestList::SetLevel(int position, std::int32_t level) {
    rows_[static_cast<std::size_t>(position - 1)].level = level;
    ++generation_;
}

// Meant for a count from 0 to Count(): a larger one would append default rows instead of cutting.
// Positions above the count are invalid afterwards.
void TestList::KeepFirst(int count) {
    rows_.resize(static_cast<std::size_t>(count));
    ++generation_;
}

std::vector<std::int32_t> TestList::Levels() const {
    std::vector<std::int32_t> levels;
    for (const TestRow& row : rows_)
        levels.push_back(row.level);
    return levels;
}

namespace {

winrt::ControlDefinition ControlOf(int number, winrt::ControlKind kind, int y, int height) {
    winrt::ControlDefinition control;
    control.number = number;
    control.kind = kind;
    control.y = y;
    control.height = height;
    return control;
}

winrt::Binding ListBinding(int control, winrt::ListSource& list) {
    winrt::Binding binding;
    binding.control = control;
    binding.list = &list;
    return binding;
}

} // namespace

// Both objects are static, so the returned reference stays valid for the whole run and all test
// windows share one definition. The controls come first because the definition is built from them.
const winrt::WindowDefinition& TestDefinition() {
    using winrt::ControlKind;
    static const std::array<winrt::ControlDefinition, 6> controls{
        ControlOf(kOkButton, ControlKind::Button, 2, 10),
        ControlOf(kTree, ControlKind::TreeList, 20, kTreeHeight),
        ControlOf(kEntry, ControlKind::Entry, 4, 10),
        ControlOf(kCheckBox, ControlKind::CheckBox, 4, 0),
        ControlOf(kDropList, ControlKind::DropList, 4, 10),
        ControlOf(kOtherButton, ControlKind::Button, 2, 10),
    };
    static const winrt::WindowDefinition definition = [] {
        winrt::WindowDefinition window;
        window.name = "test";
        window.width = 100;
        window.height = 120;
        window.controls = controls;
        return window;
    }();
    return definition;
}

void EventLog::Add(const winrt::Event& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

// Returns a copy made under the lock, so the caller can go through it while the loop adds more.
std::vector<winrt::Event> EventLog::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// The thread may enter Loop before this constructor returns. That works because thread_ is
// declared last, so the list, entry, checked and log_ already exist.
LoopWindow::LoopWindow(std::vector<TestRow> rows, Prepare prepare, OnEvent on_event)
    : list(std::move(rows)),
      thread_(winrt::control::Run([this, prepare = std::move(prepare),
                                   on_event = std::move(on_event)] { Loop(prepare, on_event); })) {}

void LoopWindow::Loop(const Prepare& prepare, const OnEvent& on_event) {
    // The tree and the drop list show the same rows, so a change to the list affects both.
    std::array<winrt::Binding, 4> bindings{ListBinding(kTree, list), ListBinding(kDropList, list)};
    bindings[2].control = kEntry;
    bindings[2].text = entry.Bytes();
    bindings[3].control = kCheckBox;
    bindings[3].value = &checked;
    winrt::Window* window = winrt::CreateWindow(TestDefinition(), bindings);
    if (prepare)
        prepare(*window);
    winrt::Open(*window);
    for (;;) {
        const winrt::Event event = winrt::NextEvent(*window);
        // Logged before the callback runs, so an event whose callback blocks can already be seen
        // in Events().
        log_.Add(event);
        if (on_event)
            on_event(*window, event);
        // Checked last, so the Close itself is also logged and passed to the callback.
        if (event.kind == winrt::EventKind::Close)
            break;
    }
    winrt::DestroyWindow(window);
}

} // namespace runtime_test
