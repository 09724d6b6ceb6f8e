#include "environment/store/security_answer.h"

#include "environment/common/echoed_text.h"

namespace store {

bool IsReadableAnswer(std::string_view stored) {
    for (std::size_t at = 0; at < stored.size();) {
        const std::size_t printable = common::PrintableCharacterAt(stored, at);
        if (printable == 0)
            return false;
        at += printable;
    }
    return true;
}

int AnswerStrictness(std::string_view stored) {
    if (!IsReadableAnswer(stored))
        return 3;
    if (stored.starts_with('1'))
        return stored.size() > 1 && (stored[1] == 'D' || stored[1] == 'd') ? 2 : 3;
    return stored.starts_with('2') ? 1 : 0;
}

SecurityAnswer ReadSecurityAnswer(std::string_view stored, std::string_view what) {
    if (IsReadableAnswer(stored))
        return {std::string(stored), std::nullopt};
    return {std::string(kStrictestAnswer),
            "cannot read the security answer for " + std::string(what) + " as text (\"" +
                common::Echoed(stored) + "\"); it counts as \"" + std::string(kStrictestAnswer) +
                "\", the strictest answer"};
}

} // namespace store
