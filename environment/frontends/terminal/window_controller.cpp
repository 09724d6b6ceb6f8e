// Keys and clicks to input events. The tree list and the drop-down list move by the rows they
// show; everything the window itself decides (what is selected, what is open) comes back in its
// next snapshot.
#include "environment/frontends/terminal/window_controller.h"

#include <curses.h>

#include <algorithm>
#include <cctype>

#include "environment/frontends/terminal/cell_layout.h"
#include "environment/frontends/terminal/line_editor.h"
#include "environment/frontends/terminal/text_fit.h"
#include "environment/runtime/control_reading.h"

namespace terminal {
namespace {

using winrt::ControlDefinition;
using winrt::ControlKind;
using winrt::ControlSnapshot;
using winrt::DefinitionOf;
using winrt::Input;
using winrt::WindowSnapshot;

constexpr int kEscape = 27;

bool CanTakeKeys(const ControlSnapshot& control) {
    return !control.hidden && !control.disabled && control.kind != ControlKind::Sheet &&
           control.kind != ControlKind::Tab;
}

bool IsEnter(int code) {
    return code == '\n' || code == '\r' || code == KEY_ENTER;
}

// The accelerator of a button text: the character after "&", upper-cased.
char Accelerator(std::string_view text) {
    const auto amp = text.find('&');
    if (amp == std::string_view::npos || amp + 1 >= text.size())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
}

int IndexOfPosition(const ControlSnapshot& list, int position) {
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        if (list.rows[i].position == position)
            return static_cast<int>(i);
    return -1;
}

int PageRows(const WindowSnapshot& snapshot, int control) {
    const auto* definition = DefinitionOf(snapshot, control);
    return definition ? std::max(1, ControlCells(*definition).rows) : 1;
}

// The choices the open list shows: as many as it showed when last drawn (the terminal may have
// fewer rows than the list asks for), else as its definition asks.
int OpenListRows(const WindowSnapshot& snapshot, const ControlSnapshot& drop,
                 const WindowView& view) {
    if (view.drop_page > 0)
        return view.drop_page;
    const auto* definition = DefinitionOf(snapshot, drop.number);
    return std::max(
        1, std::min(definition ? winrt::DroppedRows(*definition) : winrt::kDefaultDroppedRows,
                    static_cast<int>(drop.choices.size())));
}

constexpr int kDropShiftStep = 8;

int LongestChoice(const ControlSnapshot& drop) {
    int longest = 0;
    for (const auto& choice : drop.choices)
        longest = std::max(longest, Columns(choice.text));
    return longest;
}

// The new index after a movement key over count rows showing page of them, or -1.
int Moved(int code, int index, int count, int page) {
    if (count == 0)
        return -1;
    switch (code) {
    case KEY_UP:
        return std::max(0, index - 1);
    case KEY_DOWN:
        return std::min(count - 1, index + 1);
    case KEY_PPAGE:
        return std::max(0, index - page);
    case KEY_NPAGE:
        return std::min(count - 1, index + page);
    case KEY_HOME:
        return 0;
    case KEY_END:
        return count - 1;
    default:
        return -1;
    }
}

void KeepInView(int index, int page, int& top) {
    if (index < top)
        top = index;
    else if (index >= top + page)
        top = index - page + 1;
    top = std::max(0, top);
}

// Leaving the entry hands what was typed to the window without confirming it.
void LeaveControl(const WindowSnapshot& snapshot, WindowView& view, std::vector<Input>& out) {
    const auto* control = snapshot.Control(view.focus);
    if (control && control->kind == ControlKind::Entry && view.entry_typed)
        out.push_back(Input::Type(view.focus, view.entry.text, false));
    view.drop_open = false;
}

void MoveFocus(const WindowSnapshot& snapshot, WindowView& view, int step,
               std::vector<Input>& out) {
    const auto order = FocusOrder(snapshot);
    if (order.empty())
        return;
    LeaveControl(snapshot, view, out);
    view.follow_selection = false;
    auto at = std::find(order.begin(), order.end(), view.focus);
    int index = at == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - order.begin());
    const int count = static_cast<int>(order.size());
    view.focus = order[static_cast<std::size_t>(((index + step) % count + count) % count)];
}

std::vector<Input> HotKeyOrAccelerator(const WindowSnapshot& snapshot, Key key) {
    const auto active = [&](std::int32_t code) {
        return std::find(snapshot.active_hot_keys.begin(), snapshot.active_hot_keys.end(), code) !=
               snapshot.active_hot_keys.end();
    };
    // F11 and F12 alone stand in for Alt+F11 and Alt+F12 where a terminal cannot send those.
    if (key.code == KEY_F(11) && active(winrt::kKeyAltF11))
        return {Input::HotKey(winrt::kKeyAltF11)};
    if (key.code == KEY_F(12) && active(winrt::kKeyAltF12))
        return {Input::HotKey(winrt::kKeyAltF12)};
    if (!key.alt || key.code <= 0 || key.code > 255)
        return {};
    const char letter = static_cast<char>(std::toupper(key.code));
    for (const auto& control : snapshot.controls) {
        const auto* definition = DefinitionOf(snapshot, control.number);
        if (control.kind == ControlKind::Button && CanTakeKeys(control) && definition &&
            Accelerator(definition->text) == letter)
            return {Input::Press(control.number)};
    }
    return {};
}

std::vector<Input> EntryKey(const ControlSnapshot& entry, WindowView& view, Key key) {
    if (IsEnter(key.code)) {
        view.entry_typed = false;
        return {Input::Type(entry.number, view.entry.text, true)};
    }
    const std::string before = view.entry.text;
    if (!key.alt && EditLine(view.entry, key.code) && view.entry.text != before)
        view.entry_typed = true;
    return {};
}

// Typing a letter or a digit in the tree selects the next shown row that starts with it.
int NextStartingWith(const ControlSnapshot& list, int index, int code) {
    if (code <= 0 || code > 127 || !std::isalnum(code))
        return -1;
    const int count = static_cast<int>(list.rows.size());
    for (int step = 1; step <= count; ++step) {
        const int at = (std::max(0, index) + step) % count;
        const std::string& text = list.rows[static_cast<std::size_t>(at)].text;
        const auto first = text.find_first_not_of(' ');
        if (first != std::string::npos &&
            std::toupper(static_cast<unsigned char>(text[first])) == std::toupper(code))
            return at;
    }
    return -1;
}

std::vector<Input> TreeKey(const WindowSnapshot& snapshot, const ControlSnapshot& list,
                           WindowView& view, Key key) {
    const int count = static_cast<int>(list.rows.size());
    const int page = PageRows(snapshot, list.number);
    const int current = view.pending_row != 0 ? view.pending_row : list.selected_row;
    const int index = IndexOfPosition(list, current);
    int moved = Moved(key.code, std::max(0, index), count, page);
    if (moved < 0 && !key.alt)
        moved = NextStartingWith(list, index, key.code);
    if (moved >= 0) {
        KeepInView(moved, page, view.list_top);
        if (moved == index)
            return {};
        view.pending_row = list.rows[static_cast<std::size_t>(moved)].position;
        view.pending_ticket = 0;
        return {Input::Select(list.number, view.pending_row)};
    }
    // Enter on a branch opens or closes it, as its mark does.
    const auto* row_shown = index >= 0 ? &list.rows[static_cast<std::size_t>(index)] : nullptr;
    if (IsEnter(key.code) && row_shown && row_shown->mark != winrt::NodeMark::Leaf)
        return {Input::Toggle(list.number, row_shown->position)};
    // A row selected inside a closed branch (by a search) can still be opened.
    if (IsEnter(key.code) && current != 0)
        return {Input::AcceptRowOf(list.number, current)};
    if (!row_shown)
        return {};
    const auto& row = *row_shown;
    const bool open = key.code == '+' || key.code == KEY_RIGHT;
    const bool close = key.code == '-' || key.code == KEY_LEFT;
    if ((open && row.mark == winrt::NodeMark::Closed) ||
        (close && row.mark == winrt::NodeMark::Open))
        return {Input::Toggle(list.number, row.position)};
    return {};
}

std::vector<Input> DropKey(const WindowSnapshot& snapshot, const ControlSnapshot& drop,
                           WindowView& view, Key key) {
    const int count = static_cast<int>(drop.choices.size());
    if (!view.drop_open) {
        if (IsEnter(key.code) || key.code == ' ' || key.code == KEY_DOWN || key.code == KEY_F(4)) {
            view.drop_open = count > 0;
            view.drop_cursor = drop.chosen_row > 0 ? drop.chosen_row : 1;
            view.drop_top = 0;
            view.drop_shift = 0;
            view.drop_page = 0;
            KeepInView(view.drop_cursor - 1, OpenListRows(snapshot, drop, view), view.drop_top);
        }
        return {};
    }
    if (key.code == kEscape && !key.alt) {
        view.drop_open = false;
        return {};
    }
    if (IsEnter(key.code)) {
        view.drop_open = false;
        return {Input::Choose(drop.number, view.drop_cursor)};
    }
    if (key.code == KEY_LEFT || key.code == KEY_RIGHT) {
        // The list's column is wider than the control: Left and Right scroll it.
        const int step = key.code == KEY_RIGHT ? kDropShiftStep : -kDropShiftStep;
        view.drop_shift = std::clamp(view.drop_shift + step, 0, LongestChoice(drop));
        return {};
    }
    const int page = OpenListRows(snapshot, drop, view);
    const int moved = Moved(key.code, view.drop_cursor - 1, count, page);
    if (moved >= 0) {
        view.drop_cursor = moved + 1;
        KeepInView(moved, page, view.drop_top);
    }
    return {};
}

std::vector<Input> FocusedKey(const WindowSnapshot& snapshot, WindowView& view, Key key) {
    const auto* control = snapshot.Control(view.focus);
    if (!control || !CanTakeKeys(*control))
        return {};
    switch (control->kind) {
    case ControlKind::Entry:
        return EntryKey(*control, view, key);
    case ControlKind::TreeList:
        return TreeKey(snapshot, *control, view, key);
    case ControlKind::DropList:
        return DropKey(snapshot, *control, view, key);
    case ControlKind::CheckBox:
        if (IsEnter(key.code) || key.code == ' ')
            return {Input::Check(control->number)};
        return {};
    case ControlKind::Button:
        if (IsEnter(key.code) || key.code == ' ')
            return {Input::Press(control->number)};
        return {};
    default:
        return {};
    }
}

// The control under a cell: the smallest one that contains it, containers last.
const ControlSnapshot* ControlAt(const WindowSnapshot& snapshot, int row, int column) {
    const ControlSnapshot* found = nullptr;
    int found_area = 0;
    for (const auto& control : snapshot.controls) {
        const auto* definition = DefinitionOf(snapshot, control.number);
        if (!definition || !CanTakeKeys(control))
            continue;
        const CellBox box = ControlCells(*definition);
        const int area = box.rows * box.columns;
        if (box.Contains(row, column) && (!found || area < found_area)) {
            found = &control;
            found_area = area;
        }
    }
    return found;
}

std::vector<Input> ClickOnTree(const WindowSnapshot& snapshot, const ControlSnapshot& list,
                               const WindowView& view, int row, int column, bool double_click) {
    const auto* definition = DefinitionOf(snapshot, list.number);
    const CellBox box = ControlCells(*definition);
    const int index = view.list_top + row - box.row;
    if (index < 0 || index >= static_cast<int>(list.rows.size()))
        return {};
    const auto& tree_row = list.rows[static_cast<std::size_t>(index)];
    if (column == MarkColumn(box.column, tree_row.depth) && tree_row.mark != winrt::NodeMark::Leaf)
        return {Input::Toggle(list.number, tree_row.position)};
    if (double_click)
        return {Input::AcceptRowOf(list.number, tree_row.position)};
    if (tree_row.position == list.selected_row)
        return {};
    return {Input::Select(list.number, tree_row.position)};
}

} // namespace

