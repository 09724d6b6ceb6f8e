// The flags and commands are tables walked by one parser; the help text is made from them.
#include "environment/host/command_line.h"

#include "environment/common/translation.h"
#include "environment/host/quoted.h"

#include <array>
#include <charconv>
#include <chrono>
#include <functional>

namespace host {
namespace {

// One row of kCommands. The parser reads name, least and most, while HelpText reads name, operand
// and help. help goes to the translation as a bare pointer through data(), so it has to be a whole
// string literal that ends in a null character.
struct CommandSpec {
    std::string_view name;
    Command command;
    std::string_view operand; // as the help shows the operands; empty: takes none
    std::string_view help;
    // Words after the command are taken as operands until most is reached, and fewer than least is
    // a usage error. explain has 0 and 1, so its ENTRY may be left out; rows that give no numbers
    // accept no operand.
    std::size_t least = 0, most = 0; // how many operands it takes
};

// The order here is the order of the help. A command that needs its operand in a field of its own
// also needs a line after the loop of ParseCommandLine, since the table just counts operands.
constexpr std::array kCommands = {
    CommandSpec{"", Command::Run, "",
                N_("open the menu: in a desktop window where there is a display, else in this "
                   "terminal (the default)")},
    CommandSpec{"print-menu", Command::PrintMenu, "",
                N_("print the menu the user gets, row by row: order, level, text, stored key, "
                   "process, branch")},
    CommandSpec{"run-script", Command::RunScript, "FILE",
                N_("run a session from a script of user actions and print a transcript"), 1, 1},
    CommandSpec{"set-password", Command::SetPassword, "USER",
                N_("set USER's password in the database (read without echo, or from stdin with "
                   "--password-stdin)"),
                1, 1},
    CommandSpec{
        "explain", Command::Explain, "[ENTRY]",
        N_("why the user gets each entry, the window and its controls (or the entries whose "
           "key or text is ENTRY): shown, shown disabled, hidden or not built, and the rule"),
        0, 1},
    CommandSpec{"compare-menus", Command::CompareMenus, "USER1 USER2",
                N_("the entries two users get differently, each with its rule (administrators "
                   "only); exit 0 same, 1 different"),
                2, 2},
    CommandSpec{"init-db", Command::InitDb, "",
                N_("create or upgrade the database's schema and default data, say what was done "
                   "(safe to run again)")},
    CommandSpec{"audit", Command::Audit, "",
                N_("the launches recorded from the menu, oldest first (an administrator sees "
                   "everyone's)")},
    CommandSpec{"check", Command::Check, "",
                N_("load the module and its siblings, initialise and terminate them, and exit")},
    CommandSpec{"screenshot", Command::Screenshot, "FILE.png",
                N_("draw the desktop window with the menu off screen (no display needed) and write "
                   "it as a PNG picture; with --expand, --select TEXT and --search TEXT"),
                1, 1},
};

// One row of Flags(). name includes the two dashes, because FindFlag compares it with the argument
// as typed, up to any equals sign.
struct FlagSpec {
    std::string_view name;
    // Does double duty: the help prints it after the name, and the parser demands a value exactly
    // when it is not empty.
    std::string_view value; // empty: a switch
    std::string_view help;
    // Takes the value; the reason when it does not fit.
    std::function<std::optional<std::string>(CommandLine&, const std::string&)> apply;
};

// A flag that takes any value.
auto Taking(void (*set)(CommandLine&, const std::string&)) {
    // Captures the function pointer by value, so the returned closure stays valid after Taking has
    // returned. The lambdas in the table must capture nothing, or they would not convert to that
    // pointer.
    return [set](CommandLine& line, const std::string& value) -> std::optional<std::string> {
        set(line, value);
        return std::nullopt;
    };
}

// A request code is one byte: a whole number from 0 to 255, nothing else.
std::optional<std::string> ApplyRequest(CommandLine& line, const std::string& value) {
    // Unsigned, so that from_chars refuses a minus sign instead of reading a negative number.
    unsigned number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Each test stops a different input: 99999999999 overflows and sets error, "12a" parses as 12
    // but leaves end before the last character, and 256 parses completely but does not fit a byte.
    if (error != std::errc() || end != value.data() + value.size() || value.empty() || number > 255)
        return common::Tr("--request takes a whole number from 0 to 255, not %s", Quoted(value));
    line.request = static_cast<std::uint8_t>(number);
    return std::nullopt;
}

// The comparison is exact, so "JSON" is refused. line.format stays unset until a value fits, which
// lets ParseCommandLine tell whether the flag was given.
std::optional<std::string> ApplyFormat(CommandLine& line, const std::string& value) {
    if (value == "tsv")
        line.format = ListingFormat::Tsv;
    else if (value == "json")
        line.format = ListingFormat::Json;
    else
        return common::Tr("--format takes tsv or json, not %s", Quoted(value));
    return std::nullopt;
}

// A day of the calendar, written YYYY-MM-DD.
std::optional<std::string> ApplySince(CommandLine& line, const std::string& value) {
    // The zeros matter when the shape test stops early: the date below is then still built from
    // defined values, and month 0 is no valid month.
    int year = 0;
    unsigned month = 0, day = 0;
    // The length is tested first, so the indexes and pointers after it stay inside the string.
    // Each from_chars must also stop exactly at the end of its field: in "2024-1a-05" the month
    // stops after the 1, and the day is refused.
    const bool shaped =
        value.size() == 10 && value[4] == '-' && value[7] == '-' &&
        std::from_chars(value.data(), value.data() + 4, year).ptr == value.data() + 4 &&
        std::from_chars(value.data() + 5, value.data() + 7, month).ptr == value.data() + 7 &&
        std::from_chars(value.data() + 8, value.data() + 10, day).ptr == value.data() + 10;
    // Building the date checks nothing by itself; ok() does, with the length of the month and leap
    // years: 2024-02-29 passes, 2023-02-29 does not.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!shaped || !date.ok())
        return common::Tr("--since takes a day written YYYY-MM-DD, not %s", Quoted(value));
    // The text is kept as typed, not the parsed date. It is ten characters long here, so an empty
    // since can stand for a flag that was not given.
    line.since = value;
    return std::nullopt;
}

// Like ApplyFormat, leaves the line untouched when the value is refused.
std::optional<std::string> ApplyFrontEnd(CommandLine& line, const std::string& value) {
    if (value == "desktop")
        line.front_end = FrontEndChoice::Desktop;
    else if (value == "terminal")
        line.front_end = FrontEndChoice::Terminal;
    else
        return common::Tr("--front-end takes desktop or terminal, not %s", Quoted(value));
    return std::nullopt;
}

// Built on the first call and shared afterwards. The vector is const and lives until the program
// ends, so the pointers FindFlag returns stay valid. It cannot be constexpr like kCommands because
// std::function allows no such objects.
const std::vector<FlagSpec>& Flags() {
    static const std::vector<FlagSpec> flags = {
        {"--ini", "FILE", N_("the INI file (default ~/.config/kevo/kevo.ini)"),
         Taking([](CommandLine& c, const std::string& v) { c.ini_file = v; })},
        {"--db", "DB",
         N_("the database: a SQLite file, or a PostgreSQL server as a postgresql:// URI or a "
            "key=value connection string (default: [kevo] database of the INI file, else "
            "~/.local/share/kevo/kevo.db)"),
         Taking([](CommandLine& c, const std::string& v) { c.database = v; })},
        {"--log", "FILE",
         N_("the host's log (default: [kevo] log of the INI file, else "
            "~/.local/state/kevo/kevo-host.log)"),
         Taking([](CommandLine& c, const std::string& v) { c.log_file = v; })},
        {"--user", "USER",
         N_("sign in as USER of the database, with USER's password (default: the operating-system "
            "user, without a password)"),
         Taking([](CommandLine& c, const std::string& v) { c.user = v; })},
        {"--open-at", "KEY",
         N_("open the menu at the entry of this procedure key, as a caller that had it in force"),
         Taking([](CommandLine& c, const std::string& v) { c.open_at = v; })},
        {"--request", "N", N_("the request code the menu is called with, 0 to 255 (default 0)"),
         ApplyRequest},
        {"--format", "tsv|json",
         N_("print-menu and audit: tab-separated with every column, or JSON (default: print-menu's "
            "six columns)"),
         ApplyFormat},
        {"--since", "DATE", N_("audit: only the launches on or after this day (YYYY-MM-DD, UTC)"),
         ApplySince},
        {"--password-stdin", "",
         N_("read the password from standard input instead of the terminal"),
         Taking([](CommandLine& c, const std::string&) { c.password_from_stdin = true; })},
        {"--front-end", "desktop|terminal",
         N_("show the menu in a desktop window or in this terminal (default: desktop when DISPLAY "
            "or WAYLAND_DISPLAY is set)"),
         ApplyFrontEnd},
        {"--expand", "", N_("screenshot: open every node of the tree first"),
         Taking([](CommandLine& c, const std::string&) { c.expand = true; })},
        {"--select", "TEXT", N_("screenshot: select the row of the tree with this text first"),
         Taking([](CommandLine& c, const std::string& v) { c.select = v; })},
        {"--search", "TEXT", N_("screenshot: then search the tree for this text"),
         Taking([](CommandLine& c, const std::string& v) { c.search = v; })},
        {"--help", "", N_("show this help and exit"),
         Taking([](CommandLine& c, const std::string&) { c.command = Command::Help; })},
        {"--verbose", "",
         N_("check: also the settings in force and where each came from, the database, and each "
            "sibling's library with the time its entries took"),
         Taking([](CommandLine& c, const std::string&) { c.verbose = true; })},
        {"--version", "", N_("show the version and exit (alone)"),
         Taking([](CommandLine& c, const std::string&) { c.version = true; })},
    };
    return flags;
}

// Whole names only: a shortened "--verb" is not taken for --verbose.
const FlagSpec* FindFlag(std::string_view name) {
    for (const auto& flag : Flags())
        if (flag.name == name)
            return &flag;
    return nullptr;
}

// Skips the nameless row of the menu, so an empty argument is reported as an unknown command
// instead of opening the menu.
const CommandSpec* FindCommand(std::string_view name) {
    for (const auto& command : kCommands)
        if (!command.name.empty() && command.name == name)
            return &command;
    return nullptr;
}

} // namespace

// Flags and words may come in any order, since one pass sorts them and the checks across flags
// wait until the end. After an error command_line may be half filled, so callers must look at
// error first.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.command_line;
    // Kept apart from line.command, which --help writes to during the loop; null means that no
    // command word has been seen yet.
    const CommandSpec* command = nullptr;
    bool help = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A single dash does not make a flag, so "-x" is read as a word. A bare "--" is looked up
        // like other flags and is unknown; it does not end the flags.
        if (argument.rfind("--", 0) == 0) {
            // Splits at the first equals sign, so "--db=host=a port=5" yields the value "host=a
            // port=5". Without one, find returns npos and substr takes the whole argument.
            const auto equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            const FlagSpec* flag = FindFlag(name);
            if (!flag) {
                parsed.error = common::Tr("unknown flag %s", name);
                return parsed;
            }
            std::string value;
            if (!flag->value.empty()) {
                // An attached value may be empty, as in "--ini=". Otherwise the next argument is
                // consumed whatever it looks like, and ++i keeps the loop from reading it again.
                if (equals != std::string::npos)
                    value = argument.substr(equals + 1);
                else if (i + 1 < arguments.size())
                    value = arguments[++i];
                else {
                    parsed.error =
                        common::Tr("flag %s needs a value (%s)", name, std::string(flag->value));
                    return parsed;
                }
            } else if (equals != std::string::npos) {
                parsed.error = common::Tr("flag %s takes no value", name);
                return parsed;
            }
            // Switches get the empty value. The first flag that refuses its value ends the parse.
            if (auto problem = flag->apply(line, value)) {
                parsed.error = std::move(*problem);
                return parsed;
            }
            // --help shows itself through line.command, which is overwritten after the loop, so
            // the request is remembered here.
            help = help || line.command == Command::Help;
            continue;
        }
        // The first word names the command and the following ones fill its operands: with
        // "compare-menus a b c", a and b are stored and c falls through to the unexpected argument
        // below.
        if (command && line.operands.size() < command->most) {
            line.operands.push_back(argument);
            continue;
        }
        if (command) {
            parsed.error = common::Tr("unexpected argument %s", argument);
            return parsed;
        }
        command = FindCommand(argument);
        if (!command) {
            parsed.error = common::Tr("unknown command %s", argument);
            return parsed;
        }
    }
    // Can be tested only now, as operands may follow flags. Returning here is also what makes the
    // calls of front() below valid: the three commands that use it have a least of 1.
    if (command && line.operands.size() < command->least) {
        parsed.error =
            common::Tr("%s needs %s", std::string(command->name), std::string(command->operand));
        return parsed;
    }
    if (command && command->command == Command::RunScript)
        line.script = line.operands.front();
    if (command && command->command == Command::SetPassword)
        line.password_user = line.operands.front();
    if (command && command->command == Command::Screenshot)
        line.picture = line.operands.front();
    // Help wins over a named command, and with neither the menu is run.
    line.command = help ? Command::Help : command ? command->command : Command::Run;
    // The flag must be the sole argument, so "check --version" is an error. Returning here skips
    // the checks below, which would otherwise judge flags against Command::Version.
    if (line.version) {
        if (arguments.size() != 1)
            parsed.error = common::Tr("--version takes no other argument");
        line.command = Command::Version;
        return parsed;
    }
    // set-password names its user itself and signs nobody in; a --user beside it would leave
    // unclear whose password changes.
    if (line.command == Command::SetPassword && !line.user.empty())
        parsed.error = common::Tr("set-password takes its user as USER, not --user");
    // This check and its neighbours let Help through, so adding --help to a line never trips them.
    // They assign without returning, so when several fail the last one is reported.
    if (line.format && line.command != Command::PrintMenu && line.command != Command::Audit &&
        line.command != Command::Help)
        parsed.error = common::Tr("--format belongs to print-menu and audit");
    if (!line.since.empty() && line.command != Command::Audit && line.command != Command::Help)
        parsed.error = common::Tr("--since belongs to audit");
    if (line.verbose && line.command != Command::Check && line.command != Command::Help)
        parsed.error = common::Tr("--verbose belongs to check");
    return parsed;
}

