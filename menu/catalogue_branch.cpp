// The walker of the catalogue tables: adds each row as the entry buffer would hold it and applies
// the group and link rules.
#include "menu/catalogue_branch.h"

#include "menu/access_check.h"
#include "menu/entry_queue.h"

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
    state.loc.GroupCheck = ProcessControlOf(state, group_row.PROCESO);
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

// The texts of the row as it was appended (a group shown disabled loses its key), else as
// written, into the buffer.
void WriteRowIntoBuffer(TreeAppState& state, const WrittenRow& row) {
    WriteIntoBuffer(state.Entry, row.level,
                    row.appended ? state.QPRC[state.QPRC.Count()] : UnpackedView({}, row.texts));
}

// The buffer ends up holding the row written last. Under a build it is written once, when the
// branches are done (BufferTheLastRow): nothing reads the buffer's texts in between.
void LeaveInBuffer(TreeAppState& state, const WrittenRow& row) {
    if (state.build)
        state.build->last_row = row;
    else
        WriteRowIntoBuffer(state, row);
}

// Adds the rows in order, as AddEntry or AddGroup of each row written into the entry buffer in
// turn, until a group row is not appended; false when one was not. The rows shown as written are
// appended in runs, one copy of their texts a run, and the buffer ends up holding the last row
// written.
bool AddRows(TreeAppState& state, const CatalogueRows& rows) {
    const std::span<const CompiledRow> all = rows.Rows();
    if (all.empty())
        return true;
    const QPRCShortFields kept = ShortFieldsOf(state.Entry);
    std::size_t run = 0; // the first row of the run not yet appended
    const auto append_run = [&](std::size_t end) {
        if (end > run)
            state.QPRC.AddRun(kept, rows.TextsOf(all[run]).at, all.subspan(run, end - run));
    };
    RowShown shown = RowShown::AsWritten;
    std::size_t written = 0;
    while (written < all.size()) {
        const CompiledRow& row = all[written++];
        const QPRCPackedTexts texts = rows.TextsOf(row);
        shown = ShownAs(state, texts.Key(), texts.Process(), row.add);
        if (shown == RowShown::AsWritten)
            continue;
        append_run(written - 1);
        run = written;
        if (shown == RowShown::WithoutKey) {
            QPRCEntryView entry = UnpackedView(kept, texts);
            entry.LEVEL = row.level;
            entry.PROCEDIMIENTO = {};
            state.QPRC.Add(entry);
        } else if (row.add == AddKind::Group) {
            break;
        }
    }
    append_run(written);
    const CompiledRow& last = all[written - 1];
    const bool appended = shown != RowShown::Hidden;
    LeaveInBuffer(state, {last.level, rows.TextsOf(last), appended});
    return appended || last.add == AddKind::Entry;
}

} // namespace

void BufferTheLastRow(TreeAppState& state) {
    if (state.build && state.build->last_row)
        WriteRowIntoBuffer(state, *state.build->last_row);
}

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
