// A record that keeps only its newest entries, so that a process running for long does not grow
// with every thread, call or program it ever saw.
#pragma once

#include <cstddef>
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

} // namespace kept
