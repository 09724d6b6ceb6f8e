// Reading a password: from the terminal without echo, or one line of standard input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The password, or nothing when none could be read (end of input, no terminal).
std::optional<std::string> ReadPassword(std::string_view prompt, bool from_stdin);

} // namespace host
