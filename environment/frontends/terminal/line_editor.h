// The text of an entry as a line editor edits it: a cursor that moves by characters, keys that
// delete a character, a word or everything before the cursor, and a view of a few cells that
// scrolls to keep the cursor in sight, with a mark at each end the text is cut.
#pragma once

#include <string>

namespace terminal {

struct LineEdit {
    std::string text; // UTF-8
    int cursor = 0;   // in characters, 0 to the text's length
    int scroll = 0;   // characters cut off the left of the view
};

// Applies one key (a typed byte or a curses key code); false when it is not an editing key.
bool EditLine(LineEdit& line, int code);

// What the entry's cells show: exactly width columns, and the cursor's column among them.
struct ShownLine {
    std::string cells;
    int cursor_column = 0;
};
ShownLine ShowLine(LineEdit& line, int width);

} // namespace terminal
