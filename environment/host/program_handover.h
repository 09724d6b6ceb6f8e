// The host is built as programs that differ only in the front ends they link: kevo-host, which
// draws no window of its own, hands itself over to kevo-host-terminal or kevo-host-desktop when
// the menu is to be shown, so that the commands for scripts start without loading the curses or
// Qt libraries.
#pragma once

#include <string>

namespace host {

struct HandOverFailure {
    std::string reason;
    bool missing = false; // no program of that name in the installation's program folder
};

// Replaces this process by the program of that name in the installation's program folder, with
// the same arguments. Returns only when it cannot, with the reason.
HandOverFailure HandOver(const std::string& name, char** argv);

} // namespace host
