/*
 * Folds the rows' texts into one packed buffer in the window's state and returns it unchanged
 * while the queue's generation stays the same.
 */
#include "window/search_texts.h"

#include <algorithm>
#include <utility>

#include "window/search_pattern.h"

namespace kevo {

const FoldedTexts& SearchTexts(TreeAppState& state) {
    FoldedTexts& texts = state.search_texts;
    const QPRCQueue& queue = std::as_const(state.QPRC);
    if (texts.generation == queue.Generation())
        return texts;
    constexpr std::size_t kWidth = decltype(QPRCRecord::TEXTO)::kWidth;
    // Folding never lengthens a text, so kWidth bytes a row suffice; the unused tail is cut after
    // the loop.
    texts.bytes.resize(static_cast<std::size_t>(queue.Count()) * kWidth);
    // Row r occupies bytes ends[r - 1] up to ends[r]: lengths 3 and 5 give 0, 3, 8.
    texts.ends.assign(1, 0);
    texts.longest = 0;
    std::size_t end = 0;
    for (int position = 1; position <= queue.Count(); ++position) {
        const std::size_t length =
            FoldForSearch(queue[position].TEXTO, {texts.bytes.data() + end, kWidth});
        end += length;
        texts.ends.push_back(static_cast<std::uint32_t>(end));
        texts.longest = std::max(texts.longest, static_cast<std::uint32_t>(length));
    }
    texts.bytes.resize(end);
    texts.generation = queue.Generation();
    return texts;
}

} // namespace kevo