void FollowDropCursor(WindowView& view, int page) {
    view.drop_page = std::max(1, page);
    KeepInView(view.drop_cursor - 1, view.drop_page, view.drop_top);
}

std::vector<Input> ChooseDropped(const WindowSnapshot& snapshot, WindowView& view, int index) {
    const auto* drop = snapshot.Control(view.focus);
    view.drop_open = false;
    if (!drop || drop->kind != ControlKind::DropList || index < 0 ||
        index >= static_cast<int>(drop->choices.size()))
        return {};
    return {Input::Choose(drop->number, drop->choices[static_cast<std::size_t>(index)].position)};
}

void Scroll(const WindowSnapshot& snapshot, WindowView& view, int rows) {
    const auto* focused = snapshot.Control(view.focus);
    if (view.drop_open && focused && focused->kind == ControlKind::DropList) {
        const int count = static_cast<int>(focused->choices.size());
        const int last = count - OpenListRows(snapshot, *focused, view);
        const int top = std::clamp(view.drop_top + rows, 0, std::max(0, last));
        // The highlight moves with the rows, so it stays where the wheel left the view.
        view.drop_cursor =
            std::clamp(view.drop_cursor + top - view.drop_top, 1, std::max(1, count));
        view.drop_top = top;
        return;
    }
    for (const auto& control : snapshot.controls)
        if (control.kind == ControlKind::TreeList && !control.hidden) {
            const int last =
                static_cast<int>(control.rows.size()) - PageRows(snapshot, control.number);
            view.list_top = std::clamp(view.list_top + rows, 0, std::max(0, last));
            return;
        }
}

