// Texts written into JSON output.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The text as a JSON string, quotes included: the quote, the backslash and control bytes
// escaped, everything else (UTF-8 included) as it is.
std::string JsonString(std::string_view text);

} // namespace host
