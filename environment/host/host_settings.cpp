// Settings from flags, the INI files and the defaults under the user's XDG directories.
#include "environment/host/host_settings.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/settings_layers.h"
#include "environment/store/default_location.h"

namespace host {
namespace {

std::filesystem::path UnderHome(const char* variable, const std::filesystem::path& fallback,
                                const std::filesystem::path& rest) {
    const char* value = std::getenv(variable);
    if (value && *value && std::filesystem::path(value).is_absolute())
        return std::filesystem::path(value) / rest;
    // Without a home there is no default; the current directory is never one.
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::filesystem::path(home) / fallback / rest;
}

// A whole number of the unit from 1 to the most, for the key of section [kevo]; the unit's name
// is marked for the catalogue where it is given.
int WholeNumber(const LayeredSettings& ini, const std::string& key, const std::string& fallback,
                const std::string& unit, int most) {
    const std::string text = ini.Fetch("kevo", key, fallback);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > most)
        throw common::Failure(common::Text("cannot use %s=%s of the INI file: it takes a whole "
                                           "number of %s from 1 to %d",
                                           key, common::Echoed(text),
                                           common::Message::Catalogued(unit), most));
    return number;
}

} // namespace

std::filesystem::path DefaultIniFile() {
    return UnderHome("XDG_CONFIG_HOME", ".config", "kevo/kevo.ini");
}

std::filesystem::path DefaultLogFile() {
    return UnderHome("XDG_STATE_HOME", ".local/state", "kevo/kevo-host.log");
}

std::filesystem::path DefaultAuditSpool(const std::string& database) {
    // FNV-1a: a name that stays the same for the same database from one version to the next.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : database)
        hash = (hash ^ c) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "kevo/audit-spool-%016llx",
                  static_cast<unsigned long long>(hash));
    return UnderHome("XDG_STATE_HOME", ".local/state", name);
}

Settings ResolveSettings(const CommandLine& command_line, const LayeredSettings& ini) {
    Settings settings;
    settings.command_line = command_line;
    settings.ini_file = command_line.ini_file.value_or(DefaultIniFile());
    if (command_line.database) {
        settings.database = *command_line.database;
    } else {
        const std::string configured = ini.Fetch("kevo", "database", "");
        settings.default_database = configured.empty();
        settings.database = configured.empty() ? store::DefaultDatabasePath().string() : configured;
    }
    settings.log_file = command_line.log_file.value_or(
        std::filesystem::path(ini.Fetch("kevo", "log", DefaultLogFile().string())));
    if (settings.log_file.empty())
        throw common::Failure(common::Text("cannot find a place for the log: HOME is not set; "
                                           "name one with --log"));
    settings.application = ini.Fetch("globals", "application", settings.application);
    settings.hide_tree = ini.Fetch("globals", "hide_tree", settings.hide_tree);
    settings.version = ini.Fetch("globals", "version", settings.version);
    settings.flags = ini.Fetch("globals", "flags", settings.flags);
    settings.audit_retention_days =
        WholeNumber(ini, "audit_retention_days", "365", N_("days"), kMaxAuditRetentionDays);
    settings.sign_in_delay = std::chrono::milliseconds(
        WholeNumber(ini, "sign_in_delay_ms", "1000", N_("milliseconds"), kMaxSignInDelayMs));
    return settings;
}

} // namespace host
