/*
 * Tests whether stored bytes are printable text before ranking or returning them, so an unreadable
 * answer counts as the strictest in both.
 */
#include "environment/store/security_answer.h"

#include "environment/common/echoed_text.h"

namespace store {

bool IsReadableAnswer(std::string_view stored) {
    for (std::size_t at = 0; at < stored.size();) {
        const std::size_t printable = common::PrintableCharacterAt(stored, at);
        // Adding a zero length would leave the loop at the same byte forever.
        if (printable == 0)
            return false;
        at += printable;
    }
    return true;
}

int AnswerStrictness(std::string_view stored) {
    if (!IsReadableAnswer(stored))
        return 3;
    // The size test keeps stored[1] in range: "1" alone gives 3, "1d" gives 2; an empty answer
    // falls through to 0.
    if (stored.starts_with('1'))
        return stored.size() > 1 && (stored[1] == 'D' || stored[1] == 'd') ? 2 : 3;
    return stored.starts_with('2') ? 1 : 0;
}

SecurityAnswer ReadSecurityAnswer(std::string_view stored, const common::Message& what) {
    if (IsReadableAnswer(stored))
        return {std::string(stored), std::nullopt};
    return {std::string(kStrictestAnswer),
            common::Text("cannot read the security answer for %s as text (\"%s\"); it counts as "
                         "\"%s\", the strictest answer",
                         what, common::Echoed(stored), std::string(kStrictestAnswer))};
}

} // namespace store
