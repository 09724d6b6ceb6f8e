// What the keys do where the keyboard is: the help line for each place, cut to its width at whole
// entries, and the text of the help box that lists every key.
#pragma once

#include <string>
#include <vector>

namespace terminal {

enum class KeyPlace {
    Tree,            // the tree list of the window in front
    Entry,           // a text entry
    DropList,        // a closed drop-down list
    OpenList,        // an open drop-down list
    Button,          // a button or a check box
    ProcedureWindow, // a window other than the first one opened
    MessageBox,      // a message box or the help box waits for an answer
    NoWindow,        // no window is shown
};

// The help line: "F1 help" first, then the place's keys, then the host's own (their labels; not
// while a box waits for its answer), as many whole entries as fit in the columns.
std::string HelpLine(KeyPlace place, const std::vector<std::string>& host_keys, int columns);

// Every key and what it does, one per line, then the host's keys.
std::string HelpBoxText(const std::vector<std::string>& host_keys);

} // namespace terminal
