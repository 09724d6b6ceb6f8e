// The check's report is written after the module was terminated, from the call log of the
// siblings' entries and the clock.
#include "environment/host/check_command.h"

#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/command_line.h"
#include "environment/host/module_loader.h"
#include "environment/siblings/call_log.h"
#include "environment/store/location.h"
#include "environment/store/postgresql_connection.h"
#include "environment/store/schema.h"
#include "environment/store/site_check.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

std::string Milliseconds(Clock::duration duration) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms",
                  std::chrono::duration<double, std::milli>(duration).count());
    return text;
}

// The path is passed through Echoed here, so callers print the result as it is.
std::string Where(const SettingOrigin& origin) {
    return common::Tr("%s line %d",
                      common::Echoed(origin.file.string(), common::kEchoedPathCharacters),
                      origin.line);
}

// Where a value in force came from: a flag, a file's line, or the default.
std::string OriginOf(const LayeredSetting* setting, bool from_flag, const char* flag) {
    std::string origin;
    // The flag is tested first because a key may also have a line in a file, which would then be
    // named as the origin. The flag's name is used in this branch alone, so it may be nullptr
    // whenever from_flag is false.
    if (from_flag)
        origin = common::Tr("the command line (%s)", flag);
    else if (setting && !setting->origin.file.empty())
        origin = common::Tr("from %s", Where(setting->origin));
    else
        origin = common::Tr("default");
    if (setting && setting->fixed)
        origin = common::Tr("%s, fixed by the site", origin);
    if (setting && !setting->overridden.empty()) {
        // Each entry brings its own leading blank, which is why the format below has none after
        // "not used:".
        std::string unused;
        for (const auto& overridden : setting->overridden)
            unused += " " + Where(overridden);
        // TRANSLATORS: the second %s is a list of "FILE line N", each after a blank.
        origin = common::Tr("%s (not used:%s)", origin, unused);
    }
    return origin;
}

// A database as messages show it: a server's connection string without any password.
std::string ShownDatabase(const std::string& database) {
    if (!store::IsServerLocation(database))
        return database;
    // When the string cannot be described, the reason in parentheses takes the place of the value.
    // The raw string, which may hold a password, is not shown, and the report goes on.
    try {
        return store::DescribeConnectionString(database);
    } catch (const std::exception& failure) {
        return "(" + common::MessageOf(failure).Shown() + ")";
    }
}

void PrintSettings(const Settings& settings, const LayeredSettings& layers, std::ostream& out) {
    out << common::Tr("INI files, read in this order:") << "\n";
    for (const auto& file : layers.Files())
        out << "  " << (file.site ? common::Tr("site") : common::Tr("user")) << "  "
            << common::Echoed(file.path.string(), common::kEchoedPathCharacters) << "  "
            << (file.read ? common::Tr("read") : common::Tr("not there")) << "\n";
    // One key the host reads. Section and key must match what the layers look up, because they
    // serve twice: to find the origin, and to leave the key out of the list of unread ones.
    struct Known {
        const char* section;
        const char* key;
        std::string value;
        const char* flag; // nullptr: no flag sets it
        bool from_flag;
    };
    const auto& line = settings.command_line;
    // The values come from the settings in force, the layers supplying only the origin. A key the
    // host reads but that has no row here would be listed further down as one it does not read.
    const std::vector<Known> known = {
        {"kevo", "database", ShownDatabase(settings.database), "--db", line.database.has_value()},
        {"kevo", "log", settings.log_file.string(), "--log", line.log_file.has_value()},
        {"kevo", "audit_retention_days", std::to_string(settings.audit_retention_days), nullptr,
         false},
        {"kevo", "sign_in_delay_ms", std::to_string(settings.sign_in_delay.count()), nullptr,
         false},
        {"globals", "application", settings.application, nullptr, false},
        {"globals", "hide_tree", settings.hide_tree, nullptr, false},
        {"globals", "version", settings.version, nullptr, false},
        {"globals", "flags", settings.flags, nullptr, false},
    };
    out << common::Tr("settings in force:") << "\n";
    // The origin is written as it stands, since Where has already passed its paths through Echoed.
    const auto show = [&out](const std::string& section, const std::string& key,
                             const std::string& value, const std::string& origin) {
        out << "  [" << common::Echoed(section) << "] " << common::Echoed(key) << "="
            << common::Echoed(value, common::kEchoedPathCharacters) << "  " << origin << "\n";
    };
    for (const auto& k : known)
        show(k.section, k.key, k.value,
             OriginOf(layers.Setting(k.section, k.key), k.from_flag, k.flag));
    // The site's rules with their values; keys the host does not read without them, since such
    // a value could be anything, a password among them.
    for (const auto& setting : layers.Settings()) {
        // Compares addresses, not names, so the lookup itself decides which key is meant. This
        // needs Setting to point into the same objects that Settings iterates over; with a copy on
        // either side every key would be listed as unread.
        const bool read = std::ranges::any_of(
            known, [&](const Known& k) { return layers.Setting(k.section, k.key) == &setting; });
        if (read)
            continue;
        if (setting.fixed && !setting.origin.file.empty())
            show(setting.section, setting.key, setting.value, OriginOf(&setting, false, nullptr));
        else
            out << "  [" << common::Echoed(setting.section) << "] " << common::Echoed(setting.key)
                << "  "
                << common::Tr("%s, a key the host does not read",
                              OriginOf(&setting, false, nullptr))
                << "\n";
    }
}

