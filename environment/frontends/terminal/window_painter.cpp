// The painters, one per kind of control; each draws only inside its control's cells.
#include "environment/frontends/terminal/window_painter.h"

#include <algorithm>
#include <array>
#include <string>

#include "environment/common/translation.h"
#include "environment/frontends/terminal/cell_layout.h"
#include "environment/frontends/terminal/line_editor.h"
#include "environment/frontends/terminal/text_fit.h"
#include "environment/frontends/terminal/window_controller.h"
#include "environment/runtime/control_reading.h"

namespace terminal {
namespace {

using winrt::ControlDefinition;
using winrt::ControlKind;
using winrt::ControlSnapshot;
using winrt::DefinitionOf;
using winrt::WindowSnapshot;

constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kGrey = 0x808080;
constexpr std::int32_t kButtonFace = 0xC8D0D4;
constexpr std::int32_t kPlatformWindow = 0xFFFFFF;

struct IconGlyph {
    std::string_view icon;
    std::string_view glyph;
};
// An icon name without an entry here gets no glyph, and its button then shows its text alone.
constexpr std::array kIconGlyphs = {IconGlyph{"expandir.ico", "⊞"}, IconGlyph{"contraer.ico", "⊟"},
                                    IconGlyph{"subir1.ico", "▬"}};

std::string_view GlyphOf(std::string_view icon) {
    for (const auto& entry : kIconGlyphs)
        if (entry.icon == icon)
            return entry.glyph;
    return {};
}

// The value -1 stands for a colour that was not set. Zero cannot serve for that, since 0x000000 is
// black.
std::int32_t Or(std::int32_t colour, std::int32_t fallback) {
    return colour == -1 ? fallback : colour;
}

// Lives for one PaintWindow call and borrows all it refers to. The view is const: painting never
// moves the focus, the scrolling or the typed text.
struct Painter {
    WINDOW* pad;
    const WindowSnapshot& snapshot;
    const WindowView& view;
    ColourPairs& colours;

    std::int32_t WindowBackground() const {
        return Or(snapshot.definition->background, kPlatformWindow);
    }

    // The length given to curses is in bytes, not columns, so UTF-8 text goes in whole and need
    // not end in a null. Nothing is clipped here: callers cut or pad the text to their box first.
    // Setting the attribute on each call keeps one control's colours from running into the next.
    void Put(int row, int column, std::string_view text, attr_t attribute) {
        wattrset(pad, attribute);
        mvwaddnstr(pad, row, column, text.data(), static_cast<int>(text.size()));
    }

    // The box's width must not be negative: cast to an unsigned size it would ask for a huge
    // string.
    void Fill(const CellBox& box, attr_t attribute) {
        const std::string blanks(static_cast<std::size_t>(box.columns), ' ');
        for (int r = 0; r < box.rows; ++r)
            Put(box.row + r, box.column, blanks, attribute);
    }

    // Shows focus by reversing the colours, for the controls that are a single face. Entries and
    // tree rows work out their own attribute, because they mark focus in another way.
    attr_t TextAttribute(const ControlSnapshot& control, std::int32_t background) {
        return colours.Attribute(control.disabled ? kGrey : kBlack, background) |
               (control.number == view.focus ? A_REVERSE : A_NORMAL);
    }

    // Box-drawing characters written as text: the terminal's line-drawing set is not
    // available under every UTF-8 terminal.
    void Sheet(const CellBox& box) {
        const attr_t attribute = colours.Attribute(kBlack, WindowBackground());
        std::string horizontal;
        // Each line character is one column but several bytes, so it is appended once per column.
        // A box 10 columns wide gets 8 of them between its two corners.
        for (int i = 0; i < box.columns - 2; ++i)
            horizontal += "─";
        Put(box.row, box.column, "┌" + horizontal + "┐", attribute);
        Put(box.row + box.rows - 1, box.column, "└" + horizontal + "┘", attribute);
        // The side lines leave out the first and last row, where the corners already are. The
        // inside is not touched, so controls painted before the sheet stay visible there.
        for (int r = 1; r < box.rows - 1; ++r) {
            Put(box.row + r, box.column, "│", attribute);
            Put(box.row + r, box.column + box.columns - 1, "│", attribute);
        }
    }

