// The launch routine of the branch "Incapacidades": the link to the disabilities module.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Takes the disabilities settings from TAO and VSY into GLO:MODULOINC and GLO:ENVIO (telling the
// user when no sending is defined), then runs "XINC.exe" for its key.
void LaunchIncapacidades(TreeAppState& state);

} // namespace kevo