// On a server: what makes the site's database unsafe as its rights stand, each with how to mend
// it (a site set up with one role shared by its workstations shows here). One that cannot be
// reached or is not the store is said so, and the check goes on.
void PrintSiteSafety(const Settings& settings, std::ostream& out) {
    try {
        // The connection lives only inside this block, so it is gone before RunCheck loads the
        // module.
        store::Database db(settings.database);
        // Returning here keeps a database without the store from getting a verdict on its rights.
        if (!store::HoldsTheStore(db)) {
            out << "  " << common::Tr("it holds no KEVO store") << "\n";
            return;
        }
        const auto problems = store::SiteProblems(db);
        if (problems.empty())
            out << "  " << common::Tr("its rights are those of a site where the server decides")
                << "\n";
        for (const auto& problem : problems)
            out << "  " << common::Tr("unsafe: %s", common::SafeLine(problem.Shown())) << "\n";
    } catch (const std::exception& e) {
        out << "  "
            << common::Tr("cannot check its rights: %s",
                          common::SafeLine(common::MessageOf(e).Shown()))
            << "\n";
    }
}

void PrintDatabase(const Settings& settings, std::ostream& out) {
    if (!store::IsServerLocation(settings.database)) {
        out << common::Tr("database: the SQLite file %s",
                          common::Echoed(settings.database, common::kEchoedPathCharacters))
            << "\n";
        return;
    }
    // The line is left open: the code below ends it with the password notice or with a bare line
    // break.
    out << common::Tr(
        "database: a PostgreSQL server, %s",
        common::Echoed(ShownDatabase(settings.database), common::kEchoedPathCharacters));
    try {
        // Tested before anything connects, so a string holding a password is reported and not used
        // to open a connection here.
        if (store::ConnectionStringHoldsPassword(settings.database)) {
            out << common::Tr("; its connection string holds a password, which is refused") << "\n";
            return;
        }
    } catch (const std::exception&) {
        out << "\n"; // ShownDatabase gave the reason.
        return;
    }
    out << "\n";
    PrintSiteSafety(settings, out);
}

// The path each loaded library was loaded from, by its file name.
std::vector<std::filesystem::path> LoadedLibraries() {
    std::vector<std::filesystem::path> paths;
    // The callback goes through a C interface and can capture nothing, so the vector travels as
    // the data pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // Objects without a name, such as the main program, are passed over. Normalising works
            // on the text alone: "/a/bin/../lib/x.so" becomes "/a/lib/x.so", and symbolic links
            // are not followed.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::filesystem::path>*>(data)->push_back(
                    std::filesystem::path(info->dlpi_name).lexically_normal());
            // Zero goes on to the next object; any other value would end the walk.
            return 0;
        },
        &paths);
    return paths;
}

std::string LibraryOf(const std::string& module, const std::vector<std::filesystem::path>& paths) {
    std::string name = "lib" + module + ".so";
    // The whole name is lowered, so module "ABC" is sought as "libabc.so". The parameter is
    // unsigned because tolower is undefined for negative values other than EOF.
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The full file name must match, so "libabc.so.1" would not be found.
    const auto found = std::ranges::find_if(
        paths, [&](const std::filesystem::path& path) { return path.filename() == name; });
    return found == paths.end() ? common::Tr("%s (not found among the loaded libraries)", name)
                                : found->string();
}

