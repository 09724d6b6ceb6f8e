// kevo-host: the host program. It reads its settings, signs the person in, loads the module with
// its error and INI-file managers and runs the chosen command: the menu in the terminal, a
// printed menu, a scripted session, a password change or a load check. Built as kevo-host, and
// with the desktop window as kevo-host-desktop (program_handover.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/executables/run_log.h"
#include "environment/host/audit_command.h"
#include "environment/host/audit_writer.h"
#include "environment/host/check_command.h"
#include "environment/host/command_line.h"
#include "environment/host/desktop_program.h"
#include "environment/host/explain_command.h"
#include "environment/host/host_log.h"
#include "environment/host/init_db.h"
#include "environment/host/input_file.h"
#include "environment/host/launch_audit.h"
#include "environment/host/log_error_class.h"
#include "environment/host/module_lifetime.h"
#include "environment/host/notices.h"
#include "environment/host/os_user.h"
#include "environment/host/output_channel.h"
#include "environment/host/print_menu.h"
#include "environment/host/program_handover.h"
#include "environment/host/program_run_notices.h"
#include "environment/host/script_parser.h"
#include "environment/host/script_session.h"
#include "environment/host/session_globals.h"
#include "environment/host/set_password.h"
#include "environment/host/settings_layers.h"
#include "environment/host/sign_in.h"
#include "environment/host/store_hookup.h"
#include "environment/runtime/installation.h"
#include "environment/runtime/runtime_control.h"
#ifdef KEVO_HAS_DESKTOP
#include "environment/host/desktop_session.h"
#endif
#include "environment/frontends/terminal/terminal_front_end.h"
#include "environment/host/interactive_session.h"

namespace {

constexpr int kUsageError = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "kevo-host: %s\n", common::SafeLine(message).c_str());
    return 1;
}

// The module and its siblings live in the installation's library folder, the executables the
// menu runs in its program folder and the module's images in its data folder.
std::filesystem::path ModuleLibrary() {
    return winrt::installation::LibraryFolder() / "libkevo.so";
}

// The script's actions; throws std::runtime_error when it cannot be read, holds a line that is
// not an action or holds no action at all, before anything else has happened.
std::vector<host::ScriptAction> LoadScript(const std::filesystem::path& path) {
    const std::string shown = common::Echoed(path.string(), common::kEchoedPathCharacters);
    auto parsed = host::ParseScript(host::ReadInputFile(path, N_("script")));
    if (const auto* error = std::get_if<host::ScriptError>(&parsed))
        throw common::Failure(common::Text("script %s: %s", shown, error->message));
    auto actions = std::get<std::vector<host::ScriptAction>>(std::move(parsed));
    if (actions.empty())
        throw common::Failure(common::Text("script %s holds no action", shown));
    return actions;
}

// What a command printed must have reached standard output; a full disk or a closed pipe is a
// failure of the command.
int OutputWritten(int status, host::OutputChannel& channel) {
    const int error = channel.Finish();
    if (error == 0)
        return status;
    return Fail(common::Tr("cannot write to standard output: %s", std::strerror(error)));
}

// Whether the menu opens in a desktop window: forced by --front-end, else where there is a
// display. A desktop window forced where there can be none is a usage error.
std::variant<bool, std::string> ChooseDesktop(host::FrontEndChoice choice) {
    const auto problem = host::DisplayProblem();
    if (choice == host::FrontEndChoice::Desktop && problem)
        return *problem;
    return choice == host::FrontEndChoice::Desktop ||
           (choice == host::FrontEndChoice::Automatic && !problem);
}

#ifdef KEVO_HAS_DESKTOP
host::DesktopOptions DesktopOptionsOf(const host::Settings& settings, host::HostLog& log) {
    return {settings.application, winrt::installation::DataFolder() / "images",
            [&log](const std::string& line) { log.Write(line); }, log.Path()};
}
#endif

