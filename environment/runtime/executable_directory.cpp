// The host's directory of executables, where RunProgram looks first.
#include <mutex>
#include <utility>

#include "environment/runtime/runtime_control.h"

namespace winrt::control {

namespace {
std::mutex directory_mutex;
std::filesystem::path directory;
} // namespace

void SetExecutableDirectory(std::filesystem::path new_directory) {
    std::lock_guard lock(directory_mutex);
    directory = std::move(new_directory);
}

std::filesystem::path ExecutableDirectory() {
    std::lock_guard lock(directory_mutex);
    return directory;
}

} // namespace winrt::control
