// The menu entry queue: QPRC records kept compact, read and written through the queue's interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/menu_entry.h"

// The fields an entry keeps at their full size in the queue, where they can be written in place.
struct QPRCShortFields {
    std::int32_t NORMALFG = 0;
    std::int32_t NORMALBG = 0;
    std::int32_t SELECTEDFG = 0;
    std::int32_t SELECTEDBG = 0;
    std::int32_t ICONO = 0;
    std::int32_t LEVEL = 0; // depth; negative when the node is collapsed
    std::uint8_t BOTON = 0;
    text::FixedText<3> ORDEN;
};

// An entry as it lies in the queue: its texts without their trailing blanks, which carry no
// meaning. The texts point into the queue and hold until it next stores or frees a text.
struct QPRCEntryView : QPRCShortFields {
    std::string_view TEXTO;
    std::string_view PROCEDIMIENTO;
    std::string_view PROCESO;
    std::string_view MODULO;
};

constexpr QPRCShortFields ShortFieldsOf(const QPRCRecord& r) {
    return {r.NORMALFG, r.NORMALBG, r.SELECTEDFG, r.SELECTEDBG, r.ICONO, r.LEVEL, r.BOTON, r.ORDEN};
}

// The record's fields, its texts without their trailing blanks; they point into the record.
constexpr QPRCEntryView TrimmedView(const QPRCRecord& r) {
    QPRCEntryView view;
    static_cast<QPRCShortFields&>(view) = ShortFieldsOf(r);
    view.TEXTO = r.TEXTO.Trimmed();
    view.PROCEDIMIENTO = r.PROCEDIMIENTO.Trimmed();
    view.PROCESO = r.PROCESO.Trimmed();
    view.MODULO = r.MODULO.Trimmed();
    return view;
}

// An entry's four texts side by side as the queue stores them: TEXTO, PROCEDIMIENTO, PROCESO and
// MODULO, each fitted to its field and without its trailing blanks, so that they go into the queue
// with one copy. Tables of such texts are made when they are compiled (PackTexts).
struct QPRCPackedTexts {
    static constexpr std::size_t kTexts = 4;
    static constexpr std::array<std::size_t, kTexts> kWidths = {
        decltype(QPRCRecord::TEXTO)::kWidth, decltype(QPRCRecord::PROCEDIMIENTO)::kWidth,
        decltype(QPRCRecord::PROCESO)::kWidth, decltype(QPRCRecord::MODULO)::kWidth};
    static_assert(decltype(QPRCRecord::PROCEDIMIENTO)::kWidth <= UINT8_MAX,
                  "the widest text's length fits in a byte");

    const char* at = nullptr;
    std::array<std::uint8_t, kTexts> lengths{};

    constexpr std::size_t Size() const {
        return std::size_t{lengths[0]} + lengths[1] + lengths[2] + lengths[3];
    }
    constexpr std::string_view Key() const { return {at + lengths[0], lengths[1]}; }
    constexpr std::string_view Process() const {
        return {at + lengths[0] + lengths[1], lengths[2]};
    }
    // Whether each text fits its field, as the queue keeps them. Written out: the loop was kept
    // as a loop over the widths in memory, at every append.
    constexpr bool Fit() const {
        return lengths[0] <= kWidths[0] && lengths[1] <= kWidths[1] && lengths[2] <= kWidths[2] &&
               lengths[3] <= kWidths[3];
    }
};

// The record's four texts trimmed, in the order the queue packs them.
constexpr std::array<std::string_view, QPRCPackedTexts::kTexts> TrimmedTexts(const QPRCRecord& r) {
    return {r.TEXTO.Trimmed(), r.PROCEDIMIENTO.Trimmed(), r.PROCESO.Trimmed(), r.MODULO.Trimmed()};
}

// Writes the record's texts, packed, at out, which has room for their trimmed sizes; their lengths.
constexpr std::array<std::uint8_t, QPRCPackedTexts::kTexts> PackTexts(const QPRCRecord& r,
                                                                      char* out) {
    std::array<std::uint8_t, QPRCPackedTexts::kTexts> lengths{};
    const auto texts = TrimmedTexts(r);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const char c : texts[i])
            *out++ = c;
        lengths[i] = static_cast<std::uint8_t>(texts[i].size());
    }
    return lengths;
}

