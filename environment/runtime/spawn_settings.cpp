// The spawn settings, built on the first launch.
#include "environment/runtime/spawn_settings.h"

#include <csignal>

namespace winrt::detail {
namespace {

SpawnSettings Built() {
    SpawnSettings settings;
    posix_spawn_file_actions_init(&settings.actions);
    posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3);
    posix_spawnattr_init(&settings.attributes);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&settings.attributes, &no_signals);
    posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGMASK);
    return settings;
}

} // namespace

const SpawnSettings& ChildSpawnSettings() {
    static const SpawnSettings settings = Built();
    return settings;
}

} // namespace winrt::detail