    void Button(const ControlSnapshot& control, const ControlDefinition& definition,
                const CellBox& box) {
        std::string label;
        // The column within the label of the accelerator's letter, or -1 while no '&' has been
        // met.
        int accelerator = -1;
        for (const char c : definition.text) {
            // Only the first '&' marks an accelerator and is dropped; a later one stays as text.
            // The place is counted in columns because the label may hold multi-byte characters:
            // "Gu&ardar" gives the label "Guardar" and accelerator 2.
            if (c == '&' && accelerator < 0) {
                accelerator = Columns(label);
                continue;
            }
            label += c;
        }
        const std::string_view glyph = GlyphOf(definition.icon);
        // The space parts glyph from text, so it is added only when both are there.
        const std::string face =
            std::string(glyph) + (glyph.empty() || label.empty() ? "" : " ") + label;
        // Two columns go to the brackets; a narrower box leaves no room for the face instead of a
        // negative width.
        const int inner = std::max(0, box.columns - 2);
        const attr_t attribute = TextAttribute(control, kButtonFace);
        Put(box.row, box.column, "[" + Centred(face, inner) + "]", attribute);
        // A disabled button's accelerator is not highlighted.
        if (accelerator < 0 || control.disabled)
            return;
        // Finds the letter again inside the centred face, so this must place the face as Centred
        // does. With inner 12, no glyph and "Gu&ardar", shown is 7, the left margin (12 - 7) / 2 =
        // 2 and the offset 2 + 2 = 4; the opening bracket adds one more, so the "a" is redrawn at
        // box.column + 5. A glyph moves it right by its own width and the space.
        const int shown = Columns(Head(face, inner));
        const int offset =
            (inner - shown) / 2 + Columns(glyph) + (glyph.empty() ? 0 : 1) + accelerator;
        // When the face was cut to fit, the letter may lie beyond the part shown; drawing it then
        // would overwrite the closing bracket or a neighbour. Tail drops the columns before the
        // letter ("ardar") and Head keeps its first ("a").
        if (offset < (inner - shown) / 2 + shown)
            Put(box.row, box.column + 1 + offset,
                Head(Tail(label, Columns(label) - accelerator), 1),
                attribute | A_UNDERLINE | A_BOLD);
    }

    void CheckBox(const ControlSnapshot& control, const CellBox& box) {
        Put(box.row, box.column, control.value ? "[x]" : "[ ]",
            TextAttribute(control, WindowBackground()));
    }

    // The focused entry is drawn reversed, an unfocused one underlined as a field to type in.
    void Entry(const ControlSnapshot& control, const ControlDefinition& definition,
               const CellBox& box) {
        const bool focused = control.number == view.focus;
        // The focused entry shows what was typed, which the snapshot may not hold yet; any other
        // shows the window's text from its start. It is a copy, so scrolling worked out by
        // ShowLine does not reach the view.
        LineEdit line = focused ? view.entry : LineEdit{control.text, 0, 0};
        const attr_t attribute =
            colours.Attribute(control.disabled ? kGrey : kBlack, Or(definition.background, kWhite));
        Put(box.row, box.column, ShowLine(line, box.columns).cells,
            attribute | (focused ? A_REVERSE : A_UNDERLINE));
    }

    // An entry's or a check box's status message names it on the free line above it.
    void Label(const ControlDefinition& definition, const CellBox& box) {
        // The label gives way to other controls: it is left out whole, not cut, when a one-line
        // control holds any of its cells.
        const std::string label(winrt::StatusMessage(definition));
        const int width = Columns(label);
        if (label.empty() || box.row == 0 || definition.kind == ControlKind::Button)
            return;
        // A check box's label ends at the box's last column and grows to the left, at most to
        // column 0. A box at column 10, 3 wide, with a label of 8 puts it at 5, covering 5 to 12.
        // An entry's label starts where the entry does.
        const int column = definition.kind == ControlKind::CheckBox
                               ? std::max(0, box.column + box.columns - width)
                               : box.column;
        const CellBox wanted{box.row - 1, column, 1, width};
        // Walks the definitions, not the snapshot, so a hidden control keeps its place free too.
        // The labelled control lies one row lower and cannot block itself.
        for (const auto& other : snapshot.definition->controls) {
            const CellBox taken = ControlCells(other);
            const bool one_line = other.kind != ControlKind::Sheet &&
                                  other.kind != ControlKind::Tab &&
                                  other.kind != ControlKind::TreeList;
            // Both ranges exclude their end: a label over 5 to 12 has the end 13 and does not
            // clash with a control starting at 13.
            if (one_line && taken.row == wanted.row && taken.column < column + width &&
                column < taken.column + taken.columns)
                return;
        }
        Put(wanted.row, wanted.column, label, colours.Attribute(kGrey, WindowBackground()));
    }

    // Choices are looked up by their position value, not their index in the list. Without a match
    // the text is empty and the list is drawn blank.
    std::string ChoiceText(const ControlSnapshot& drop, int position) const {
        for (const auto& choice : drop.choices)
            if (choice.position == position)
                return choice.text;
        return {};
    }

