// The open drop-down list as a box of its own on the screen: framed, on a cleared background,
// under its field (or above it when there is more room there), no taller than the terminal allows,
// with marks where rows are scrolled off above, below or to the left.
#pragma once

#include <curses.h>

#include <optional>

#include "environment/frontends/terminal/cell_layout.h"
#include "environment/frontends/terminal/colour_pairs.h"
#include "environment/frontends/terminal/message_dialog.h"
#include "environment/frontends/terminal/window_view.h"
#include "environment/runtime/snapshot.h"

namespace terminal {

struct DropBox {
    CellBox frame; // on the screen, frame included
    int shown = 0; // choices it shows
};

// The box for a field at those screen cells that wants up to wanted choices of count, inside room;
// none when not even one choice fits.
std::optional<DropBox> PlaceDropBox(const CellBox& field, int wanted, int count,
                                    const ScreenArea& room);

void PaintDropBox(WINDOW* screen, const DropBox& box, const winrt::ControlSnapshot& drop,
                  const WindowView& view, ColourPairs& colours, std::int32_t background);

// The index among the choices of the one under a screen cell, -1 when the cell shows none.
int ChoiceAt(const DropBox& box, const WindowView& view, int row, int column);

} // namespace terminal
