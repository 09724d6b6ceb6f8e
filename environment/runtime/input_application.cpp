/*
 * Turns one input from the front end into changes of a window's bound variables and view state,
 * and returns the events that follow from it. ApplyInput first settles what concerns the window as
 * a whole, then finds the control and passes it to the handler for the input's kind. Each handler
 * checks that the control has the kind and binding it needs, and returns no events when it does
 * not. The tree handlers also test the row against the rows visible at that moment, since the
 * front end may have acted on an older view. Selections go through SelectListRow, which keeps row
 * numbers in range and the tree list scrolled.
 */
#include "environment/runtime/input_application.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "environment/runtime/list_view.h"
#include "environment/runtime/tree_rows.h"
#include "platform/fixed_text.h"

namespace winrt::detail {

namespace {

Event Accepted(int control) {
    return {EventKind::Accepted, control, 0};
}
Event NewSelection(int control) {
    return {EventKind::NewSelection, control, 0};
}

bool Is(const Window::Control& control, ControlKind kind) {
    return control.definition->kind == kind;
}

// The variable is a fixed-length field with no terminating null: "AB" written to five bytes gives
// "AB" and three blanks. The copy has no bound of its own and relies on FitUtf8 returning no more
// bytes than the variable holds.
void WriteBlankPadded(std::span<char> variable, std::string_view value) {
    const std::string_view fitted = text::FitUtf8(value, variable.size());
    std::fill(std::copy(fitted.begin(), fitted.end(), variable.begin()), variable.end(), ' ');
}

std::vector<Event> TypeText(Window::Control& entry, const Input& input) {
    if (!Is(entry, ControlKind::Entry) || entry.binding.text.empty())
        return {};
    WriteBlankPadded(entry.binding.text, input.text);
    // The text is stored either way; only confirmed text causes an event.
    if (input.confirm)
        return {Accepted(input.control)};
    return {};
}

// A row a tree list shows now, whatever an older view of the front end showed.
bool IsVisible(const Window::Control& list, int row) {
    if (!Is(list, ControlKind::TreeList))
        return false;
    const SharedRows<TreeRow>& visible = VisibleRows(list);
    // The binary search needs the visible rows in ascending order of position. It stops at the
    // first row at or after the wanted one, so the position must still be compared: with rows 1, 2
    // and 5 visible, looking for 3 stops at 5 and the answer is false.
    const auto at =
        std::lower_bound(visible.begin(), visible.end(), row,
                         [](const TreeRow& shown, int p) { return shown.position < p; });
    return at != visible.end() && at->position == row;
}

// A row the user can point at: a visible one, or the selected row, which a front end names even
// inside a closed branch.
bool CanPointAt(const Window::Control& list, int row) {
    if (IsVisible(list, row))
        return true;
    // CurrentRow gives 0 when nothing is selected, so without the test for 0 an input naming row 0
    // would match an empty selection.
    return Is(list, ControlKind::TreeList) && row != 0 && row == CurrentRow(list);
}

std::vector<Event> SelectRow(Window::Control& list, const Input& input) {
    if (!CanPointAt(list, input.row))
        return {};
    SelectListRow(list, input.row);
    return {NewSelection(input.control)};
}

std::vector<Event> AcceptRow(Window::Control& list, const Input& input) {
    if (!CanPointAt(list, input.row))
        return {};
    // Read before SelectListRow overwrites it. With row 3 selected, accepting row 5 reports the
    // new selection and then the acceptance; accepting row 5 again reports the acceptance alone.
    const int before = list.selected_row;
    SelectListRow(list, input.row);
    if (list.selected_row == before)
        return {Accepted(input.control)};
    return {NewSelection(input.control), Accepted(input.control)};
}

std::vector<Event> ToggleNode(Window::Control& list, const Input& input) {
    // May be null here. A list without a source has no visible rows, so IsVisible has to be tested
    // before the source is used.
    ListSource* source = list.binding.list;
    // A node's mark is drawn only where the node is shown.
    if (!IsVisible(list, input.row) || MarkOf(*source, input.row) == NodeMark::Leaf)
        return {};
    // The size of a level is the row's depth and a negative sign marks a closed branch, so
    // changing the sign opens or closes it: -2 becomes 2, and 2 becomes -2.
    source->SetLevel(input.row, -source->Row(input.row).level);
    return {};
}

// The same as opening, outermost first, each closed branch that holds the row: each one is shown
// once the branches above it are open.
std::vector<Event> RevealRow(Window::Control& list, const Input& input) {
    if (!CanPointAt(list, input.row))
        return {};
    ListSource* source = list.binding.list;
    // The row may itself be a closed branch with a negative level; only its depth counts here, and
    // its own state is left alone.
    int depth = std::abs(source->Row(input.row).level);
    // Going up, a row encloses the wanted one only when it is less deep than every encloser found
    // so far; others are siblings or belong to other branches. With levels 1, -2, 3, 3 and row 4
    // wanted, row 3 is skipped, row 2 is opened by setting its level to 2, and row 1 is already
    // open.
    for (int above = input.row - 1; above >= 1 && depth > 0; --above) {
        const int level = source->Row(above).level;
        if (std::abs(level) >= depth)
            continue;
        depth = std::abs(level);
        if (level < 0)
            source->SetLevel(above, -level);
    }
    return {};
}

std::vector<Event> PressButton(Window::Control& button, const Input& input) {
    if (!Is(button, ControlKind::Button))
        return {};
    return {Accepted(input.control)};
}

// The kind is tested first because SelectListRow would also move the selection of a tree list.
// That call must in turn come before chosen_row is read, since it sets it.
std::vector<Event> ChooseRow(Window::Control& drop, const Input& input) {
    if (!Is(drop, ControlKind::DropList) || !SelectListRow(drop, input.row) || !drop.chosen_row)
        return {};
    return {Accepted(input.control)};
}

// Any value other than 0 counts as checked and becomes 0; 0 becomes 1.
std::vector<Event> ToggleCheck(Window::Control& box, const Input& input) {
    if (!Is(box, ControlKind::CheckBox) || !box.binding.value)
        return {};
    *box.binding.value = *box.binding.value ? 0 : 1;
    return {Accepted(input.control)};
}

std::vector<Event> PressHotKey(const Window& window, const Input& input) {
    const auto& active = window.active_hot_keys;
    if (std::find(active.begin(), active.end(), input.key) == active.end())
        return {};
    return {{EventKind::HotKey, 0, input.key}};
}

std::vector<Event> ApplyToControl(Window::Control& control, const Input& input) {
    switch (input.kind) {
    case InputKind::TypeText:
        return TypeText(control, input);
    case InputKind::SelectRow:
        return SelectRow(control, input);
    case InputKind::AcceptRow:
        return AcceptRow(control, input);
    case InputKind::ToggleNode:
        return ToggleNode(control, input);
    case InputKind::RevealRow:
        return RevealRow(control, input);
    case InputKind::PressButton:
        return PressButton(control, input);
    case InputKind::ChooseRow:
        return ChooseRow(control, input);
    case InputKind::ToggleCheck:
        return ToggleCheck(control, input);
    case InputKind::PressHotKey: // window input, taken before a control is looked up
    case InputKind::Close:
        break;
    }
    return {};
}

} // namespace

bool SelectListRow(Window::Control& control, int row) {
    const ListSource* source = control.binding.list;
    const int count = source ? source->Count() : 0;
    // Rows count from 1, and 0 means no selection. Row 7 of a list of five becomes 0, as does any
    // row when there is no source.
    const int selected = row >= 1 && row <= count ? row : 0;
    if (Is(control, ControlKind::TreeList)) {
        control.selected_row = selected;
        // Must follow the assignment, since the scrolling reads selected_row. With 0 selected no
        // row matches and the list stays where it is.
        ScrollToSelection(control);
        return true;
    }
    if (Is(control, ControlKind::DropList)) {
        control.chosen_row = selected;
        return true;
    }
    return false;
}

std::vector<Event> ApplyInput(Window& window, const Input& input) {
    if (input.kind == InputKind::Close)
        return {{EventKind::Close, 0, 0}};
    if (!window.opened || window.hidden)
        return {};
    // A hot key belongs to the window and names no control, so it has to be handled before the
    // lookup below.
    if (input.kind == InputKind::PressHotKey)
        return PressHotKey(window, input);
    Window::Control* control = window.Find(input.control);
    if (!control || control->disabled || control->hidden)
        return {};
    // Comes before the handler, so it also happens for input that the handler then ignores.
    window.Touch();
    return ApplyToControl(*control, input);
}

} // namespace winrt::detail
