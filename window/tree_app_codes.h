// The numbers the tree window exchanges with the framework and the runtime.
#pragma once

#include <cstdint>

namespace kevo {

// Results of the window manager's operations.
inline constexpr std::uint8_t kLevelGoOn = 0;
inline constexpr std::uint8_t kLevelRefused = 3;
inline constexpr std::uint8_t kLevelDone = 5; // the event needs no further handling

// Docking bits: left 1, top 2, floating 16.
inline constexpr int kDockLeft = 1;
inline constexpr int kDockFloating = 16;
inline constexpr int kDockPanelPositions = 19; // left, top or floating
inline constexpr int kDockLeftOrFloating = 17;

// Update procedures run with this request when the user holds none of the rights.
inline constexpr std::uint8_t kRequestWithoutRights = 6;

// The key a chosen drop-down row puts into the keyboard input before it opens the entry.
inline constexpr std::int32_t kKeyMouseDoubleClick = 5;

} // namespace kevo
