// The host is built as programs that differ only in the front ends they link: kevo-host, which
// shows the menu in the terminal, hands itself over to kevo-host-desktop when the menu is to be
// shown in a desktop window, so that the commands for scripts start without loading Qt.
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
