// Filtering by the variable's name only: its value is never looked at.
#include "environment/runtime/launch_environment.h"

#include <string_view>

#include "environment/executables/run_log.h"

namespace winrt::detail {
namespace {

bool HandedOn(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name.starts_with("PG"))
        return false;
    return !name.starts_with("KEVO_") || name == standin::kExecutableLogVariable;
}

} // namespace

std::vector<std::string> LaunchEnvironment(char* const* environment) {
    std::vector<std::string> kept;
    for (char* const* entry = environment; entry && *entry; ++entry)
        if (HandedOn(*entry))
            kept.emplace_back(*entry);
    return kept;
}

} // namespace winrt::detail
