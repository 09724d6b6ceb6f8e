// The key test every launch routine compares its keys with.
#include "dispatch/key_test.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/menu_entry.h"

namespace kevo {
namespace {

using KeyBuffer = std::array<char, decltype(QPRCRecord::PROCEDIMIENTO)::kWidth>;

// The text upper-cased into a buffer of the entry key's width, without touching the heap.
std::span<char> UpperInto(std::string_view text, KeyBuffer& buffer) {
    const std::span<char> upper(buffer.data(), text.size());
    std::copy(text.begin(), text.end(), upper.begin());
    text::UpperInPlace(upper);
    return upper;
}

} // namespace

bool KeyMatches(std::string_view entry_key, std::string_view key) {
    entry_key = text::TrimRight(entry_key);
    key = text::TrimRight(key);
    // No entry key is longer than the buffer, so a longer text never matches.
    if (entry_key.size() != key.size() || key.size() > KeyBuffer().size())
        return false;
    KeyBuffer entry_upper;
    KeyBuffer key_upper;
    return std::ranges::equal(UpperInto(entry_key, entry_upper), UpperInto(key, key_upper));
}

} // namespace kevo
