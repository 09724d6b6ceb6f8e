// The walker of the catalogue tables: adds each row as the entry buffer would hold it and applies
// the group and link rules.
#include "menu/catalogue_branch.h"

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
    return branch.access_key.empty() || UserMayUse(state, branch.access_key);
}

// The group's key is asked about before its row is written.
void AskGroupCheck(TreeAppState& state, const CatalogueRows& rows) {
    const QPRCEntryView group_row = UnpackedView({}, rows.TextsOf(rows.Rows().front()));
    state.loc.GroupCheck = ZEGLIB::LEERSPR(ZEG::APLICACION.Get(), group_row.PROCESO);
}

// The entry buffer as writing a row of this level and these texts into it leaves it: the fields
// no row writes keep what the buffer holds.
void WriteIntoBuffer(QPRCRecord& buffer, std::int32_t level, const QPRCEntryView& row) {
    buffer.TEXTO = row.TEXTO;
    buffer.LEVEL = level;
    buffer.PROCEDIMIENTO = row.PROCEDIMIENTO;
    buffer.PROCESO = row.PROCESO;
    buffer.MODULO = row.MODULO;
}

// Adds the rows in order, as AddEntry or AddGroup of each row written into the entry buffer in
// turn, until a group row is not appended; false when one was not. Each row is copied once,
// straight into the queue, and the buffer ends up holding the last row written.
bool AddRows(TreeAppState& state, const CatalogueRows& rows) {
    const std::span<const CompiledRow> all = rows.Rows();
    if (all.empty())
        return true;
    const QPRCShortFields kept = ShortFieldsOf(state.Entry);
    bool appended = true;
    std::size_t written = 0;
    while (written < all.size()) {
        const CompiledRow& row = all[written++];
        appended = AddRow(state, kept, row.level, rows.TextsOf(row), row.add) != 0;
        if (!appended && row.add == AddKind::Group)
            break;
    }
    // The texts of the last row as it was appended (a group shown disabled loses its key), else
    // as written.
    const CompiledRow& last = all[written - 1];
    WriteIntoBuffer(state.Entry, last.level,
                    appended ? state.QPRC[state.QPRC.Count()]
                             : UnpackedView({}, rows.TextsOf(last)));
    return appended || last.add == AddKind::Entry;
}

} // namespace

void BuildBranch(TreeAppState& state, const CatalogueBranch& branch) {
    if (!BranchOffered(state, branch))
        return;
    if (branch.kind == BranchKind::Group && !branch.rows.Rows().empty())
        AskGroupCheck(state, branch.rows);
    if (!AddRows(state, branch.rows))
        return;
    for (const Builder build : branch.sub_builders)
        build(state);
}

} // namespace kevo