std::vector<int> FocusOrder(const WindowSnapshot& snapshot) {
    std::vector<int> order;
    for (const auto& control : snapshot.controls)
        if (CanTakeKeys(control))
            order.push_back(control.number);
    std::sort(order.begin(), order.end());
    return order;
}

int MarkColumn(int list_column, int depth) {
    return list_column + 1 + 2 * (std::max(1, depth) - 1);
}

void SyncView(const WindowSnapshot& snapshot, WindowView& view) {
    if (view.pending_ticket != 0 && snapshot.inputs_taken >= view.pending_ticket) {
        view.pending_row = 0;
        view.pending_ticket = 0;
    }
    if (snapshot.focus != view.window_focus) {
        view.window_focus = snapshot.focus;
        if (snapshot.focus != 0 && snapshot.focus != view.focus) {
            view.focus = snapshot.focus;
            view.drop_open = false;
        }
    }
    const auto order = FocusOrder(snapshot);
    if (std::find(order.begin(), order.end(), view.focus) == order.end())
        view.focus = order.empty() ? 0 : order.front();
    for (const auto& control : snapshot.controls) {
        if (control.kind == ControlKind::Entry && control.text != view.window_entry_text) {
            view.window_entry_text = control.text;
            view.entry = {control.text, Characters(control.text), 0};
            view.entry_typed = false;
        }
        if (control.kind == ControlKind::TreeList) {
            if (control.top_row != view.window_list_top) {
                view.window_list_top = control.top_row;
                view.list_top = std::max(0, IndexOfPosition(control, control.top_row));
            }
            // The view follows a new selection; between selections the wheel may scroll it.
            if (control.selected_row != view.window_selected) {
                if (view.window_selected >= 0 && view.focus != control.number)
                    view.follow_selection = true;
                view.window_selected = control.selected_row;
                const int index = IndexOfPosition(control, control.selected_row);
                if (index >= 0)
                    KeepInView(index, PageRows(snapshot, control.number), view.list_top);
            }
            // Fewer rows than before (a branch closed) fill the list from its top again.
            view.list_top =
                std::min(view.list_top, std::max(0, static_cast<int>(control.rows.size()) -
                                                        PageRows(snapshot, control.number)));
        }
    }
}

