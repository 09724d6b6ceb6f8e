// A record that keeps only its newest entries, so that a process running for long does not grow
// with every thread, call or program it ever saw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace kept {

// Entries a record keeps: far more than any test or session looks back on.
inline constexpr std::size_t kKeptEntries = 1024;

// Appends an entry, first dropping the oldest half when the record is full, so that appending
// stays cheap on average.
template <class Entry> void Append(std::vector<Entry>& record, Entry entry) {
    if (record.size() >= kKeptEntries)
        record.erase(record.begin(),
                     record.begin() + static_cast<std::ptrdiff_t>(kKeptEntries / 2));
    record.push_back(std::move(entry));
}

// The entries of a kept record that came after the first `seen` of the `recorded` ever appended,
// as far as the record still keeps them; seen then counts them all. A reader that keeps its own
// count this way never loses its place when the record drops its oldest half.
template <class Entry>
std::vector<Entry> After(const std::vector<Entry>& record, std::uint64_t recorded,
                         std::uint64_t& seen) {
    const std::uint64_t first_kept = recorded - record.size();
    const std::uint64_t skip = seen > first_kept ? seen - first_kept : 0;
    seen = recorded;
    if (skip >= record.size())
        return {};
    return {record.begin() + static_cast<std::ptrdiff_t>(skip), record.end()};
}

// A kept record that also tells one observer of each entry, on the thread that records it.
template <class Entry> class ObservedRecord {
  public:
    using Observer = std::function<void(const Entry&)>;

    // Keeps the entry, then tells the observer, if one is installed.
    void Record(const Entry& entry) {
        {
            std::lock_guard lock(entries_mutex_);
            Append(entries_, entry);
            ++recorded_;
        }
        std::lock_guard lock(observer_mutex_);
        if (observer_)
            observer_(entry);
    }

    // Oldest first: at least the newest kKeptEntries / 2.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(entries_mutex_);
        return entries_;
    }

    // How many entries were ever recorded.
    std::uint64_t Recorded() const {
        std::lock_guard lock(entries_mutex_);
        return recorded_;
    }

    // The entries recorded after the first `seen` (see After); seen then counts them all.
    std::vector<Entry> EntriesAfter(std::uint64_t& seen) const {
        std::lock_guard lock(entries_mutex_);
        return After(entries_, recorded_, seen);
    }

    // Waits for a call into the previous observer to return; an empty one tells nobody.
    void Observe(Observer observer) {
        std::lock_guard lock(observer_mutex_);
        observer_ = std::move(observer);
    }

  private:
    mutable std::mutex entries_mutex_;
    std::vector<Entry> entries_;
    std::uint64_t recorded_ = 0;
    std::mutex observer_mutex_; // held while the observer runs, so replacing it waits
    Observer observer_;
};

} // namespace kept
