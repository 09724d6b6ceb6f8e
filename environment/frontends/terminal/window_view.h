// What the terminal keeps of one window besides its snapshot: where the keyboard is, the text
// being typed into the entry, whether the drop-down list is open, and how the tree list scrolls.
#pragma once

#include <cstdint>
#include <string>

#include "environment/frontends/terminal/line_editor.h"

namespace terminal {

struct WindowView {
    int focus = 0;         // control number that has the keyboard, 0: none yet
    int window_focus = -1; // the window's own focus when it was last adopted

    LineEdit entry;           // the focused entry's text as typed, its cursor and scrolling
    bool entry_typed = false; // typed since the window last set the text
    std::string window_entry_text;

    bool drop_open = false;
    int drop_cursor = 0; // source position under the cursor while open
    int drop_top = 0;    // index of the first choice shown while open
    int drop_shift = 0;  // columns scrolled off the left of its wide column
    int drop_page = 0;   // choices the open list showed when last drawn, 0: not drawn yet

    // The tree row the keyboard asked to select, until the window has taken that input (its
    // ticket): keys pressed faster than the window answers move on from there.
    int pending_row = 0;
    std::uint64_t pending_ticket = 0;

    int list_top = 0;         // index into the visible tree rows of the first one drawn
    int window_list_top = -1; // the window's own first row when it was last adopted
    int window_selected = -1; // the tree's selected row when it was last adopted
    // The tree's selection changed while the keyboard was elsewhere (a search found a row): a
    // terminal too small for the window shows that row instead of the focus, until the focus moves.
    bool follow_selection = false;
};

} // namespace terminal
