#include "environment/runtime/held_rows.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/window_runtime.h"

namespace winrt::detail {

namespace {

std::atomic<std::uint64_t> last_generation{0};

std::size_t Mixed(std::size_t hash, std::string_view text, int position) {
    return hash * 31 + (std::hash<std::string_view>{}(text) ^ static_cast<std::size_t>(position));
}

std::size_t HashOf(const std::vector<TreeRow>& rows) {
    std::size_t hash = rows.size();
    for (const TreeRow& row : rows)
        hash = Mixed(hash, row.text, row.position);
    return hash;
}

std::size_t HashOfTexts(const ListSource& source) {
    std::size_t hash = static_cast<std::size_t>(source.Count());
    for (int position = 1; position <= source.Count(); ++position)
        hash = Mixed(hash, source.Row(position).text, position);
    return hash;
}

// The texts are compared where they lie, so that rows already held are never copied again.
bool SameTexts(std::span<const DropRow> rows, const ListSource& source) {
    if (rows.size() != static_cast<std::size_t>(source.Count()))
        return false;
    for (int position = 1; position <= source.Count(); ++position)
        if (rows[static_cast<std::size_t>(position - 1)].text != source.Row(position).text)
            return false;
    return true;
}

// The rows shown now, by their hash. An entry whose rows nobody holds any more is swept out when
// its hash is looked up again, and all of them whenever the table has doubled since the last
// sweep, so the table stays within about twice the rows shown.
template <class Row> class HeldRows {
  public:
    static HeldRows& Instance() {
        // Never destroyed: rows are let go by snapshots that may outlive every static.
        static auto* const table = new HeldRows;
        return *table;
    }

    // Rows under this hash for which equal() holds, else the rows make() gives, newly held.
    template <class Equal, class Make>
    SharedRows<Row> Hold(std::size_t hash, const Equal& equal, const Make& make) {
        std::lock_guard lock(mutex_);
        auto [at, end] = held_.equal_range(hash);
        while (at != end) {
            std::shared_ptr<const std::vector<Row>> shown = at->second.rows.lock();
            if (!shown) {
                at = held_.erase(at);
                continue;
            }
            if (equal(*shown))
                return SharedRows<Row>(std::move(shown), at->second.generation);
            ++at;
        }
        if (held_.size() >= 2 * swept_size_)
            Sweep();
        const std::uint64_t generation = ++last_generation;
        auto held = std::make_shared<const std::vector<Row>>(make());
        held_.emplace(hash, Entry{held, generation});
        return SharedRows<Row>(std::move(held), generation);
    }

  private:
    struct Entry {
        std::weak_ptr<const std::vector<Row>> rows;
        std::uint64_t generation = 0;
    };

    void Sweep() {
        std::erase_if(held_, [](const auto& entry) { return entry.second.rows.expired(); });
        swept_size_ = std::max(held_.size(), kFirstSweep);
    }

    static constexpr std::size_t kFirstSweep = 8;
    std::mutex mutex_;
    std::unordered_multimap<std::size_t, Entry> held_;
    std::size_t swept_size_ = kFirstSweep;
};

} // namespace

SharedRows<TreeRow> HoldRows(std::vector<TreeRow> rows) {
    return HeldRows<TreeRow>::Instance().Hold(
        HashOf(rows), [&](const std::vector<TreeRow>& shown) { return shown == rows; },
        [&] { return std::move(rows); });
}

SharedRows<DropRow> HoldChoices(const SharedRows<DropRow>& shown, const ListSource& source) {
    if (SameTexts({shown.begin(), shown.size()}, source))
        return shown;
    return HeldRows<DropRow>::Instance().Hold(
        HashOfTexts(source),
        [&](const std::vector<DropRow>& held) { return SameTexts(held, source); },
        [&] {
            std::vector<DropRow> rows;
            rows.reserve(static_cast<std::size_t>(source.Count()));
            for (int position = 1; position <= source.Count(); ++position)
                rows.push_back({position, std::string(source.Row(position).text)});
            return rows;
        });
}

} // namespace winrt::detail
