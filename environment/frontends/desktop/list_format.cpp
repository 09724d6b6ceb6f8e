#include "environment/frontends/desktop/list_format.h"

#include <cctype>

namespace desktop {
namespace {

// The number at the start of text, and moves past it; 0 when there is none.
int TakeNumber(std::string_view& text) {
    int number = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        number = number * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    return number;
}

} // namespace

ListFormat ParseListFormat(std::string_view format) {
    ListFormat parsed;
    parsed.width = TakeNumber(format);
    // The alignment letter, then its indent in parentheses.
    if (!format.empty() &&
        std::string_view("LRCD").find(format.front()) != std::string_view::npos) {
        format.remove_prefix(1);
        if (!format.empty() && format.front() == '(') {
            format.remove_prefix(1);
            parsed.indent = TakeNumber(format);
        }
    }
    const auto tip = format.find("Q'");
    if (tip != std::string_view::npos) {
        const auto end = format.find('\'', tip + 2);
        if (end != std::string_view::npos)
            parsed.tip = std::string(format.substr(tip + 2, end - tip - 2));
    }
    return parsed;
}

} // namespace desktop
