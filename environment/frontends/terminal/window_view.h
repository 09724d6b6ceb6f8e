// What the terminal keeps of one window besides its snapshot: where the keyboard is, the text
// being typed into the entry, whether the drop-down list is open, and how the tree list scrolls.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

struct WindowView {
    int focus = 0;         // control number that has the keyboard, 0: none yet
    int window_focus = -1; // the window's own focus when it was last adopted

    std::string entry_text;   // the focused entry's text as typed
    bool entry_typed = false; // typed since the window last set the text
    std::string window_entry_text;

    bool drop_open = false;
    int drop_cursor = 0; // source position under the cursor while open
    int drop_top = 0;    // index of the first choice shown while open
    int drop_shift = 0;  // columns scrolled off the left of its wide column

    // The tree row the keyboard asked to select, until the window has taken that input (its
    // ticket): keys pressed faster than the window answers move on from there.
    int pending_row = 0;
    std::uint64_t pending_ticket = 0;

    int list_top = 0;         // index into the visible tree rows of the first one drawn
    int window_list_top = -1; // the window's own first row when it was last adopted
};

} // namespace terminal
