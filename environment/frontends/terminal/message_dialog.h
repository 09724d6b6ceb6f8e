// A message box as a framed dialog centred on the window it belongs to: its lines, wrapped at
// blanks to the room there is, its buttons and which one is highlighted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "environment/frontends/terminal/colour_pairs.h"
#include "environment/frontends/terminal/key.h"
#include "environment/runtime/front_end.h"

namespace terminal {

struct MessageDialog {
    winrt::MessageBoxRequest request;
    std::vector<std::string> lines;
    std::vector<winrt::Button> buttons; // in the order shown
    int highlighted = 0;
};

// Cells of the screen a dialog is centred on.
struct ScreenArea {
    int top = 0, left = 0, rows = 0, columns = 0;
};

MessageDialog MakeDialog(const winrt::MessageBoxRequest& request);

// The button a key chooses (Enter, a button's first letter; Esc the box's way out: Cancel, else
// No, else OK); nothing while it only moves.
std::optional<winrt::Button> DialogKey(MessageDialog& dialog, Key key);

// The button under a click on the screen, the dialog centred on the area.
std::optional<winrt::Button> DialogClick(const MessageDialog& dialog, const ScreenArea& area,
                                         int row, int column);

// Draws the dialog centred on the area of the screen, never outside it.
void PaintDialog(WINDOW* screen, const MessageDialog& dialog, ColourPairs& colours,
                 const ScreenArea& area);

} // namespace terminal
