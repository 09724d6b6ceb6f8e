// Filtering by the variable's name only: its value is never looked at.
#include "environment/runtime/launch_environment.h"

#include <cstddef>
#include <string_view>

#include "environment/executables/run_log.h"

namespace winrt::detail {
namespace {

bool HandedOn(std::string_view entry) {
    // In an entry without "=", find gives npos and the whole entry is taken as the name.
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name.starts_with("PG"))
        return false;
    return !name.starts_with("KEVO_") || name == standin::kExecutableLogVariable;
}

} // namespace

// A null environment gives a list holding just the closing null pointer. Since the pointers are
// not copies, the list is usable only while the given entries stay in place.
std::vector<char*> LaunchEnvironment(char* const* environment) {
    std::size_t count = 0;
    while (environment && environment[count])
        ++count;
    std::vector<char*> kept;
    kept.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i)
        if (HandedOn(environment[i]))
            kept.push_back(environment[i]);
    kept.push_back(nullptr);
    return kept;
}

} // namespace winrt::detail