std::string VersionLine() {
    return std::string("kevo-host ") + KEVO_VERSION;
}

// Commands and flags come from the same tables the parser walks, so a new row appears here by
// itself. The closing part on INI files and keys is plain text and must be edited by hand.
std::string HelpText() {
    std::string text = common::Tr("usage: kevo-host [COMMAND] [FLAGS]\n\ncommands:\n");
    for (const auto& command : kCommands) {
        std::string head = command.name.empty() ? common::Tr("(none)") : std::string(command.name);
        if (!command.operand.empty())
            head += " " + std::string(command.operand);
        // Help texts start 20 characters after the indent: "run-script FILE" has 15, so 5 spaces
        // follow. "compare-menus USER1 USER2" has 25 and gets one space; the test also keeps the
        // unsigned subtraction from wrapping round.
        text += "  " + head + std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') +
                common::Translated(command.help.data()) + "\n";
    }
    text += common::Tr("\nflags:\n");
    for (const auto& flag : Flags()) {
        std::string head(flag.name);
        if (!flag.value.empty())
            head += " " + std::string(flag.value);
        // Same column as the commands: "--ini FILE" gets 10 spaces, the longer "--front-end
        // desktop|terminal" just one.
        text += "  " + head + std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') +
                common::Translated(flag.help.data()) + "\n";
    }
    text += common::Tr(
        "\nINI files, read key by key, each winning over those before it:\n"
        "  the site's: $KEVO_SYSTEM_INI (default /etc/kevo/kevo.ini), then kevo/kevo.ini in\n"
        "  each folder of $XDG_CONFIG_DIRS (default /etc/xdg), the first folder last;\n"
        "  then the user's (--ini FILE); a site file's [site] fixed=kevo.database,kevo.log\n"
        "  names keys that the user's file cannot change.\n"
        "  [kevo]     database=DB  log=FILE  audit_retention_days=365  sign_in_delay_ms=1000\n"
        "  [globals]  application=KEVO  hide_tree=1  version=1.0  flags=\n"
        "             (ZEG:APLICACION, ZEG:OCULTAARBOL, ZEG:CNFOPCION, GLO:BOTON)\n"
        "\nkeys in the terminal: F2 shows the hidden menu, F10 quits; the help line lists the "
        "rest.\nin the desktop window: F2 (Window menu) brings the menu back, Ctrl+Q quits; "
        "Help lists the rest.\n");
    return text;
}

} // namespace host
