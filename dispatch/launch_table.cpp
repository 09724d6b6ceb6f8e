// Walking a launch table: one key test over the rows, one launch per form.
#include "dispatch/launch_table.h"

#include <string>

#include "dispatch/key_test.h"
#include "dispatch/run_executable.h"
#include "dispatch/start_procedure.h"
#include "platform/shared_data.h"
#include "platform/siblings.h"
#include "state/tree_app_constants.h"

namespace kevo {
namespace {

// Carries out at most one launch per call: the entry writes come first, then the rows are tried in
// order against the trimmed key of the entry buffer, and the first match makes its own writes
// before it launches. Values reach the launched procedure through the GLO globals rather than
// through arguments, so the writes have to come before the launch.
void Write(const GlobalWrite& write) {
    switch (write.global) {
    case HandOverGlobal::MODULO:
        GLO::MODULO.Set(write.value);
        return;
    case HandOverGlobal::E_D:
        GLO::E_D.Set(write.value);
        return;
    case HandOverGlobal::DCMTPDOCTO:
        GLO::DCMTPDOCTO.Set(write.value);
        return;
    case HandOverGlobal::BOTON:
        // Only the first character of value is stored, and front() on an empty view would be
        // undefined, so an empty value writes nothing. For example, {BOTON, "S", 59} puts S at
        // position 59.
        if (!write.value.empty())
            GLO::BOTON.SetAt(write.position, write.value.front());
        return;
    }
}

void Launch(TreeAppState& state, const LaunchRow& row) {
    switch (row.form) {
    case LaunchForm::Thread:
        StartProcedure(state, row.procedure);
        return;
    case LaunchForm::ThreadWithCaller:
        StartProcedure(state, row.text_procedure, kProcedureName);
        return;
    case LaunchForm::Executable:
        RunExecutable(state, row.executable);
        return;
    case LaunchForm::HelpGenerator: {
        // The help generator is told the calling procedure and the system's title.
        const std::string caller(kProcedureName);
        const std::string title(kWindowTitle);
        // This is a direct call, not a thread start, so both strings outlive it and loc.Thread
        // keeps its earlier value.
        siblings::SOPOR_GENAYUDA(caller.c_str(), title.c_str(), state.QPRC);
        return;
    }
    }
}

} // namespace

void WriteGlobals(std::span<const GlobalWrite> writes) {
    for (const GlobalWrite& write : writes)
        Write(write);
}

void LaunchFirstMatch(TreeAppState& state, std::span<const LaunchRow> rows) {
    const std::string_view entry_key = state.Entry.PROCEDIMIENTO.Trimmed();
    for (const LaunchRow& row : rows) {
        if (KeyMatches(entry_key, row.key)) {
            WriteGlobals(row.before);
            Launch(state, row);
            // Row order matters: of two rows matching the same key, the later one is never
            // reached.
            return;
        }
    }
}

void RunLaunchTable(TreeAppState& state, const LaunchTable& table) {
    WriteGlobals(table.at_entry);
    LaunchFirstMatch(state, table.rows);
}

} // namespace kevo