std::vector<Input> InputForKey(const WindowSnapshot& snapshot, WindowView& view, Key key) {
    std::vector<Input> out;
    if (key.code == '\t' || key.code == KEY_BTAB) {
        MoveFocus(snapshot, view, key.code == '\t' ? 1 : -1, out);
        return out;
    }
    auto hot = HotKeyOrAccelerator(snapshot, key);
    if (!hot.empty()) {
        LeaveControl(snapshot, view, out);
        out.insert(out.end(), hot.begin(), hot.end());
        return out;
    }
    return FocusedKey(snapshot, view, key);
}

std::vector<Input> InputForClick(const WindowSnapshot& snapshot, WindowView& view, int row,
                                 int column, bool double_click) {
    view.drop_open = false;
    view.follow_selection = false;
    const auto* control = ControlAt(snapshot, row, column);
    if (!control)
        return {};
    std::vector<Input> out;
    if (control->number != view.focus)
        LeaveControl(snapshot, view, out);
    view.focus = control->number;
    std::vector<Input> more;
    switch (control->kind) {
    case ControlKind::Button:
        more = {Input::Press(control->number)};
        break;
    case ControlKind::CheckBox:
        more = {Input::Check(control->number)};
        break;
    case ControlKind::DropList:
        more = DropKey(snapshot, *control, view, Key{'\n'});
        break;
    case ControlKind::TreeList:
        more = ClickOnTree(snapshot, *control, view, row, column, double_click);
        break;
    default:
        break;
    }
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

} // namespace terminal
