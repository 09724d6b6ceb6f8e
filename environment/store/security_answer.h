// The security answers the store holds may be any bytes an administrator wrote; the security
// service hands on only an answer it can read as text. Anything else counts as the strictest
// answer, "1": the process under control, the control or group hidden.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "environment/common/translation.h"

namespace store {

inline constexpr std::string_view kStrictestAnswer = "1";

// Well-formed UTF-8 without control characters (C0, DEL or C1).
bool IsReadableAnswer(std::string_view stored);

// How much a stored answer restricts, to choose between two that answer for one key: an
// unreadable answer or a hiding one (first character "1", second not "D") most, then one that
// disables ("1D"), then one that restricts only under request code 2, then the rest.
int AnswerStrictness(std::string_view stored);

struct SecurityAnswer {
    std::string text;                       // what the security service answers
    std::optional<common::Message> warning; // why the stored answer was not used, for the log
};

// The stored answer as it is when readable; otherwise the strictest answer and a warning that
// names what it answers (e.g. "process Kevo:TreeApp") and shows the stored bytes escaped.
SecurityAnswer ReadSecurityAnswer(std::string_view stored, const common::Message& what);

} // namespace store
