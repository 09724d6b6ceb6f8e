// The platform's in-memory queue: ordered records with add, get by position, put, count and free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Positions count from 1. Get and Put on a position outside the queue do nothing and say so.
template <class Record> class Queue {
  public:
    // Appends a copy of the record and gives the copy where it lies, for fields to be set in place.
    Record& Add(const Record& r) {
        ++generation_;
        return records_.emplace_back(r);
    }
    int Count() const { return static_cast<int>(records_.size()); }
    void Free() {
        records_.clear();
        ++generation_;
    }

    // Copies the record at a position into the buffer; false (buffer untouched) outside the queue.
    bool Get(int position, Record& buffer) const {
        if (position < 1 || position > Count())
            return false;
        buffer = records_[static_cast<std::size_t>(position - 1)];
        return true;
    }
    // Writes the buffer back at a position; false outside the queue.
    bool Put(int position, const Record& buffer) {
        if (position < 1 || position > Count())
            return false;
        records_[static_cast<std::size_t>(position - 1)] = buffer;
        ++generation_;
        return true;
    }

    // The first position whose record satisfies the predicate, or 0.
    template <class Predicate> int Find(Predicate matches) const {
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (matches(records_[i]))
                return static_cast<int>(i + 1);
        return 0;
    }

    const Record& operator[](int position) const {
        return records_[static_cast<std::size_t>(position - 1)];
    }
    // Access for writing counts as a change when it is taken.
    Record& operator[](int position) {
        ++generation_;
        return records_[static_cast<std::size_t>(position - 1)];
    }

    const std::vector<Record>& Records() const { return records_; }
    void Reserve(std::size_t n) { records_.reserve(n); }

    // Grows with every change of the records: a reader that sees the same number twice saw the
    // same records both times.
    std::uint64_t Generation() const { return generation_; }

  private:
    std::vector<Record> records_;
    std::uint64_t generation_ = 1;
};

} // namespace platform
