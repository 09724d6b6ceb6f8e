// The host's settings as the site's INI files and then the user's give them, key by key, the
// user's winning except where a site file fixes a key; each value with the file and line it came
// from.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Where a value was written.
struct SettingOrigin {
    std::filesystem::path file;
    std::size_t line = 0;
};

// One key in force. Section and key are as first written; they match in any case.
struct LayeredSetting {
    std::string section, key, value;
    SettingOrigin origin;
    bool fixed = false;                    // a site file's [site] fixed= names it
    std::vector<SettingOrigin> overridden; // the user's values that the site's fixed one beat
};

// An INI file the host looked for, and whether it was there.
struct SettingsFile {
    std::filesystem::path path;
    bool site = false; // a site file, else the user's
    bool read = false; // false: it is not there
};

class LayeredSettings {
  public:
    // Reads the site files that are there, in order, then the user's file: the one named (which
    // must be there), else the default one when it is there. Throws std::runtime_error
    // "cannot read INI file FILE: reason" for a file that is there but cannot be read (a folder,
    // no permission, over the size limit) or holds a line that is neither a [section] header, a
    // key=value setting nor a comment, or a [site] fixed= that names no section.key.
    static LayeredSettings Read(const std::vector<std::filesystem::path>& site_files,
                                const std::filesystem::path& user_file, bool user_file_named);

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string Fetch(std::string_view section, std::string_view key,
                      std::string_view default_value) const;
    const LayeredSetting* Setting(std::string_view section, std::string_view key) const;

    // The keys in force, in the order they were first written.
    const std::vector<LayeredSetting>& Settings() const { return settings_; }
    const std::vector<SettingsFile>& Files() const { return files_; }
    // One line for each user's value a fixed key kept out: "the site fixes [kevo] database:
    // FILE line N is not used".
    std::vector<std::string> OverriddenNotices() const;

  private:
    void Take(const std::filesystem::path& file, std::string_view content, bool site);
    bool IsFixed(std::string_view section, std::string_view key) const;

    std::vector<LayeredSetting> settings_;
    std::vector<SettingsFile> files_;
    std::vector<std::string> fixed_; // "section.key", lower-cased
};

// The site's INI files, the least important first: $KEVO_SYSTEM_INI (else /etc/kevo/kevo.ini),
// then kevo/kevo.ini in each absolute folder of $XDG_CONFIG_DIRS (else /etc/xdg), the first
// folder listed last, so that it wins as the first-listed folder does for every program.
std::vector<std::filesystem::path> SiteIniFiles();

} // namespace host
