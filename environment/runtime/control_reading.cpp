// The one reading of a control that every front end and the host's reports share.
#include "environment/runtime/control_reading.h"

#include <algorithm>
#include <cctype>

namespace winrt {
namespace {

// Widths and indents are dialog units: four digits are plenty, and more cannot be meant.
constexpr std::size_t kMostDigits = 4;

// The number at the start of text, and moves past its digits; 0 when there is none, or when it
// has more digits than any width could.
int TakeNumber(std::string_view& text) {
    const auto digits = static_cast<std::size_t>(
        std::find_if_not(text.begin(), text.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }) -
        text.begin());
    int number = 0;
    if (digits <= kMostDigits)
        for (const char digit : text.substr(0, digits))
            number = number * 10 + (digit - '0');
    text.remove_prefix(digits);
    return number;
}

} // namespace

const ControlDefinition* DefinitionOf(const WindowSnapshot& snapshot, int number) {
    if (snapshot.definition)
        for (const ControlDefinition& control : snapshot.definition->controls)
            if (control.number == number)
                return &control;
    return nullptr;
}

std::string_view StatusMessage(const ControlDefinition& control) {
    return control.status_message;
}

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
    if (const auto tip = format.find("Q'"); tip != std::string_view::npos) {
        const auto end = format.find('\'', tip + 2);
        if (end != std::string_view::npos)
            parsed.tip = std::string(format.substr(tip + 2, end - tip - 2));
    }
    return parsed;
}

int DroppedRows(const ControlDefinition& control) {
    return control.dropped_rows > 0 ? control.dropped_rows : kDefaultDroppedRows;
}

} // namespace winrt
