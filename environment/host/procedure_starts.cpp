// Names procedures by the symbol they are exported under.
#include "environment/host/procedure_starts.h"

#include <dlfcn.h>

namespace host {
namespace {

std::string ExportedName(const void* procedure) {
    Dl_info info{};
    // dladdr can succeed for an address inside a loaded library and still leave dli_sname null
    // when no symbol matches, so both are checked.
    if (procedure != nullptr && dladdr(procedure, &info) != 0 && info.dli_sname != nullptr)
        return info.dli_sname;
    return "(a procedure without an exported name)";
}

} // namespace

// The plain procedure wins when it is set, otherwise text_procedure is named. If both are null,
// ExportedName still returns its fallback text.
std::string ProcedureKey(const winrt::control::ThreadStart& start) {
    return start.procedure ? ExportedName(reinterpret_cast<const void*>(start.procedure))
                           : ExportedName(reinterpret_cast<const void*>(start.text_procedure));
}

common::Message CannotStart(const winrt::control::ThreadStart& start) {
    return common::Text("cannot start procedure %s: its thread could not be started",
                        ProcedureKey(start));
}

} // namespace host
