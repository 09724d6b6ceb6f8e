// The access check and the process-control question asked with the user and the whole
// application code, as the globals hold them.
#include "menu/access_check.h"

#include "platform/security.h"
#include "platform/shared_data.h"

namespace kevo {

bool UserMayUse(const TreeAppState& state, std::string_view procedure) {
    if (state.build)
        return state.build->checks->MayUse(procedure);
    return ZEGLIB::O_VERIFI(ZEG::USUARIO.Get(), ZEG::APLICACION.Get(), procedure) != 0;
}

std::string ProcessControlOf(const TreeAppState& state, std::string_view process) {
    if (state.build)
        return state.build->checks->ProcessControl(process);
    return ZEGLIB::LEERSPR(ZEG::APLICACION.Get(), process);
}

BuildScope::BuildScope(TreeAppState& state) : state_(state) {
    state_.build.emplace(MenuBuildUnderWay{
        ZEGLIB::AccessChecksFor(ZEG::USUARIO.Get(), ZEG::APLICACION.Get()), std::nullopt});
}

BuildScope::~BuildScope() {
    state_.build.reset();
}

} // namespace kevo
