// The INI-file manager: a real INI file of [section] headers and key=value lines. Lines are kept as
// read, so comments and the order of the file survive an Update.
#include "platform/shared_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return Trim(line.substr(1, line.size() - 2));
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsComment(std::string_view line) {
    line = Trim(line);
    return line.empty() || line.front() == ';' || line.front() == '#';
}

} // namespace

struct INIClass::Contents {
    mutable std::mutex mutex;
    std::vector<std::string> lines;

    // The line holding a key of a section, and the line after the section's last entry
    // (lines.size() when the section is missing).
    struct Place {
        std::optional<std::size_t> key_line;
        std::optional<std::size_t> section_end;
    };

    Place Find(std::string_view section, std::string_view key) const {
        Place place;
        bool inside = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (const auto name = SectionOf(lines[i])) {
                inside = SameName(*name, section);
                if (inside)
                    place.section_end = i + 1;
                continue;
            }
            if (!inside || IsComment(lines[i]))
                continue;
            place.section_end = i + 1;
            const auto equals = lines[i].find('=');
            if (equals != std::string::npos &&
                SameName(Trim(std::string_view(lines[i]).substr(0, equals)), key))
                place.key_line = i;
        }
        return place;
    }
};

INIClass::INIClass() : contents_(std::make_unique<Contents>()) {}

INIClass::~INIClass() = default;

void INIClass::Init(std::string_view file_name) {
    std::lock_guard lock(contents_->mutex);
    file_name_ = std::string(file_name);
    contents_->lines.clear();
    std::ifstream in(file_name_);
    for (std::string line; std::getline(in, line);)
        contents_->lines.push_back(line);
}

std::string INIClass::Fetch(std::string_view section, std::string_view key,
                            std::string_view default_value) const {
    std::lock_guard lock(contents_->mutex);
    const auto place = contents_->Find(section, key);
    if (!place.key_line)
        return std::string(default_value);
    const std::string_view line = contents_->lines[*place.key_line];
    return std::string(Trim(line.substr(line.find('=') + 1)));
}

void INIClass::Update(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would write lines of its own into the file: another key, another section.
    if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) {
        std::fprintf(stderr, "cannot update %s: a section, key or value holds a line break\n",
                     file_name_.empty() ? "the settings" : file_name_.c_str());
        return;
    }
    std::lock_guard lock(contents_->mutex);
    auto& lines = contents_->lines;
    const std::string entry = std::string(key) + "=" + std::string(value);
    const auto place = contents_->Find(section, key);
    if (place.key_line) {
        lines[*place.key_line] = entry;
    } else if (place.section_end) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.section_end), entry);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    if (file_name_.empty())
        return;
    // Written beside the file and renamed over it, so a failed write never leaves half a file.
    const std::string temporary = file_name_ + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& line : lines)
            out << line << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), file_name_.c_str()) != 0)
        std::fprintf(stderr, "cannot replace %s\n", file_name_.c_str());
}
