// What kevo-host runs and with which settings: the command, the files, the user to sign in as and
// the values the host gives the shared globals. Flags win over the INI files, which win over the
// defaults.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "environment/host/menu_listing.h"

namespace host {

class LayeredSettings;

enum class Command {
    Run,
    PrintMenu,
    RunScript,
    SetPassword,
    InitDb,
    Explain,
    CompareMenus,
    Audit,
    Check,
    Screenshot,
    Help,
    Version
};

// Which front end shows the menu: the desktop one where there is a display, else the terminal.
enum class FrontEndChoice { Automatic, Desktop, Terminal };

// What the command line said.
struct CommandLine {
    Command command = Command::Run;
    std::filesystem::path script; // run-script FILE
    FrontEndChoice front_end = FrontEndChoice::Automatic;
    std::filesystem::path picture;     // screenshot FILE.png
    bool expand = false;               // screenshot: every node opened
    std::string select;                // screenshot: the row selected, by its text
    std::string search;                // screenshot: the text searched for
    std::string user;                  // --user; empty: the OS user
    std::string password_user;         // set-password USER
    std::vector<std::string> operands; // the command's, as given
    bool password_from_stdin = false;
    bool version = false;                // --version, which takes no other argument
    bool verbose = false;                // check --verbose
    std::string open_at;                 // --open-at: ZEG:PROCESO when the menu is called
    std::uint8_t request = 0;            // --request: GlobalRequest when the menu is called
    std::optional<ListingFormat> format; // --format of print-menu and audit
    std::string since;                   // --since of audit: YYYY-MM-DD, empty: every launch
    std::optional<std::filesystem::path> ini_file, log_file;
    std::optional<std::string> database; // a file path or a connection string
};

// A hundred years: the audit keeps launches for 1 to this many days.
inline constexpr int kMaxAuditRetentionDays = 36500;
// The longest first wait after a failed sign-in that sign_in_delay_ms may set, a minute.
inline constexpr int kMaxSignInDelayMs = 60000;

struct Settings {
    CommandLine command_line;
    std::filesystem::path ini_file;
    std::string database; // a file path or a connection string
    std::filesystem::path log_file;
    bool default_database = false; // its folder may be created

    // [globals] of the INI file.
    std::string application = "KEVO"; // ZEG:APLICACION
    std::string hide_tree = "1";      // ZEG:OCULTAARBOL
    std::string version = "1.0";      // ZEG:CNFOPCION
    std::string flags;                // GLO:BOTON
    int audit_retention_days = 365;   // [kevo] audit_retention_days
    // [kevo] sign_in_delay_ms: the wait after a first failed sign-in, doubled with each next one.
    std::chrono::milliseconds sign_in_delay{1000};
};

// ~/.config/kevo/kevo.ini (or under $XDG_CONFIG_HOME); empty when HOME is not known.
std::filesystem::path DefaultIniFile();
// ~/.local/state/kevo/kevo-host.log (or under $XDG_STATE_HOME); empty when HOME is not known.
std::filesystem::path DefaultLogFile();

// The spool of launches not yet in a database's audit, one file for each database, beside the
// default log; empty when HOME is not known.
std::filesystem::path DefaultAuditSpool(const std::string& database);

// The settings from the command line, the INI files (already read into layers) and the
// defaults. Throws std::runtime_error when there is no place for the log.
Settings ResolveSettings(const CommandLine& command_line, const LayeredSettings& ini);

} // namespace host