    // The closed list shows its chosen row (while open, the highlighted one) after a rule that
    // parts it from the control before it.
    void DropList(const ControlSnapshot& control, const ControlDefinition& definition,
                  const CellBox& box) {
        const attr_t attribute = TextAttribute(control, Or(definition.background, kWhite));
        // The view has one open flag for the whole window, and it belongs to the focused list.
        const bool open = view.drop_open && control.number == view.focus;
        const int shown = open ? view.drop_cursor : control.chosen_row;
        Put(box.row, box.column, "│", colours.Attribute(kGrey, WindowBackground()));
        // The rule and the arrow take one column each, the text the rest: 10 of 12.
        Put(box.row, box.column + 1,
            FitPadded(ChoiceText(control, shown), std::max(0, box.columns - 2)) +
                (open ? "▲" : "▼"),
            attribute);
    }

    void TreeRow(const winrt::TreeRow& row, const CellBox& box, int line, bool selected,
                 bool focused, std::int32_t list_background) {
        // Colours are settled in layers: the row's own, else the list's; a selected row then puts
        // its selected colours over these.
        std::int32_t foreground = Or(row.normal_fg, kBlack);
        std::int32_t background = Or(row.normal_bg, list_background);
        attr_t extra = A_BOLD;
        if (selected) {
            // Without colours of its own (or a terminal's), a selected row is shown reversed.
            if (row.selected_fg == -1 || row.selected_bg == -1 || !colours.HasColour())
                extra |= A_REVERSE;
            // A selected colour that is missing keeps the unselected one, so a row may set just
            // one of the two.
            foreground = Or(row.selected_fg, foreground);
            background = Or(row.selected_bg, background);
        }
        const attr_t attribute = colours.Attribute(foreground, background) | extra;
        // MarkColumn gives a column of the window; the row's text starts at the box, so it is made
        // relative to it.
        const int mark_column = MarkColumn(box.column, row.depth) - box.column;
        const char* mark = row.mark == winrt::NodeMark::Closed ? "+"
                           : row.mark == winrt::NodeMark::Open ? "-"
                                                               : " ";
        // The focused list marks its selected row at the row's start.
        const bool marked = selected && focused;
        // One column before the mark is kept for the focus arrow, so the text does not shift when
        // focus comes or goes. With mark_column 4 there are 3 blanks, the arrow or a blank, and
        // then the mark at 4.
        std::string text =
            std::string(static_cast<std::size_t>(std::max(0, mark_column - 1)), ' ') +
            (marked ? "▶" : " ") + mark + " " + row.text;
        // The last column is left free for the scroll arrows.
        Put(box.row + line, box.column, FitPadded(text, box.columns - 1), attribute);
    }

    // A row selected inside a closed branch (a search finds those too) is named on the list's
    // last line, since the tree does not show it.
    void SelectionOutOfSight(const ControlSnapshot& list, const CellBox& box, attr_t plain) {
        // Zero means that no row is selected.
        if (list.selected_row == 0)
            return;
        // The rows are those of the open branches, so a row found here needs no notice, even if it
        // is scrolled out of view.
        for (const auto& row : list.rows)
            if (row.position == list.selected_row)
                return;
        std::string text;
        // The tree has no text for a row it does not show, so the name comes from a control that
        // lists the same position among its choices. If none does, the name stays empty.
        for (const auto& control : snapshot.controls)
            for (const auto& choice : control.choices)
                if (choice.position == list.selected_row)
                    text = choice.text;
        const std::string tail = " " + common::Tr("(in a closed branch)");
        // Takes off the scroll column, the closing words and the two columns of "▸ ", so that a
        // long name is cut and not the explanation. In a list 60 wide with the untranslated words,
        // 60 - 1 - 21 - 2 leaves 36 for the name.
        const int room = box.columns - 1 - Columns(tail) - 2;
        Put(box.row + box.rows - 1, box.column,
            FitPadded("▸ " + Fit(text, room) + tail, box.columns - 1), plain | A_REVERSE);
    }