// Each sibling's entry calls with the time until the next one began (the last one's until the
// module's entry returned).
struct EntryTimes {
    // Parallel to took: the time at an index belongs to the module at the same index.
    std::vector<std::string> modules;
    std::vector<Clock::duration> took;
};

// Starts at 10, 13 and 20 ms with an end at 26 ms give 3, 7 and 6 ms. A time therefore includes
// whatever ran before the next sibling's entry, the module's own code too. The calls must come in
// the order they were made, or a difference could be negative.
EntryTimes TimesOf(const std::vector<standin::Call>& calls, const std::string& suffix,
                   Clock::time_point end) {
    EntryTimes times;
    std::vector<Clock::time_point> starts;
    // A key made of the suffix alone does not count; something must stand before it.
    for (const auto& call : calls)
        if (call.key.size() > suffix.size() && call.key.ends_with(suffix)) {
            times.modules.push_back(call.module);
            starts.push_back(call.at);
        }
    for (std::size_t i = 0; i < starts.size(); ++i)
        times.took.push_back((i + 1 < starts.size() ? starts[i + 1] : end) - starts[i]);
    return times;
}

void PrintSiblings(const std::vector<standin::Call>& calls, Clock::time_point init_end,
                   Clock::time_point kill_end, std::ostream& out) {
    const auto paths = LoadedLibraries();
    const EntryTimes inits = TimesOf(calls, ":INIT", init_end);
    const EntryTimes kills = TimesOf(calls, ":KILL", kill_end);
    out << common::Tr("siblings, initialised and terminated in this order (%d):",
                      inits.modules.size())
        << "\n";
    for (std::size_t i = 0; i < inits.modules.size(); ++i) {
        out << "  " << inits.modules[i] << "  " << LibraryOf(inits.modules[i], paths) << "  "
            << common::Tr("init %s", Milliseconds(inits.took[i]));
        // Matched by name, since siblings may be terminated in another order than they were
        // initialised, or not at all. The position found then picks the time. The first match is
        // taken, so a module listed twice would show the same time twice.
        const auto kill = std::ranges::find(kills.modules, inits.modules[i]);
        if (kill != kills.modules.end())
            out << "  "
                << common::Tr(
                       "kill %s",
                       Milliseconds(
                           kills.took[static_cast<std::size_t>(kill - kills.modules.begin())]));
        else
            out << "  " << common::Tr("not terminated");
        out << "\n";
    }
}

} // namespace

// Settings and database are printed before the module is loaded, so they are already written out
// if loading or initialising throws. Nothing is caught here: such a failure goes to the caller.
int RunCheck(const std::filesystem::path& library, ErrorClass& errors, INIClass& ini,
             const Settings& settings, const LayeredSettings& layers, std::ostream& out) {
    const bool verbose = settings.command_line.verbose;
    out << VersionLine() << "\n";
    if (verbose) {
        PrintSettings(settings, layers, out);
        PrintDatabase(settings, out);
    }
    // The sibling list is built from every entry call in the log, so calls left from before this
    // run would appear in it and distort the times.
    standin::ClearCalls();
    const auto load_start = Clock::now();
    LoadedModule module(library);
    // The clock is read right beside each call and nothing is printed in between, so the times
    // hold no output. Both end times also close the last sibling's interval in PrintSiblings.
    const auto init_start = Clock::now();
    module.Entries().init(&errors, &ini);
    const auto init_end = Clock::now();
    module.Entries().kill();
    const auto kill_end = Clock::now();
    out << common::Tr("module: %s loaded, initialised and terminated",
                      common::Echoed(library.string(), common::kEchoedPathCharacters))
        << "\n";
    if (verbose) {
        out << "  "
            << common::Tr("loaded with its siblings in %s, initialised in %s, terminated in %s",
                          Milliseconds(init_start - load_start),
                          Milliseconds(init_end - init_start), Milliseconds(kill_end - init_end))
            << "\n";
        // Called while the module is still in scope, because the paths are taken from the
        // libraries loaded at this moment.
        PrintSiblings(standin::Calls(), init_end, kill_end, out);
    }
    // Problems found with the database's rights are lines in the report only and do not change the
    // result.
    return 0;
}

} // namespace host
