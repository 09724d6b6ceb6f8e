// The tree search's matcher against a plain reference of its rule: both texts are cut to the
// pattern's 255 bytes and lose their trailing blanks; they are compared character by character,
// a character being a two-byte Latin-1 letter (C3 80 to C3 BF) or any other single byte, with
// ASCII letters upper-cased, accented Latin letters reduced to their base letter and the other
// Latin-1 letters upper-cased. Exact: the whole candidate is the pattern; otherwise the pattern
// begins at some character of the candidate. An empty pattern matches nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/reference_text.h"
#include "window/search_pattern.h"

namespace {

constexpr std::size_t kCut = kevo::SearchPattern::kMaxBytes;

// The accented letters by their base letter, in both cases.
const std::map<char, std::string_view> kAccented = {
    {'A', "ÀÁÂÃÄÅàáâãäå"}, {'C', "Çç"},           {'E', "ÈÉÊËèéêë"}, {'I', "ÌÍÎÏìíîï"},
    {'N', "Ññ"},           {'O', "ÒÓÔÕÖØòóôõöø"}, {'U', "ÙÚÛÜùúûü"}, {'Y', "Ýýÿ"},
};

std::string FoldCharacter(std::string_view c) {
    if (c.size() == 1)
        return {static_cast<char>(c[0] >= 'a' && c[0] <= 'z' ? c[0] - 'a' + 'A' : c[0])};
    for (const auto& [base, letters] : kAccented)
        for (std::size_t i = 0; i + 1 < letters.size(); i += 2)
            if (letters.substr(i, 2) == c)
                return {base};
    const auto trail = static_cast<unsigned char>(c[1]);
    const bool lower = trail >= 0xA0 && trail != 0xB7 && trail != 0xBF; // U+00E0..U+00FE, not ÷
    return {c[0], static_cast<char>(lower ? trail - 0x20 : trail)};
}

std::vector<std::string> FoldedCharacters(std::string_view text) {
    text = text.substr(0, kCut);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const std::size_t length =
            static_cast<unsigned char>(text[i]) == 0xC3 && next >= 0x80 && next <= 0xBF ? 2 : 1;
        characters.push_back(FoldCharacter(text.substr(i, length)));
        i += length;
    }
    return characters;
}

bool ReferenceMatches(std::string_view pattern, bool exact, std::string_view candidate) {
    const auto wanted = FoldedCharacters(pattern);
    const auto held = FoldedCharacters(candidate);
    if (wanted.empty())
        return false;
    if (exact)
        return wanted == held;
    return std::search(held.begin(), held.end(), wanted.begin(), wanted.end()) != held.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool exact = input.ConsumeBool();
    // The menu holds its texts blank-padded in fixed-width fields; the search reads them so.
    const std::size_t padding = input.ConsumeIntegralInRange<std::size_t>(0, 16);
    const std::string pattern = input.ConsumeRandomLengthString(2 * kCut);
    const std::string candidate = input.ConsumeRemainingBytesAsString() + std::string(padding, ' ');

    const bool matches = kevo::SearchPattern(pattern, exact).Matches(candidate);
    if (matches != ReferenceMatches(pattern, exact, candidate)) {
        std::fprintf(stderr, "pattern [%s] %s candidate [%s]: the matcher says %s\n",
                     fuzz::Hex(pattern).c_str(), exact ? "exactly" : "within",
                     fuzz::Hex(candidate).c_str(), matches ? "found" : "not found");
        std::abort();
    }
    return 0;
}
