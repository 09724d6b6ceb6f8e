// Reading a file the host was named (a script, an INI file) whole, within a size limit, so that a
// huge or endless file gets a message instead of exhausting memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::size_t kInputFileLimit = 1024 * 1024;

// Throws std::runtime_error "cannot read WHAT FILE: reason" when the file cannot be opened or read
// (a folder among them) or holds more than limit bytes.
std::string ReadInputFile(const std::filesystem::path& file, std::string_view what,
                          std::size_t limit = kInputFileLimit);

} // namespace host
