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
void AskGroupCheck(TreeAppState& state, const CatalogueRow& group_row) {
    state.loc.GroupCheck =
        ZEGLIB::LEERSPR(ZEG::APLICACION.Get(), group_row.entry.PROCESO.Trimmed());
}

// The row written into the entry buffer, or appended to the queue: the fields no builder writes
// keep what the buffer holds.
template <class Entry> void KeepBufferFields(Entry& entry, const QPRCRecord& buffer) {
    entry.NORMALFG = buffer.NORMALFG;
    entry.NORMALBG = buffer.NORMALBG;
    entry.SELECTEDFG = buffer.SELECTEDFG;
    entry.SELECTEDBG = buffer.SELECTEDBG;
    entry.ICONO = buffer.ICONO;
    entry.BOTON = buffer.BOTON;
    entry.ORDEN = buffer.ORDEN;
}

// AddEntry or AddGroup of the row as if it had been written into the entry buffer, but the row is
// copied once, straight into the queue, and the buffer is left as it was. Whether it was appended.
bool AddCatalogueRow(TreeAppState& state, const CatalogueRow& row) {
    const int added = AddRow(state, row.trimmed, row.add);
    if (added != 0)
        KeepBufferFields(state.QPRC.ShortFields(added), state.Entry);
    return added != 0;
}

// Adds the rows in order until a group row is not appended; false when one was not. The entry
// buffer ends up holding the last row written, as when each row is written into it in turn.
bool AddRows(TreeAppState& state, std::span<const CatalogueRow> rows) {
    bool appended = true;
    std::size_t written = 0;
    while (written < rows.size()) {
        const CatalogueRow& row = rows[written++];
        appended = AddCatalogueRow(state, row);
        if (!appended && row.add == AddKind::Group)
            break;
    }
    if (written == 0)
        return true;
    if (appended) {
        state.QPRC.Get(state.QPRC.Count(), state.Entry);
        return true;
    }
    const CatalogueRow& last = rows[written - 1];
    QPRCRecord refused = last.entry;
    KeepBufferFields(refused, state.Entry);
    state.Entry = refused;
    return last.add == AddKind::Entry;
}

} // namespace

void BuildBranch(TreeAppState& state, const CatalogueBranch& branch) {
    if (!BranchOffered(state, branch))
        return;
    if (branch.kind == BranchKind::Group && !branch.rows.empty())
        AskGroupCheck(state, branch.rows.front());
    if (!AddRows(state, branch.rows))
        return;
    for (const Builder build : branch.sub_builders)
        build(state);
}

} // namespace kevo
