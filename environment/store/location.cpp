// Telling a connection string from a path by its first word.
#include "environment/store/location.h"

#include <cctype>

namespace store {

bool IsServerLocation(std::string_view location) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://"))
        return true;
    std::size_t at = 0;
    while (at < location.size() && std::isspace(static_cast<unsigned char>(location[at])))
        ++at;
    const std::size_t word = at;
    while (at < location.size() &&
           (std::isalnum(static_cast<unsigned char>(location[at])) || location[at] == '_'))
        ++at;
    const std::size_t word_end = at;
    while (at < location.size() && std::isspace(static_cast<unsigned char>(location[at])))
        ++at;
    return word_end > word && at < location.size() && location[at] == '=';
}

} // namespace store
