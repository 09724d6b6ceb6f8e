// Names from outside (a user, an entry, a flag's value) as messages quote them.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The text in double quotes, echoed as every repeated input is (control bytes and bytes that are
// not UTF-8 escaped, a long text shortened) and with the quote escaped too, so that no name can
// move the cursor, forge a line of the message or end its quotes early.
std::string Quoted(std::string_view text);

} // namespace host
