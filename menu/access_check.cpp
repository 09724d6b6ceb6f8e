// The access check and the process-control question asked with the user and the whole
// application code, as the globals hold them.
#include "menu/access_check.h"

#include "platform/security.h"
#include "platform/shared_data.h"

namespace kevo {

bool UserMayUse(const TreeAppState& state, std::string_view procedure) {
    if (state.build_checks)
        return state.build_checks->MayUse(procedure);
    return ZEGLIB::O_VERIFI(ZEG::USUARIO.Get(), ZEG::APLICACION.Get(), procedure) != 0;
}

std::string ProcessControlOf(const TreeAppState& state, std::string_view process) {
    if (state.build_checks)
        return state.build_checks->ProcessControl(process);
    return ZEGLIB::LEERSPR(ZEG::APLICACION.Get(), process);
}

BuildChecksScope::BuildChecksScope(TreeAppState& state) : state_(state) {
    state_.build_checks = ZEGLIB::AccessChecksFor(ZEG::USUARIO.Get(), ZEG::APLICACION.Get());
}

BuildChecksScope::~BuildChecksScope() {
    state_.build_checks.reset();
}

} // namespace kevo
