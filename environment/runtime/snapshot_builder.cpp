#include "environment/runtime/snapshot_builder.h"

#include <atomic>

#include "environment/runtime/front_end_slot.h"
#include "environment/runtime/list_view.h"
#include "environment/runtime/tree_rows.h"
#include "platform/fixed_text.h"

namespace winrt::detail {

namespace {

std::atomic<std::uint64_t> raisings{0};

ControlSnapshot SnapshotOf(const Window::Control& control) {
    ControlSnapshot shown;
    shown.number = control.definition->number;
    shown.kind = control.definition->kind;
    shown.disabled = control.disabled;
    shown.hidden = control.hidden;
    shown.height = control.height;
    const Binding& binding = control.binding;
    switch (shown.kind) {
    case ControlKind::TreeList:
        shown.rows = VisibleRows(control);
        shown.top_row = TopRow(control);
        shown.page_rows = PageRows(control);
        shown.selected_row = CurrentRow(control);
        if (binding.list)
            shown.selected_path = RowPath(*binding.list, shown.selected_row);
        break;
    case ControlKind::DropList:
        shown.choices = Choices(control);
        shown.chosen_row = CurrentRow(control);
        break;
    case ControlKind::Entry:
        shown.text = text::TrimRight({binding.text.data(), binding.text.size()});
        break;
    case ControlKind::CheckBox:
        shown.value = binding.value ? *binding.value : 0;
        break;
    case ControlKind::Button:
    case ControlKind::Sheet:
    case ControlKind::Tab:
        break;
    }
    return shown;
}

} // namespace

std::shared_ptr<const WindowSnapshot> BuildSnapshot(const Window& window, bool waiting_for_input) {
    auto built = std::make_shared<WindowSnapshot>();
    WindowSnapshot& snapshot = *built;
    snapshot.id = window.id;
    snapshot.thread = window.owner;
    snapshot.definition = &window.definition;
    snapshot.version = window.version;
    snapshot.title = window.title;
    snapshot.opened = window.opened;
    snapshot.hidden = window.hidden;
    snapshot.raised = window.raised;
    snapshot.waiting_for_input = waiting_for_input;
    snapshot.inputs_taken = window.inputs_taken;
    snapshot.docking_state = window.docking_state;
    snapshot.docking_positions = window.docking_positions;
    snapshot.focus = window.focus;
    snapshot.focus_moves = window.focus_moves;
    snapshot.controls.reserve(window.controls.size());
    for (const Window::Control& control : window.controls)
        snapshot.controls.push_back(SnapshotOf(control));
    snapshot.hot_keys = window.hot_keys;
    snapshot.active_hot_keys = window.active_hot_keys;
    snapshot.pressed_keys = window.pressed_keys;
    snapshot.attributes = window.attributes;
    return built;
}

void PublishSnapshot(Window& window, bool waiting_for_input) {
    ++window.version;
    window.changed = !waiting_for_input;
    // Nobody would see it: build nothing.
    if (FrontEndSlot::Instance().Installed())
        FrontEndSlot::Instance().Publish(BuildSnapshot(window, waiting_for_input));
}

void Raise(Window& window) {
    window.raised = ++raisings;
    window.Touch();
}

} // namespace winrt::detail
