// The walker of the catalogue tables: writes each row into the entry buffer, adds it and applies
// the group and link rules.
#include "menu/catalogue_branch.h"

#include <algorithm>

#include "menu/access_check.h"
#include "menu/entry_queue.h"
#include "platform/security.h"
#include "platform/shared_data.h"

namespace kevo {

namespace {

bool BranchOffered(const TreeAppState& state, const CatalogueBranch& branch) {
    if (!branch.left_out_for_supplies.empty() &&
        text::EqualIgnoringCase(state.loc.ManejoDotacion.View(), branch.left_out_for_supplies))
        return false;
    return branch.access_key.empty() || UserMayUse(branch.access_key);
}

// The group row's branch and key go into the buffer before the control-security question.
void AskGroupCheck(TreeAppState& state, const CatalogueRow& group_row) {
    state.Entry.MODULO = group_row.branch;
    state.Entry.PROCESO = group_row.process;
    state.loc.GroupCheck =
        ZEGLIB::LEERSPR(ZEG::APLICACION.Get(), text::TrimRight(group_row.process));
}

// Writes a catalogue text into a field: blanking the whole width at once and then copying is
// cheaper than padding the tail, and a catalogue text never lies inside the buffer it is copied to.
// Returns the number of bytes written.
template <std::size_t N> std::size_t WriteField(text::FixedText<N>& field, std::string_view value) {
    const std::string_view fitted = text::FitUtf8(value, N);
    field.Clear();
    std::copy_n(fitted.data(), fitted.size(), field.Bytes().data());
    return fitted.size();
}

void WriteRow(QPRCRecord& entry, const CatalogueRow& row) {
    entry.LEVEL = row.level;
    WriteField(entry.TEXTO, row.text);
    // Keys are stored upper-cased; only the key's own bytes need it, the padding is blank.
    const std::size_t key_size = WriteField(entry.PROCEDIMIENTO, row.key);
    text::UpperInPlace(entry.PROCEDIMIENTO.Bytes().first(key_size));
    WriteField(entry.PROCESO, row.process);
    WriteField(entry.MODULO, row.branch);
}

} // namespace

void BuildBranch(TreeAppState& state, const CatalogueBranch& branch) {
    if (!BranchOffered(state, branch))
        return;
    if (branch.kind == BranchKind::Group && !branch.rows.empty())
        AskGroupCheck(state, branch.rows.front());
    for (const CatalogueRow& row : branch.rows) {
        WriteRow(state.Entry, row);
        if (row.add == AddKind::Entry) {
            AddEntry(state);
            continue;
        }
        AddGroup(state);
        if (state.loc.GroupAdded == 0)
            return;
    }
    for (const Builder build : branch.sub_builders)
        build(state);
}

} // namespace kevo
