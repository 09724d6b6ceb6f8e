// Names from outside (a user, an entry, a flag's value) as messages quote them.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The text in double quotes, with control bytes, the quote and the backslash written as escapes
// (\x1b, \", \\), so that no name can move the cursor or forge a line of the message.
std::string Quoted(std::string_view text);

} // namespace host
