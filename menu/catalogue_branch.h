// A branch of the menu catalogue written as data, and the one routine that appends a branch to
// the tree window's queue.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "menu/entry_queue.h"
#include "state/tree_app_state.h"

namespace kevo {

// One catalogue row: the entry as a builder writes it into the entry buffer before it adds the
// row, made once when the table is compiled. Texts are cut to their fields' widths without
// splitting a letter, and the key is upper-cased as it is stored.
struct CatalogueRow {
    constexpr CatalogueRow(std::int32_t level, std::string_view text, std::string_view key,
                           std::string_view process, std::string_view branch, AddKind add_kind)
        : add(add_kind) {
        entry.LEVEL = level;
        entry.TEXTO = text;
        entry.PROCEDIMIENTO = key;
        entry.PROCEDIMIENTO.UpperInPlace();
        entry.PROCESO = process;
        entry.MODULO = branch;
        trimmed = TrimmedView(entry);
    }
    // A copy would point into this row: the tables are walked where they lie.
    CatalogueRow(const CatalogueRow&) = delete;
    CatalogueRow& operator=(const CatalogueRow&) = delete;

    // Its colours, icon, flag and order are not the row's: the buffer keeps them from before.
    QPRCRecord entry;
    // The entry as the queue keeps it, its texts in entry: where they end is found once, when the
    // table is compiled, never while the menu is built.
    QPRCEntryView trimmed;
    AddKind add;
};

enum class BranchKind : std::uint8_t {
    Entries,  // every row is added, then every sub-builder is called
    Group,    // asks whether its group key is under control security before its group row
    SubGroup, // a group that keeps the control-security answer of its parent's key
};

using Builder = void (*)(TreeAppState& state);

struct CatalogueBranch {
    BranchKind kind = BranchKind::Entries;
    std::span<const CatalogueRow> rows;
    std::span<const Builder> sub_builders = {};
    // When not empty, the branch is built only if the access check grants this key.
    std::string_view access_key = {};
    // When not empty, the branch is left out while loc.ManejoDotacion holds this value.
    std::string_view left_out_for_supplies = {};
};

// Appends the branch's rows in order. A group row that is not appended ends the branch: none of
// the rows after it and none of the sub-builders are built.
void BuildBranch(TreeAppState& state, const CatalogueBranch& branch);

} // namespace kevo
