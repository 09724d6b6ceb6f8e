#include "window/caller_procedure.h"

#include "menu/entry_queue.h"
#include "window/window_definition.h"

namespace kevo {

void OpenAtCallerProcedure(TreeAppState& state) {
    // Keys are stored upper-cased, so the caller's key is too.
    state.Entry.PROCEDIMIENTO = text::Upper(state.loc.CallerProcess.Trimmed());
    const int row = state.QPRC.Find([&](const QPRCEntryView& entry) {
        return entry.PROCEDIMIENTO == state.Entry.PROCEDIMIENTO;
    });
    if (row == 0)
        return;
    ExpandAll(state);
    state.QPRC.Get(row, state.Entry);
    winrt::SelectRow(*state.window, kList1, row);
    winrt::Focus(*state.window, kList1);
}

} // namespace kevo
