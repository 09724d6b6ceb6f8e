/*
 * Places an open drop-down list on the character grid, paints it there and turns a screen cell
 * back into a choice. PlaceDropBox settles the side of the field, the size and the number of rows;
 * its result then goes to PaintDropBox and ChoiceAt. Both count the rows inside the frame from
 * view.drop_top, so a click finds the choice that was painted only while they get the same box and
 * view. The view is only read here; scrolling it is up to the caller.
 */
#include "environment/frontends/terminal/drop_box.h"

#include <algorithm>
#include <string>

#include "environment/frontends/terminal/text_fit.h"

namespace terminal {
namespace {

constexpr std::int32_t kBlack = 0x000000;
constexpr int kFrame = 2; // a row or column of frame on each side

} // namespace

std::optional<DropBox> PlaceDropBox(const CellBox& field, int wanted, int count,
                                    const ScreenArea& room) {
    const int choices = std::min(wanted, count);
    const int bottom = room.top + room.rows;
    const int below = bottom - (field.row + 1) - kFrame;
    const int above = field.row - room.top - kFrame;
    // Below is preferred when every wanted row fits there or it is no smaller than above. With a
    // room of 24 rows from 0, a field on row 18 and 8 choices, below is 3 and above 16, so the
    // frame takes rows 8 to 17.
    const bool down = below >= choices || below >= above;
    const int shown = std::min(choices, down ? below : above);
    if (shown < 1)
        return std::nullopt;
    DropBox box;
    box.shown = shown;
    box.frame.rows = shown + kFrame;
    box.frame.row = down ? field.row + 1 : field.row - box.frame.rows;
    // One column left of the field, so that the frame's side falls outside it and the choices line
    // up with the field's own text.
    box.frame.column = std::clamp(field.column - 1, room.left, room.left + room.columns - 1);
    // The box reaches the window's right edge, so nothing of the window shows beside it.
    box.frame.columns = room.left + room.columns - box.frame.column;
    if (box.frame.columns < kFrame + 1)
        return std::nullopt;
    return box;
}

void PaintDropBox(WINDOW* screen, const DropBox& box, const winrt::ControlSnapshot& drop,
                  const WindowView& view, ColourPairs& colours, std::int32_t background) {
    const CellBox& frame = box.frame;
    const int inner = frame.columns - kFrame;
    const attr_t normal = colours.Attribute(kBlack, background);
    const auto put = [&](int row, int column, const std::string& text, attr_t attribute) {
        wattrset(screen, attribute);
        mvwaddstr(screen, row, column, text.c_str());
    };
    std::string rule;
    for (int i = 0; i < inner; ++i)
        rule += "─";
    put(frame.row, frame.column, "┌" + rule + "┐", normal);
    put(frame.row + frame.rows - 1, frame.column, "└" + rule + "┘", normal);
    const int count = static_cast<int>(drop.choices.size());
    for (int i = 0; i < box.shown; ++i) {
        const int index = view.drop_top + i;
        const int row = frame.row + 1 + i;
        std::string text;
        attr_t attribute = normal;
        if (index < count) {
            const auto& choice = drop.choices[static_cast<std::size_t>(index)];
            // Scrolled sideways, a row starts with the cut mark where its start is hidden.
            const int hidden = std::min(view.drop_shift, Columns(choice.text));
            // The cut mark costs a column: with 3 of 10 columns hidden, the tail is asked for 6.
            text = hidden > 0 ? std::string(kCutMark) +
                                    Tail(choice.text, Columns(choice.text) - hidden - 1)
                              : choice.text;
            // Compared by the choice's own position, not by its index in the list.
            if (choice.position == view.drop_cursor)
                attribute |= A_REVERSE;
        }
        put(row, frame.column, "│", normal);
        put(row, frame.column + 1, FitPadded(text, inner), attribute);
        // When only one row is shown and rows are hidden both ways, the upper mark wins.
        const bool more_above = i == 0 && view.drop_top > 0;
        const bool more_below = i == box.shown - 1 && view.drop_top + box.shown < count;
        put(row, frame.column + frame.columns - 1,
            more_above   ? "▲"
            : more_below ? "▼"
                         : "│",
            normal);
    }
    wattrset(screen, A_NORMAL);
}

int ChoiceAt(const DropBox& box, const WindowView& view, int row, int column) {
    const CellBox rows{box.frame.row + 1, box.frame.column + 1, box.shown,
                       box.frame.columns - kFrame};
    // With the first row at 9 and drop_top 5, a click on row 10 gives 5 + 10 - 9 = 6. Cells of the
    // frame give -1.
    return rows.Contains(row, column) ? view.drop_top + row - rows.row : -1;
}

} // namespace terminal
