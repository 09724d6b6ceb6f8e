// The values the window and the dispatcher share about the one procedure of the module: its name,
// its window's title and the stack every procedure started from the menu is given.
#pragma once

#include <cstddef>
#include <string_view>

namespace kevo {

inline constexpr std::string_view kProcedureName = "Kevo:TreeApp";
inline constexpr std::string_view kWindowTitle = "Sistema de Salud Ocupacional";
inline constexpr std::size_t kProcedureStack = 25000; // bytes

} // namespace kevo
