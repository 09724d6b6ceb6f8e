// Each file is read whole and checked line by line before any of its values is taken, so a file
// with a bad line changes nothing.
#include "environment/host/settings_layers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "environment/common/echoed_text.h"
#include "environment/host/input_file.h"

namespace host {
namespace {

// Merges INI files into one list of settings, matched by section.key in lower case. Read hands
// each site file and then the user's file to Take, which parses the whole text with SettingLines,
// collects the names a site file fixes, and then merges line by line, a later value replacing an
// earlier one. Site files must come first, because fixed_ decides whether a user's line is taken
// or only noted as overridden. SiteIniFiles gives its paths least important first, the order this
// merging needs.
constexpr std::string_view kSiteSection = "site";
constexpr std::string_view kFixedKey = "fixed";

// Stripping \r lets files with CRLF line ends read the same. The result is a view into the
// caller's text; a text of blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string_view s) {
    std::string lower(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The form in which keys are compared: section "Kevo" and key "Database" give "kevo.database".
std::string KeyName(std::string_view section, std::string_view key) {
    return Lower(section) + "." + Lower(key);
}

bool IsName(std::string_view s) {
    return !s.empty() &&
           std::ranges::all_of(s, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

struct Line {
    std::string section, key, value;
    std::size_t number = 0;
};

std::runtime_error Unreadable(const std::filesystem::path& file, const std::string& reason) {
    return std::runtime_error("cannot read INI file " +
                              common::Echoed(file.string(), common::kEchoedPathCharacters) + ": " +
                              reason);
}

// The settings of a file, in order; throws for a line that is not one.
std::vector<Line> SettingLines(const std::filesystem::path& file, std::string_view content) {
    std::vector<Line> lines;
    std::string section;
    std::size_t number = 0;
    // A last line without a newline ends at the end of the content, and a final newline starts no
    // further line. The number also counts blank and comment lines, so messages match what an
    // editor shows.
    for (std::size_t start = 0; start < content.size();) {
        const auto end = std::min(content.find('\n', start), content.size());
        const std::string_view text = Trim(content.substr(start, end - start));
        start = end + 1;
        ++number;
        const std::string at = "line " + std::to_string(number);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[' && text.back() == ']' && text.size() >= 2) {
            // An empty header [] leaves the section empty, so a setting after it is refused as
            // outside any section.
            section = std::string(Trim(text.substr(1, text.size() - 2)));
            continue;
        }
        // Only the first = splits the line: "a = b=c" gives key "a" and value "b=c". "a=" is a
        // setting with an empty value, while "=x" is refused for its empty key.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty())
            throw Unreadable(file, at +
                                       " is neither a [section] header, a key=value setting nor "
                                       "a comment: " +
                                       common::Echoed(text));
        if (section.empty())
            throw Unreadable(file, at + " is a setting outside any [section]");
        lines.push_back({section, std::string(Trim(text.substr(0, equals))),
                         std::string(Trim(text.substr(equals + 1))), number});
    }
    return lines;
}

// The section.key names of a [site] fixed= value, lower-cased; throws for any other word.
std::vector<std::string> FixedNames(const std::filesystem::path& file, const Line& line) {
    std::vector<std::string> names;
    std::string word;
    const auto take = [&] {
        if (word.empty())
            return;
        // The split is at the first dot and IsName allows no dot, so "a.b.c" is refused because of
        // "b.c".
        const auto dot = word.find('.');
        if (dot == std::string::npos || !IsName(std::string_view(word).substr(0, dot)) ||
            !IsName(std::string_view(word).substr(dot + 1)))
            throw Unreadable(file, "line " + std::to_string(line.number) +
                                       ": fixed= takes section.key names (kevo.database), not " +
                                       common::Echoed(word));
        names.push_back(Lower(word));
        word.clear();
    };
    // The added blank flushes the last word. In "kevo.a, kevo.b" the comma takes kevo.a, the blank
    // after it finds no word, and the added one takes kevo.b.
    for (const char c : line.value + " ") {
        if (c == ',' || c == ' ' || c == '\t')
            take();
        else
            word += c;
    }
    return names;
}

// Whether the file is there to be read; one whose state cannot be learnt counts as there, so
// that reading it says why.
bool IsThere(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status does not follow a link, so a link to a missing target counts as there and the
    // read is attempted rather than skipped.
    const auto state = std::filesystem::symlink_status(file, error);
    if (error)
        return error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
    return std::filesystem::exists(state);
}

} // namespace

LayeredSettings LayeredSettings::Read(const std::vector<std::filesystem::path>& site_files,
                                      const std::filesystem::path& user_file,
                                      bool user_file_named) {
    LayeredSettings layered;
    for (const auto& file : site_files) {
        const bool there = IsThere(file);
        if (there)
            layered.Take(file, ReadInputFile(file, "INI file", InputKinds::RegularOnly), true);
        // Absent files are recorded too, so Files() shows where the host looked.
        layered.files_.push_back({file, true, there});
    }
    // Flags are set once all site files are in, since a later file may fix a key that an earlier
    // one set.
    for (auto& setting : layered.settings_)
        setting.fixed = layered.IsFixed(setting.section, setting.key);
    if (user_file.empty())
        return layered;
    // A named file is treated as there without looking, so a missing one reaches ReadInputFile
    // instead of being passed over.
    const bool there = user_file_named || IsThere(user_file);
    if (there)
        layered.Take(user_file, ReadInputFile(user_file, "INI file", InputKinds::RegularOnly),
                     false);
    layered.files_.push_back({user_file, false, there});
    return layered;
}

void LayeredSettings::Take(const std::filesystem::path& file, std::string_view content, bool site) {
    // Parsing comes first and throws for a bad line while settings_ is still untouched.
    const auto lines = SettingLines(file, content);
    // Fixed names are gathered before any value is merged. A [site] fixed= line in the user's file
    // is ignored here and ends up among the overridden ones below.
    for (const auto& line : lines)
        if (site && Lower(line.section) == kSiteSection && Lower(line.key) == kFixedKey)
            for (auto& name : FixedNames(file, line))
                fixed_.push_back(std::move(name));
    for (const auto& line : lines) {
        const std::string name = KeyName(line.section, line.key);
        auto setting = std::ranges::find_if(
            settings_, [&](const LayeredSetting& s) { return KeyName(s.section, s.key) == name; });
        const SettingOrigin origin{file, line.number};
        if (!site && IsFixed(line.section, line.key)) {
            // With no site value there is no entry to hold the overridden origin, so one is added
            // with an empty value and an empty origin. Find recognises it by that empty origin
            // file.
            if (setting == settings_.end())
                setting =
                    settings_.insert(settings_.end(), {line.section, line.key, {}, {}, true, {}});
            setting->overridden.push_back(origin);
            continue;
        }
        if (setting == settings_.end()) {
            settings_.push_back({line.section, line.key, line.value, origin, false, {}});
            continue;
        }
        // The last value written wins, also within one file, and the origin moves with it. The
        // spelling of section and key stays as first written.
        setting->value = line.value;
        setting->origin = origin;
    }
}

bool LayeredSettings::IsFixed(std::string_view section, std::string_view key) const {
    // The [site] section is the site's own: no user file sets its rules.
    return Lower(section) == kSiteSection ||
           std::ranges::find(fixed_, KeyName(section, key)) != fixed_.end();
}

// The pointer leads into settings_, so it is good only as long as this object and its list are
// unchanged. Unlike Find, this also returns the entry of a fixed key that has no site value.
const LayeredSetting* LayeredSettings::Setting(std::string_view section,
                                               std::string_view key) const {
    const std::string name = KeyName(section, key);
    const auto setting = std::ranges::find_if(
        settings_, [&](const LayeredSetting& s) { return KeyName(s.section, s.key) == name; });
    return setting == settings_.end() ? nullptr : &*setting;
}

std::optional<std::string> LayeredSettings::Find(std::string_view section,
                                                 std::string_view key) const {
    const LayeredSetting* setting = Setting(section, key);
    // A fixed key that no site file sets keeps its default: the user's value was not taken.
    if (!setting || setting->origin.file.empty())
        return std::nullopt;
    return setting->value;
}

// The default stands in only for a key without a value in force: one written as "key=" yields the
// empty string, not the default.
std::string LayeredSettings::Fetch(std::string_view section, std::string_view key,
                                   std::string_view default_value) const {
    return Find(section, key).value_or(std::string(default_value));
}

std::vector<std::string> LayeredSettings::OverriddenNotices() const {
    std::vector<std::string> notices;
    // A user's file that sets one fixed key on two lines gives two notices.
    for (const auto& setting : settings_)
        for (const auto& origin : setting.overridden)
            notices.push_back("the site fixes [" + common::Echoed(setting.section) + "] " +
                              common::Echoed(setting.key) + ": " +
                              common::Echoed(origin.file.string(), common::kEchoedPathCharacters) +
                              " line " + std::to_string(origin.line) + " is not used");
    return notices;
}

std::vector<std::filesystem::path> SiteIniFiles() {
    std::vector<std::filesystem::path> files;
    const char* system_file = std::getenv("KEVO_SYSTEM_INI");
    // A variable that is set but empty counts as unset, here and for XDG_CONFIG_DIRS.
    files.emplace_back(system_file && *system_file ? system_file : "/etc/kevo/kevo.ini");
    const char* listed = std::getenv("XDG_CONFIG_DIRS");
    const std::string folders = listed && *listed ? listed : "/etc/xdg";
    std::vector<std::filesystem::path> xdg;
    for (std::size_t start = 0; start <= folders.size();) {
        const auto end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path folder = folders.substr(start, end - start);
        // Relative folders are skipped, and so are the empty ones that a doubled or trailing colon
        // leaves.
        if (folder.is_absolute())
            xdg.push_back(folder / "kevo" / "kevo.ini");
        start = end + 1;
    }
    // The reversal makes the first folder win: "/a:/b" puts /b/kevo/kevo.ini before
    // /a/kevo/kevo.ini, and the later file's values replace the earlier one's.
    files.insert(files.end(), xdg.rbegin(), xdg.rend());
    return files;
}

} // namespace host
