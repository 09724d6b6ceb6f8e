#include "runtime/held_rows.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace winrt::detail {

namespace {

std::atomic<std::uint64_t> last_generation{0};

template <class Row> std::size_t HashOf(const std::vector<Row>& rows) {
    std::size_t hash = rows.size();
    for (const Row& row : rows)
        hash = hash * 31 +
               (std::hash<std::string_view>{}(row.text) ^ static_cast<std::size_t>(row.position));
    return hash;
}

// The rows shown now, by their hash. An entry whose rows nobody holds any more is swept out when
// its hash is looked up again, and all of them whenever the table has doubled since the last
// sweep, so the table stays within twice the rows shown.
template <class Row> class HeldRows {
  public:
    static HeldRows& Instance() {
        // Never destroyed: rows are let go by snapshots that may outlive every static.
        static auto* const table = new HeldRows;
        return *table;
    }

    SharedRows<Row> Hold(std::vector<Row> rows) {
        const std::size_t hash = HashOf(rows);
        std::lock_guard lock(mutex_);
        auto [at, end] = held_.equal_range(hash);
        while (at != end) {
            std::shared_ptr<const std::vector<Row>> shown = at->second.rows.lock();
            if (!shown) {
                at = held_.erase(at);
                continue;
            }
            if (*shown == rows)
                return SharedRows<Row>(std::move(shown), at->second.generation);
            ++at;
        }
        if (held_.size() >= 2 * swept_size_)
            Sweep();
        const std::uint64_t generation = ++last_generation;
        auto held = std::make_shared<const std::vector<Row>>(std::move(rows));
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
        swept_size_ = std::max<std::size_t>(held_.size(), 8);
    }

    std::mutex mutex_;
    std::unordered_multimap<std::size_t, Entry> held_;
    std::size_t swept_size_ = 8;
};

} // namespace

SharedRows<TreeRow> HoldRows(std::vector<TreeRow> rows) {
    return HeldRows<TreeRow>::Instance().Hold(std::move(rows));
}

SharedRows<DropRow> HoldRows(std::vector<DropRow> rows) {
    return HeldRows<DropRow>::Instance().Hold(std::move(rows));
}

} // namespace winrt::detail
