// A message box as a centred dialog: its lines, its buttons and which one is highlighted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/colour_pairs.h"
#include "frontends/terminal/key.h"
#include "runtime/front_end.h"

namespace terminal {

struct MessageDialog {
    winrt::MessageBoxRequest request;
    std::vector<std::string> lines;
    std::vector<winrt::Button> buttons; // in the order shown
    int highlighted = 0;
};

MessageDialog MakeDialog(const winrt::MessageBoxRequest& request);

// The button a key chooses (Enter, Esc, a button's first letter); nothing while it only moves.
std::optional<winrt::Button> DialogKey(MessageDialog& dialog, Key key);

// The button under a click on the screen, for a screen of lines x columns.
std::optional<winrt::Button> DialogClick(const MessageDialog& dialog, int lines, int columns,
                                         int row, int column);

// Draws the dialog centred on a screen of lines x columns.
void PaintDialog(WINDOW* screen, const MessageDialog& dialog, ColourPairs& colours, int lines,
                 int columns);

} // namespace terminal
