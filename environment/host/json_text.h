// Texts written into JSON output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host {

// The text as a JSON string, quotes included: the quote, the backslash and control bytes
// escaped, well-formed UTF-8 as it is, and each byte of no well-formed sequence replaced by U+FFFD.
std::string JsonString(std::string_view text);

// A field of a listed object: its name and its value, a text or a whole number.
using JsonField = std::pair<std::string_view, std::variant<std::string_view, std::int64_t>>;

// Writes count objects as one JSON array, an object a line; fields(i) gives the i-th object's.
void WriteJsonObjects(std::size_t count,
                      const std::function<std::vector<JsonField>(std::size_t)>& fields,
                      std::ostream& out);

} // namespace host
