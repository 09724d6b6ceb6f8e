// The desktop window lives in a program of its own, kevo-host-desktop, built from the same host
// with Qt: kevo-host hands itself over to it only when a desktop window is wanted, so that every
// other command starts without loading Qt and its libraries.
#pragma once

#include <optional>
#include <string>

namespace host {

// Why no desktop window can be opened here, if none can: there is no display.
std::optional<std::string> DisplayProblem();

// Replaces this process by kevo-host-desktop with the same arguments. Returns only when it cannot,
// with the reason.
std::string RunDesktopProgram(char** argv);

} // namespace host
