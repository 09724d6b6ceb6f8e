#include "environment/host/desktop_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host {

std::optional<std::string> DisplayProblem() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland))
        return std::nullopt;
    return "cannot open the desktop window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
}

std::string RunDesktopProgram(char** argv) {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "cannot find the running program: " + error.message();
    const auto desktop = program.parent_path() / "kevo-host-desktop";
    ::execv(desktop.c_str(), argv);
    if (errno == ENOENT)
        return "cannot open the desktop window: this kevo-host was built without Qt 6";
    return "cannot start " + desktop.string() + ": " + std::strerror(errno);
}

} // namespace host
