// Reading a file the host was named (a script, an INI file) whole, within a size limit, so that a
// huge or endless file gets a message instead of exhausting memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::size_t kInputFileLimit = 1024 * 1024;

// A script may come from a pipe (`run-script <(...)`); a settings file is a regular file only.
enum class InputKinds { AnyReadable, RegularOnly };

// Throws std::runtime_error "cannot read WHAT FILE: reason" when the file cannot be opened or read
// (a folder among them), holds more than limit bytes or, with InputKinds::RegularOnly, is not a
// regular file; that file is opened without blocking, so a FIFO is refused at once.
std::string ReadInputFile(const std::filesystem::path& file, std::string_view what,
                          InputKinds kinds = InputKinds::AnyReadable,
                          std::size_t limit = kInputFileLimit);

} // namespace host
