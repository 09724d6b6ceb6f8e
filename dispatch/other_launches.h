// The launch routines of the links to other modules' menus, the technical norms, the help and
// the administration module.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

void LaunchMantenimiento(TreeAppState& state);
void LaunchCronogramas(TreeAppState& state);
void LaunchDotacion(TreeAppState& state);
void LaunchProteccion(TreeAppState& state);
void LaunchAusentismo(TreeAppState& state);
void LaunchNormas(TreeAppState& state);
void LaunchAyuda(TreeAppState& state);
// The fallback of every branch the dispatcher does not know.
void LaunchAdministracion(TreeAppState& state);

} // namespace kevo
