/*
 * Decides from the environment whether a desktop window can be tried, and hands the process over
 * to the desktop program, turning a failed handover into text for the user.
 */
#include "environment/host/desktop_program.h"

#include <cstdlib>

#include "environment/common/translation.h"
#include "environment/host/program_handover.h"

namespace host {

std::optional<std::string> DisplayProblem() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // One variable is enough; set but empty counts as not set.
    if ((x11 && *x11) || (wayland && *wayland))
        return std::nullopt;
    return common::Tr("cannot open the desktop window: no display (DISPLAY and WAYLAND_DISPLAY "
                      "are not set)");
}

std::string RunDesktopProgram(char** argv) {
    const HandOverFailure failure = HandOver("kevo-host-desktop", argv);
    if (failure.missing)
        return common::Tr("cannot open the desktop window: this kevo-host was built without Qt 6");
    return failure.reason;
}

} // namespace host
