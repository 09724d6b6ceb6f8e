#include "runtime/snapshot_builder.h"

#include <atomic>

#include "platform/fixed_text.h"
#include "runtime/front_end_slot.h"
#include "runtime/list_view.h"
#include "runtime/tree_rows.h"

namespace winrt::detail {

namespace {

std::atomic<WindowId> active_window{0};

std::vector<DropRow> AllRows(const ListSource& source) {
    std::vector<DropRow> rows;
    for (int position = 1; position <= source.Count(); ++position)
        rows.push_back({position, std::string(source.Row(position).text)});
    return rows;
}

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
        if (binding.list)
            shown.rows = VisibleTreeRows(*binding.list);
        shown.top_row = TopRow(control);
        shown.page_rows = PageRows(control);
        shown.selected_row = CurrentRow(control);
        break;
    case ControlKind::DropList:
        if (binding.list)
            shown.choices = AllRows(*binding.list);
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

WindowSnapshot BuildSnapshot(const Window& window, bool waiting_for_input) {
    WindowSnapshot snapshot;
    snapshot.id = window.id;
    snapshot.thread = window.owner;
    snapshot.definition = &window.definition;
    snapshot.version = window.version;
    snapshot.title = window.title;
    snapshot.opened = window.opened;
    snapshot.hidden = window.hidden;
    snapshot.active = active_window.load() == window.id;
    snapshot.waiting_for_input = waiting_for_input;
    snapshot.inputs_taken = window.inputs_taken;
    snapshot.docking_state = window.docking_state;
    snapshot.docking_positions = window.docking_positions;
    snapshot.focus = window.focus;
    for (const Window::Control& control : window.controls)
        snapshot.controls.push_back(SnapshotOf(control));
    snapshot.hot_keys = window.hot_keys;
    snapshot.active_hot_keys = window.active_hot_keys;
    snapshot.pressed_keys = window.pressed_keys;
    snapshot.attributes = window.attributes;
    return snapshot;
}

void PublishSnapshot(Window& window, bool waiting_for_input) {
    ++window.version;
    window.changed = !waiting_for_input;
    FrontEndSlot::Instance().Publish(BuildSnapshot(window, waiting_for_input));
}

void SetActiveWindow(WindowId window) {
    active_window.store(window);
}

} // namespace winrt::detail