// Signs the person in, fills the globals, installs the store and runs the menu's command.
int RunMenuCommand(const host::Settings& settings, const std::string& os_user, ErrorClass& errors,
                   INIClass& ini, host::HostLog& log, host::Notices& notices,
                   [[maybe_unused]] bool desktop) {
    const auto command = settings.command_line.command;
    const auto& operands = settings.command_line.operands;
    const auto script = command == host::Command::RunScript
                            ? LoadScript(settings.command_line.script)
                            : std::vector<host::ScriptAction>{};
    if (command == host::Command::Run && !desktop)
        if (const auto problem = terminal::TerminalFrontEnd::Unusable())
            return Fail(common::Tr("%s (print-menu and run-script need none)", *problem));
    auto store = host::OpenStore(settings, os_user, notices);
    host::SignedInUser user;
    try {
        user = host::SignIn(*store, settings, os_user);
        host::FillSessionGlobals(user, settings);
    } catch (const std::runtime_error& refusal) {
        // The refusal names the user and never holds the password.
        explicit_bzero(user.password.data(), user.password.size());
        log.Write(std::string("failed sign-in: ") + refusal.what());
        throw;
    }
    explicit_bzero(user.password.data(), user.password.size());
    notices.Tell(common::Text("signed in as %s (group %s)", common::Echoed(user.record.name),
                              common::Echoed(user.record.group)));
    if (user.administrator_withheld)
        notices.Tell(common::Text("the administrator right of %s is not given: the server did "
                                  "not ask this session's password",
                                  common::Echoed(user.record.name)));
    // Commands that only read the menu record nothing in the shared tables.
    host::StoreHookup hookup(store, notices,
                             command == host::Command::Run || command == host::Command::RunScript);
    // A store that cannot answer stops every command here, with its reason, rather than
    // answering as a store of refusals.
    hookup.ReadNow(user.record.name);
    host::OutputChannel channel(STDOUT_FILENO);
    std::ostream out(&channel);
    if (command == host::Command::Audit) {
        // Standard output is the audit's; what the clean-up removed is said on standard error.
        if (user.record.administrator)
            if (const auto removed =
                    host::RemoveExpiredLaunches(*store, settings.audit_retention_days, notices);
                removed.value_or(0) > 0)
                std::fprintf(
                    stderr, "kevo-host: %s\n",
                    host::RemovalText(*removed, settings.audit_retention_days).Shown().c_str());
        return OutputWritten(host::PrintAudit(*store, settings, user.record, out), channel);
    }
    // Only sessions a person or a script drives launch anything of their own. The audit writer
    // has a connection of its own, opened at the first launch.
    std::optional<host::AuditWriter> audit_writer;
    std::optional<host::LaunchAudit> audit;
    if (command == host::Command::Run || command == host::Command::RunScript) {
        audit_writer.emplace(
            [location = settings.database, os_user] {
                return std::make_unique<store::Store>(location, os_user, store::SchemaUse::Require);
            },
            host::DefaultAuditSpool(settings.database),
            [&notices](const common::Message& line) { notices.Tell(line); });
        audit.emplace(*audit_writer, notices, host::AuditedUsers{os_user, user.record.name});
    }
    host::ProgramRunNotices program_runs(notices, [&audit](const winrt::control::ProgramRun& run) {
        if (audit)
            audit->ProgramRan(run);
    });
    host::ModuleLifetime module(ModuleLibrary(), errors, ini);
    module.SetCall({settings.command_line.request, settings.command_line.open_at});
    module.OnMenuOpen([&hookup] { hookup.MenuOpening(); });
    // What a command answers is printed only when every read of the store it made succeeded.
    const auto answer = [&](const std::function<int(std::ostream&)>& run) {
        std::ostringstream answered;
        const int status = run(answered);
        if (const auto failed = store->FailedRead())
            return Fail(failed->Shown());
        out << answered.str();
        return OutputWritten(status, channel);
    };
    if (command == host::Command::PrintMenu)
        return answer([&](std::ostream& to) {
            return host::PrintMenu(
                module, user.record.name,
                settings.command_line.format.value_or(host::ListingFormat::Plain), to);
        });
    // A session that met a store which could not answer ends with the store's reason.
    const auto session = [&](int status) {
        if (const auto failed = store->FailedRead())
            return Fail(failed->Shown());
        return status;
    };
    if (command == host::Command::RunScript)
        return OutputWritten(session(host::RunScript(module, notices, script, log.Path(), out)),
                             channel);
    if (command == host::Command::Explain)
        return answer([&](std::ostream& to) {
            return host::ExplainMenu(module, settings, user.record,
                                     operands.empty() ? std::string() : operands.front(), to);
        });
    if (command == host::Command::CompareMenus)
        return answer([&](std::ostream& to) {
            return host::CompareMenus(module, settings, *store, user.record, to);
        });
#ifdef KEVO_HAS_DESKTOP
    if (command == host::Command::Screenshot)
        return host::TakeScreenshot(module, notices, DesktopOptionsOf(settings, log),
                                    {settings.command_line.picture, settings.command_line.expand,
                                     settings.command_line.select, settings.command_line.search});
    if (desktop)
        return session(host::RunDesktop(module, notices, DesktopOptionsOf(settings, log)));
#endif
    return session(host::RunInteractive(module, notices, log.Path()));
}

