// The texts of the menu queue's rows as the search compares them: folded once, each with its
// length, together with the generation of the queue they were folded from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kevo {

struct FoldedTexts {
    std::uint64_t generation = 0;          // of the queue they were folded from; 0: none yet
    std::string bytes;                     // every row's folded text, one after the other
    std::vector<std::uint32_t> ends = {0}; // ends[i]: where the text of row i ends in bytes
    std::uint32_t longest = 0;             // bytes of the longest text: a longer pattern finds none

    // The folded text of the row at a position (from 1) that the texts hold.
    std::string_view At(int position) const {
        const auto row = static_cast<std::size_t>(position);
        return {bytes.data() + ends[row - 1], ends[row] - ends[row - 1]};
    }
};

} // namespace kevo
