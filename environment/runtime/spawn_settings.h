// What every program run from the menu starts with: only descriptors 0 to 2 and a clear signal
// mask.
#pragma once

#include <spawn.h>

namespace winrt::detail {

struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Built once and only read after, by launches on any thread; it lives as long as the process.
const SpawnSettings& ChildSpawnSettings();

} // namespace winrt::detail
