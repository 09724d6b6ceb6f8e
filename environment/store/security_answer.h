// The security answers the store holds may be any bytes an administrator wrote; the security
// service hands on only an answer it can read as text. Anything else counts as the strictest
// answer, "1": the process under control, the control or group hidden.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace store {

inline constexpr std::string_view kStrictestAnswer = "1";

// Well-formed UTF-8 without control characters (C0, DEL or C1).
bool IsReadableAnswer(std::string_view stored);

struct SecurityAnswer {
    std::string text;                   // what the security service answers
    std::optional<std::string> warning; // why the stored answer was not used, for the log
};

// The stored answer as it is when readable; otherwise the strictest answer and a warning that
// names what it answers (e.g. "process Kevo:TreeApp") and shows the stored bytes escaped.
SecurityAnswer ReadSecurityAnswer(std::string_view stored, std::string_view what);

} // namespace store
