// Fitting text to a fixed width and to terminal columns, against a plain reading of the text as
// characters: a well-formed UTF-8 sequence is one character, and so is every byte that belongs to
// none. A fixed-width field keeps the longest run of whole characters that fits its bytes; a
// terminal shows one character per column.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "environment/frontends/terminal/text_fit.h"
#include "fuzz/reference_text.h"
#include "platform/fixed_text.h"

namespace {

// The byte offsets where the characters begin, and the text's size after the last one.
std::vector<std::size_t> Boundaries(std::string_view s) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size();) {
        at.push_back(i);
        char32_t code = 0;
        const std::size_t length = fuzz::DecodeUtf8At(s, i, code);
        i += length == 0 ? 1 : length;
    }
    at.push_back(s.size());
    return at;
}

void Require(bool holds, const char* rule, std::string_view text, long width) {
    if (holds)
        return;
    std::fprintf(stderr, "%s fails for [%s] at width %ld\n", rule, fuzz::Hex(text).c_str(), width);
    std::abort();
}

template <std::size_t N>
void CheckFixedText(std::string_view s, const std::vector<std::size_t>& at) {
    // The last character boundary within N bytes.
    std::size_t kept = 0;
    for (const std::size_t boundary : at)
        if (boundary <= N)
            kept = boundary;
    const text::FixedText<N> field(s);
    const std::string expected = std::string(s.substr(0, kept)) + std::string(N - kept, ' ');
    Require(field.View() == expected, "FixedText keeps the whole characters that fit", s, N);

    text::FixedText<N> upper = field;
    upper.UpperInPlace();
    Require(Boundaries(upper.View()) == Boundaries(field.View()),
            "upper-casing keeps every character's bytes", s, N);
    Require(text::EqualIgnoringCase(field.View(), upper.View()),
            "a text equals its upper case ignoring case", s, N);
}

void CheckColumns(std::string_view s, const std::vector<std::size_t>& at, int columns) {
    const int characters = static_cast<int>(at.size()) - 1;
    Require(terminal::Columns(s) == characters, "Columns counts the characters", s, columns);

    const int shown = std::min(columns, characters);
    const std::string head = terminal::Head(s, columns);
    Require(head == s.substr(0, at[static_cast<std::size_t>(shown)]),
            "Head keeps the first characters that fit", s, columns);

    const std::string tail = terminal::Tail(s, columns);
    Require(tail == s.substr(at[static_cast<std::size_t>(characters - shown)]),
            "Tail keeps the last characters that fit", s, columns);

    const std::string centred = terminal::Centred(s, columns);
    Require(terminal::Columns(centred) == columns && centred.find(head) != std::string::npos,
            "Centred fills the columns around the head", s, columns);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int columns = input.ConsumeIntegralInRange(0, 80);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const std::vector<std::size_t> at = Boundaries(text);

    CheckFixedText<1>(text, at);
    CheckFixedText<2>(text, at);
    CheckFixedText<3>(text, at);
    CheckFixedText<4>(text, at);
    CheckFixedText<41>(text, at);
    CheckColumns(text, at, columns);
    return 0;
}