int RunCommand(const host::Settings& settings, const host::LayeredSettings& layers, INIClass& ini,
               host::HostLog& log) {
    host::Notices notices(log);
    const auto os_user = host::OperatingSystemUser();
    if (!os_user)
        return Fail(common::Tr("cannot find the operating-system user's name"));
    if (settings.command_line.command == host::Command::SetPassword)
        return host::SetPassword(settings, *os_user, notices);
    if (settings.command_line.command == host::Command::InitDb)
        return host::InitDatabase(settings, *os_user, notices);
    winrt::control::SetExecutableDirectory(winrt::installation::ProgramFolder() / "executables");
    ErrorStatusClass status;
    host::LogErrorClass errors(log);
    errors.Init(&status);
    if (settings.command_line.command != host::Command::Check)
        return RunMenuCommand(settings, *os_user, errors, ini, log, notices,
                              settings.command_line.command == host::Command::Run &&
                                  std::get<bool>(ChooseDesktop(settings.command_line.front_end)));
    host::OutputChannel channel(STDOUT_FILENO);
    std::ostream out(&channel);
    return OutputWritten(host::RunCheck(ModuleLibrary(), errors, ini, settings, layers, out),
                         channel);
}

} // namespace

int main(int argc, char** argv) {
    // The person's character set (the terminal, the text fitting) and the language of the
    // system's messages; no number, date or sort the host makes depends on the other categories,
    // which stay "C" and so are not read from disk at every start.
    const auto locale_problem = common::UsePersonsLocale();
    const auto locale_directory = common::LocaleDirectory();
    common::StartTranslations(locale_directory);
    winrt::control::BecomeHostThread();
    const auto parsed = host::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        std::fprintf(
            stderr, "kevo-host: %s\n",
            common::Tr("%s (see kevo-host --help)", common::SafeLine(*parsed.error)).c_str());
        return kUsageError;
    }
    if (parsed.command_line.command == host::Command::Help) {
        std::fputs(host::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.command_line.command == host::Command::Version) {
        std::fputs((host::VersionLine() + "\n").c_str(), stdout);
        return 0;
    }
    const auto desktop = ChooseDesktop(parsed.command_line.front_end);
    if (const auto* problem = std::get_if<std::string>(&desktop);
        problem && parsed.command_line.command == host::Command::Run) {
        std::fprintf(stderr, "kevo-host: %s\n", problem->c_str());
        return kUsageError;
    }
#ifndef KEVO_HAS_DESKTOP
    if (parsed.command_line.command == host::Command::Screenshot ||
        (parsed.command_line.command == host::Command::Run && std::get<bool>(desktop))) {
        std::fprintf(stderr, "kevo-host: %s\n", host::RunDesktopProgram(argv).c_str());
        return kUsageError;
    }
#endif
    try {
        const auto user_file = parsed.command_line.ini_file.value_or(host::DefaultIniFile());
        const auto layers = host::LayeredSettings::Read(host::SiteIniFiles(), user_file,
                                                        parsed.command_line.ini_file.has_value());
        // The module's INI-file manager is the user's file, the one a module may write to.
        INIClass ini;
        ini.Init(user_file.string());
        const host::Settings settings = host::ResolveSettings(parsed.command_line, layers);
        host::HostLog log(settings.log_file);
        log.Write(host::VersionLine() + " starts");
        for (const auto& notice : layers.OverriddenNotices())
            log.Write(notice);
        if (locale_problem)
            log.Write(*locale_problem);
        if (const auto problem = common::CatalogueProblem(locale_directory))
            log.Write(*problem);
        // The stand-in executables report their runs (password masked) to the host's log.
        setenv(standin::kExecutableLogVariable, log.Path().c_str(), 1);
        return RunCommand(settings, layers, ini, log);
    } catch (const std::exception& failure) {
        return Fail(common::MessageOf(failure).Shown());
    }
}