// The entry of these fields and packed texts; its texts point where the packed texts lie.
constexpr QPRCEntryView UnpackedView(const QPRCShortFields& fields, const QPRCPackedTexts& packed) {
    QPRCEntryView view;
    static_cast<QPRCShortFields&>(view) = fields;
    const char* at = packed.at;
    const auto next = [&](std::size_t i) {
        const std::string_view text(at, packed.lengths[i]);
        at += text.size();
        return text;
    };
    view.TEXTO = next(0);
    view.PROCEDIMIENTO = next(1);
    view.PROCESO = next(2);
    view.MODULO = next(3);
    return view;
}

// Positions count from 1. Get and Put on a position outside the queue do nothing and say so. A
// record goes in and comes out at its fields' full widths, blank-padded; inside, each entry keeps
// its short fields and the length of each text, and the texts lie trimmed, side by side, in one
// store for the whole queue: a menu takes about a fifth of the bytes of its full-width records.
class QPRCQueue {
  public:
    // Appends the entry; its position. A text longer than its field is cut as the field cuts it,
    // never splitting a UTF-8 sequence.
    int Add(const QPRCEntryView& entry) {
        // Built where it lies: a copy through the stack cost more than the rest of the append.
        Entry& added = entries_.emplace_back();
        added.fields = entry;
        StoreTexts(added, entry);
        ++generation_;
        return Count();
    }
    int Add(const QPRCRecord& record) { return Add(TrimmedView(record)); }
    // Appends an entry of these fields for each row, with the row's level and packed texts, the
    // texts of each row following those of the row before from at, with one copy of all of them;
    // the position of the last entry. A row has the lengths of its texts (as
    // QPRCPackedTexts::lengths) and a level. Texts that do not fit their fields are cut as Add of
    // a view cuts them.
    template <class PackedRow>
    int AddRun(const QPRCShortFields& fields, const char* at, std::span<const PackedRow> rows) {
        std::size_t start = texts_.size();
        std::size_t bytes = 0; // of the texts from at that are not yet copied
        for (const PackedRow& row : rows) {
            const QPRCPackedTexts texts{at + bytes, row.lengths};
            if (!texts.Fit()) [[unlikely]] {
                texts_.append(at, bytes);
                QPRCEntryView cut = UnpackedView(fields, texts);
                cut.LEVEL = row.level;
                Add(cut);
                at = texts.at + texts.Size();
                start = texts_.size();
                bytes = 0;
                continue;
            }
            // The level goes into the entry once it lies in the queue: copying the fields with a
            // level just written into them made every row wait for that write.
            Entry& added = entries_.emplace_back(fields, static_cast<std::uint32_t>(start + bytes),
                                                 texts.lengths);
            added.fields.LEVEL = row.level;
            bytes += texts.Size();
        }
        texts_.append(at, bytes);
        ++generation_;
        return Count();
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    // Whether the position names an entry of the queue.
    bool Inside(int position) const { return position >= 1 && position <= Count(); }
    void Free() {
        entries_.clear();
        texts_.clear();
        unused_ = 0;
        ++generation_;
    }

    // Copies the entry at a position into the buffer; false (buffer untouched) outside the queue.
    bool Get(int position, QPRCRecord& buffer) const {
        if (!Inside(position))
            return false;
        const QPRCEntryView entry = (*this)[position];
        buffer.TEXTO = entry.TEXTO;
        buffer.NORMALFG = entry.NORMALFG;
        buffer.NORMALBG = entry.NORMALBG;
        buffer.SELECTEDFG = entry.SELECTEDFG;
        buffer.SELECTEDBG = entry.SELECTEDBG;
        buffer.ICONO = entry.ICONO;
        buffer.LEVEL = entry.LEVEL;
        buffer.BOTON = entry.BOTON;
        buffer.ORDEN = entry.ORDEN;
        buffer.PROCEDIMIENTO = entry.PROCEDIMIENTO;
        buffer.PROCESO = entry.PROCESO;
        buffer.MODULO = entry.MODULO;
        return true;
    }
    // Writes the buffer back at a position; false outside the queue.
    bool Put(int position, const QPRCRecord& buffer) {
        if (!Inside(position))
            return false;
        Entry& entry = entries_[Index(position)];
        const QPRCEntryView written = TrimmedView(buffer);
        entry.fields = written;
        unused_ += entry.Size();
        StoreTexts(entry, written);
        ++generation_;
        if (unused_ > texts_.size() / 2)
            Repack();
        return true;
    }

    // The first position whose entry satisfies the predicate, which is given a QPRCEntryView; or 0.
    template <class Predicate> int Find(Predicate matches) const {
        for (int position = 1; position <= Count(); ++position)
            if (matches((*this)[position]))
                return position;
        return 0;
    }

    // The entry at a position inside the queue.
    QPRCEntryView operator[](int position) const {
        const Entry& entry = entries_[Index(position)];
        return UnpackedView(entry.fields, {texts_.data() + entry.texts, entry.lengths});
    }

    // The short fields of an entry inside the queue. Access for writing counts as a change when it
    // is taken.
    const QPRCShortFields& ShortFields(int position) const {
        return entries_[Index(position)].fields;
    }
    QPRCShortFields& ShortFields(int position) {
        ++generation_;
        return entries_[Index(position)].fields;
    }

    void Reserve(std::size_t entries) { entries_.reserve(entries); }
    // The bytes the entries and their texts take, spare capacity left out.
    std::size_t Bytes() const { return entries_.size() * sizeof(Entry) + texts_.size(); }

    // Grows with every change of the entries: a reader that sees the same number twice saw the
    // same entries both times.
    std::uint64_t Generation() const { return generation_; }

  private:
    static constexpr std::size_t kTexts = QPRCPackedTexts::kTexts;

    struct Entry {
        Entry() = default;
        Entry(const QPRCShortFields& kept, std::uint32_t at, std::array<std::uint8_t, kTexts> sizes)
            : fields(kept), texts(at), lengths(sizes) {}

        QPRCShortFields fields;
        std::uint32_t texts = 0; // where TEXTO starts in the store; the other three follow it
        std::array<std::uint8_t, kTexts> lengths{};

        std::size_t Size() const { return QPRCPackedTexts{.lengths = lengths}.Size(); }
    };

    // Appends the entry's texts, fitted to their fields and trimmed, to the store and points the
    // entry at them. Each is trimmed once copied: the bytes it ends with are then at hand, where
    // in the caller's record they are often not yet.
    void StoreTexts(Entry& entry, const QPRCEntryView& view) {
        const std::string_view texts[] = {view.TEXTO, view.PROCEDIMIENTO, view.PROCESO,
                                          view.MODULO};
        entry.texts = static_cast<std::uint32_t>(texts_.size());
        for (std::size_t i = 0; i < kTexts; ++i) {
            const std::size_t start = texts_.size();
            texts_.append(text::FitUtf8(texts[i], QPRCPackedTexts::kWidths[i]));
            const std::size_t length =
                text::TrimRight(std::string_view(texts_).substr(start)).size();
            texts_.resize(start + length);
            entry.lengths[i] = static_cast<std::uint8_t>(length);
        }
    }

    // Rewrites the store with only the texts the entries point to, in queue order.
    void Repack() {
        std::string packed;
        packed.reserve(texts_.size() - unused_);
        for (Entry& entry : entries_) {
            const std::size_t from = entry.texts;
            entry.texts = static_cast<std::uint32_t>(packed.size());
            packed.append(texts_, from, entry.Size());
        }
        texts_ = std::move(packed);
        unused_ = 0;
    }

    static std::size_t Index(int position) { return static_cast<std::size_t>(position - 1); }

    std::vector<Entry> entries_;
    std::string texts_;
    std::size_t unused_ = 0; // bytes of the store that no entry points to any more
    std::uint64_t generation_ = 1;
};
