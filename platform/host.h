// The host application as the module meets it: the notifications the tree window sends to the
// host's main thread (winrt::kHostThread) and the user events the host posts to the tree window.
#pragma once

#include <cstdint>

namespace host {

// Notification codes, sent to the host's main thread.
inline constexpr std::int32_t kMenuOpen = 1; // parameter 0
inline constexpr std::int32_t kMenuHidden =
    2; // parameter: the thread the last launch started, or 0

// User events the host posts to the tree window.
inline constexpr std::int32_t kShowMenuEvent = 99999;   // show the hidden window again
inline constexpr std::int32_t kPanelSignalEvent = 1024; // acts only while the panel signal is set

} // namespace host
