// A branch of the menu catalogue written as data, and the one routine that appends a branch to
// the tree window's queue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "menu/entry_queue.h"
#include "state/tree_app_state.h"

namespace kevo {

// One catalogue row as a table is written: its depth, its texts and how it is added.
struct CatalogueRow {
    std::int32_t level = 0;
    std::string_view text;
    std::string_view key;
    std::string_view process;
    std::string_view branch;
    AddKind add = AddKind::Entry;
};

// The row as a builder writes it into the entry buffer: its texts cut to their fields' widths
// without splitting a letter, the key upper-cased as it is stored.
constexpr QPRCRecord EntryOf(const CatalogueRow& row) {
    QPRCRecord entry;
    entry.LEVEL = row.level;
    entry.TEXTO = row.text;
    entry.PROCEDIMIENTO = row.key;
    entry.PROCEDIMIENTO.UpperInPlace();
    entry.PROCESO = row.process;
    entry.MODULO = row.branch;
    return entry;
}

// A row as the build reads it: its texts packed as the queue keeps them (QPRCPackedTexts), at an
// offset of its table's texts. Its colours, icon, flag and order are not the row's: the entry
// buffer keeps them from before.
struct CompiledRow {
    std::uint32_t texts = 0;
    std::array<std::uint8_t, QPRCPackedTexts::kTexts> lengths{};
    std::int32_t level = 0;
    AddKind add = AddKind::Entry;
};

// The bytes the rows' texts take once packed.
consteval std::size_t PackedBytes(std::span<const CatalogueRow> rows) {
    std::size_t bytes = 0;
    for (const CatalogueRow& row : rows)
        for (const std::string_view text : TrimmedTexts(EntryOf(row)))
            bytes += text.size();
    return bytes;
}

// Compiles the rows, one compiled row each, their texts packed side by side in texts, which has
// room for PackedBytes(rows).
consteval void CompileRows(std::span<const CatalogueRow> rows, CompiledRow* compiled, char* texts) {
    std::uint32_t offset = 0;
    for (const CatalogueRow& row : rows) {
        CompiledRow& out = *compiled++;
        out.texts = offset;
        out.lengths = PackTexts(EntryOf(row), texts + offset);
        out.level = row.level;
        out.add = row.add;
        offset += static_cast<std::uint32_t>(QPRCPackedTexts{.lengths = out.lengths}.Size());
    }
}

// A table of rows with its texts, compiled with the program: the build reads it as one block.
template <std::size_t Rows, std::size_t Bytes> struct CompiledTable {
    std::array<CompiledRow, Rows> rows{};
    std::array<char, Bytes> texts{};
};

// The table of the written rows, compiled with the program.
template <const auto& Written> consteval auto CompileTable() {
    CompiledTable<std::size(Written), PackedBytes(Written)> table;
    CompileRows(Written, table.rows.data(), table.texts.data());
    return table;
}

// The rows of a branch as the build walks them: compiled rows and the texts they point into.
class CatalogueRows {
  public:
    CatalogueRows() = default;
    template <std::size_t Rows, std::size_t Bytes>
    constexpr CatalogueRows(const CompiledTable<Rows, Bytes>& table) // NOLINT: tables convert
        : rows_(table.rows), texts_(table.texts.data()) {}

    std::span<const CompiledRow> Rows() const { return rows_; }
    QPRCPackedTexts TextsOf(const CompiledRow& row) const {
        return {texts_ + row.texts, row.lengths};
    }

  private:
    std::span<const CompiledRow> rows_;
    const char* texts_ = nullptr;
};

enum class BranchKind : std::uint8_t {
    Entries,  // every row is added, then every sub-builder is called
    Group,    // asks whether its group key is under control security before its group row
    SubGroup, // a group that keeps the control-security answer of its parent's key
};

using Builder = void (*)(TreeAppState& state);

struct CatalogueBranch {
    BranchKind kind = BranchKind::Entries;
    CatalogueRows rows;
    std::span<const Builder> sub_builders = {};
    // When not empty, the branch is built only if the access check grants this key.
    std::string_view access_key = {};
    // When not empty, the branch is left out while loc.ManejoDotacion holds this value.
    std::string_view left_out_for_supplies = {};
};

// Appends the branch's rows in order. A group row that is not appended ends the branch: none of
// the rows after it and none of the sub-builders are built. The entry buffer ends up holding the
// last row written; while a build is under way, once BufferTheLastRow is called.
void BuildBranch(TreeAppState& state, const CatalogueBranch& branch);
// Writes the row the build's branches wrote last into the entry buffer, as they would have left
// it; nothing when none was written or no build is under way.
void BufferTheLastRow(TreeAppState& state);

} // namespace kevo
