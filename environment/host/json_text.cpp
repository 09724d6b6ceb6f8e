#include "environment/host/json_text.h"

#include <cstdio>

namespace host {

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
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
