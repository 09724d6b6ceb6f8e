// JSON strings that are always valid UTF-8, and arrays of objects written with them.
#include "environment/host/json_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/fixed_text.h"

namespace host {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // JSON is UTF-8: a byte of no well-formed sequence (text in another encoding, a cut
            // character) becomes the replacement character.
            const std::size_t sequence = text::Utf8SequenceAt(text, at);
            json += sequence == 0 ? kReplacement : text.substr(at, sequence);
            at += std::max<std::size_t>(sequence, 1);
            continue;
        }
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else {
            json += c;
        }
        ++at;
    }
    return json + "\"";
}

void WriteJsonObjects(std::size_t count,
                      const std::function<std::vector<JsonField>(std::size_t)>& fields,
                      std::ostream& out) {
    out << "[";
    for (std::size_t i = 0; i < count; ++i) {
        out << (i == 0 ? "\n" : ",\n") << "  {";
        const char* separator = "";
        for (const auto& [name, value] : fields(i)) {
            out << separator << JsonString(name) << ": ";
            if (const auto* text = std::get_if<std::string_view>(&value))
                out << JsonString(*text);
            else
                out << std::get<std::int64_t>(value);
            separator = ", ";
        }
        out << "}";
    }
    out << (count == 0 ? "]\n" : "\n]\n");
}

} // namespace host
