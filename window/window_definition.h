// The tree window's definition as stored data, and the numbers by which the module addresses its
// controls.
#pragma once

#include "platform/window_runtime.h"

namespace kevo {

// Controls by their position in the definition; the input focus moves in this order.
inline constexpr int kButton1 = 1; // "&Definidos por Usuario"
inline constexpr int kList1 = 2;   // the tree of QPRC
inline constexpr int kSheet1 = 3;
inline constexpr int kTab1 = 4;
inline constexpr int kLocExact = 5; // exact-search check box
inline constexpr int kLocFind = 6;  // search entry
inline constexpr int kList2 = 7;    // drop-down list of every entry
inline constexpr int kButton7 = 8;  // "&Expandir Todo"
inline constexpr int kButton4 = 9;  // hides the tree window
inline constexpr int kButton8 = 10; // "Contraer Todo"

// The definition the runtime creates the tree window from.
const winrt::WindowDefinition& TreeWindowDefinition();

} // namespace kevo