    void TreeList(const ControlSnapshot& control, const ControlDefinition& definition,
                  const CellBox& box) {
        const std::int32_t list_background = Or(definition.background, kWhite);
        const attr_t plain = colours.Attribute(kBlack, list_background);
        // Blanks the whole box first, since the loop stops at the last row and leaves the lines
        // below it alone.
        Fill(box, plain);
        for (int line = 0; line < box.rows; ++line) {
            const auto index = static_cast<std::size_t>(view.list_top + line);
            if (index >= control.rows.size())
                break;
            const auto& row = control.rows[index];
            // The selection is a row's position, which differs from its index as soon as a branch
            // above it is closed.
            TreeRow(row, box, line, row.position == control.selected_row,
                    control.number == view.focus, list_background);
        }
        const int right = box.column + box.columns - 1;
        // Comes after the rows because it covers the last line, and stops short of the column
        // where the arrows go.
        SelectionOutOfSight(control, box, plain);
        if (view.list_top > 0)
            Put(box.row, right, "▲", plain);
        // More rows follow below the last line. With 100 rows and 20 lines the arrow shows at
        // list_top 79 (99 < 100) and is gone at 80.
        if (view.list_top + box.rows < static_cast<int>(control.rows.size()))
            Put(box.row + box.rows - 1, right, "▼", plain);
    }

    void Control(const ControlSnapshot& control, const ControlDefinition& definition) {
        const CellBox box = ControlCells(definition);
        switch (control.kind) {
        case ControlKind::Sheet:
            Sheet(box);
            break;
        case ControlKind::Button:
            Button(control, definition, box);
            break;
        case ControlKind::CheckBox:
            CheckBox(control, box);
            Label(definition, box);
            break;
        case ControlKind::Entry:
            Entry(control, definition, box);
            Label(definition, box);
            break;
        // Paints just the list's own line, with no label above it.
        case ControlKind::DropList:
            DropList(control, definition, box);
            break;
        case ControlKind::TreeList:
            TreeList(control, definition, box);
            break;
        // Tabs draw nothing of their own.
        case ControlKind::Tab:
            break;
        }
    }
};

} // namespace

// Clears the window's cells and then paints the controls in snapshot order, so a later control
// covers an earlier one where they overlap. Without a definition the pad is left as it was.
void PaintWindow(WINDOW* pad, const WindowSnapshot& snapshot, const WindowView& view,
                 ColourPairs& colours) {
    if (!snapshot.definition)
        return;
    Painter painter{pad, snapshot, view, colours};
    const CellBox window = WindowCells(*snapshot.definition);
    painter.Fill(window, colours.Attribute(kBlack, painter.WindowBackground()));
    for (const auto& control : snapshot.controls) {
        // The definition holds the place and the fixed text, the snapshot the current state; the
        // control's number joins them, and a control without a definition is skipped.
        const auto* definition = DefinitionOf(snapshot, control.number);
        if (definition && !control.hidden)
            painter.Control(control, *definition);
    }
}

// Gives no cell unless an entry has the focus, so the caller can tell when there is no text cursor
// to show.
std::optional<std::pair<int, int>> CursorCell(const WindowSnapshot& snapshot,
                                              const WindowView& view) {
    const auto* focused = snapshot.Control(view.focus);
    if (!snapshot.definition || !focused || focused->kind != ControlKind::Entry)
        return std::nullopt;
    const auto* definition = DefinitionOf(snapshot, focused->number);
    if (!definition)
        return std::nullopt;
    const CellBox box = ControlCells(*definition);
    // Uses the same line and width as Painter::Entry, so both arrive at the same scrolling and the
    // cursor falls on the character it belongs to.
    LineEdit line = view.entry;
    return std::pair{box.row, box.column + ShowLine(line, box.columns).cursor_column};
}

// Falls back to row 0 when there is nothing to follow: no definition, or no focused control.
int RowOfInterest(const WindowSnapshot& snapshot, const WindowView& view) {
    if (!snapshot.definition)
        return 0;
    const ControlSnapshot* focused = snapshot.Control(view.focus);
    // A row a search found is of more interest than the entry that found it.
    if (view.follow_selection)
        for (const auto& control : snapshot.controls)
            if (control.kind == ControlKind::TreeList && control.selected_row != 0)
                focused = &control;
    if (!focused)
        return 0;
    const auto* definition = DefinitionOf(snapshot, focused->number);
    if (!definition)
        return 0;
    const CellBox box = ControlCells(*definition);
    if (focused->kind != ControlKind::TreeList)
        return box.row;
    // Turns an index among the visible rows into a window row: a list at row 5 scrolled to
    // list_top 10 has its row of index 14 at 5 + 14 - 10 = 9.
    for (std::size_t i = 0; i < focused->rows.size(); ++i)
        if (focused->rows[i].position == focused->selected_row)
            return box.row + static_cast<int>(i) - view.list_top;
    // Not shown: it lies in a closed branch, named on the list's last line.
    return focused->selected_row != 0 ? box.row + box.rows - 1 : box.row;
}

} // namespace terminal
