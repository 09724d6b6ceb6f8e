/*
 * Echoes the text first and escapes quotes afterwards, so a"b comes out as "a\"b".
 */
#include "environment/host/quoted.h"

#include "environment/common/echoed_text.h"

namespace host {

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : common::Echoed(text)) {
        if (c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace host
