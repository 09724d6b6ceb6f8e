// kevo-host: the host program. It reads its settings, signs the person in, loads the module with
// its error and INI-file managers and runs the chosen command: the menu in the terminal, a
// printed menu, a scripted session, a password change or a load check.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "environment/host/command_line.h"
#include "environment/host/host_log.h"
#include "environment/host/interactive_session.h"
#include "environment/host/log_error_class.h"
#include "environment/host/module_lifetime.h"
#include "environment/host/notices.h"
#include "environment/host/os_user.h"
#include "environment/host/print_menu.h"
#include "environment/host/script_parser.h"
#include "environment/host/script_session.h"
#include "environment/host/session_globals.h"
#include "environment/host/set_password.h"
#include "environment/host/sign_in.h"
#include "environment/host/store_hookup.h"
#include "executables/run_log.h"
#include "frontends/terminal/terminal_front_end.h"
#include "runtime/runtime_control.h"

namespace {

constexpr int kUsageError = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "kevo-host: %s\n", message.c_str());
    return 1;
}

// The module, its siblings and the executables the menu runs live beside the program.
struct Locations {
    std::filesystem::path library;
    std::filesystem::path executables;
};

Locations Find() {
    const auto libraries = host::LibraryDirectory();
    return {libraries / "libkevo.so", libraries.parent_path() / "executables"};
}

std::string ReadScript(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read script " + path.string() + ": " +
                                 std::strerror(errno));
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

int RunCommand(const host::Settings& settings, host::HostLog& log) {
    host::Notices notices(log);
    const auto os_user = host::OperatingSystemUser();
    if (!os_user)
        return Fail("cannot find the operating-system user's name");
    const auto command = settings.command_line.command;
    if (command == host::Command::SetPassword)
        return host::SetPassword(settings, *os_user, notices);

    const Locations locations = Find();
    winrt::control::SetExecutableDirectory(locations.executables);
    ErrorStatusClass status;
    host::LogErrorClass errors(log);
    errors.Init(&status);
    INIClass ini;
    ini.Init(settings.ini_file.string());
    if (command == host::Command::Check) {
        host::ModuleLifetime module(locations.library, errors, ini);
        module.Terminate();
        return 0;
    }
    std::vector<host::ScriptAction> script;
    if (command == host::Command::RunScript) {
        auto parsed = host::ParseScript(ReadScript(settings.command_line.script));
        if (const auto* error = std::get_if<host::ScriptError>(&parsed))
            return Fail("script " + settings.command_line.script.string() + ": " + error->message);
        script = std::get<std::vector<host::ScriptAction>>(std::move(parsed));
    }
    if (command == host::Command::Run)
        if (const auto problem = terminal::TerminalFrontEnd::Unusable())
            return Fail(*problem + " (print-menu and run-script need none)");
    auto store = host::OpenStore(settings, *os_user, notices);
    host::SignedInUser user = host::SignIn(*store, settings, *os_user);
    host::FillSessionGlobals(user, settings);
    explicit_bzero(user.password.data(), user.password.size());
    notices.Tell("signed in as " + user.record.name + " (group " + user.record.group + ")");
    host::StoreHookup hookup(store, notices, command != host::Command::PrintMenu);
    host::ModuleLifetime module(locations.library, errors, ini);
    switch (command) {
    case host::Command::Run:
        return host::RunInteractive(module, notices, log.Path());
    case host::Command::PrintMenu:
        return host::PrintMenu(module, user.record.name, std::cout);
    case host::Command::RunScript:
        return host::RunScript(module, notices, script, log.Path(), std::cout);
    default:
        return Fail("cannot run this command here");
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    winrt::control::BecomeHostThread();
    const auto parsed = host::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        std::fprintf(stderr, "kevo-host: %s (see kevo-host --help)\n", parsed.error->c_str());
        return kUsageError;
    }
    if (parsed.command_line.command == host::Command::Help) {
        std::fputs(host::HelpText().c_str(), stdout);
        return 0;
    }
    try {
        INIClass ini;
        ini.Init(parsed.command_line.ini_file.value_or(host::DefaultIniFile()).string());
        const host::Settings settings = host::ResolveSettings(parsed.command_line, ini);
        host::HostLog log(settings.log_file);
        // The stand-in executables report their runs (password masked) to the host's log.
        setenv(standin::kExecutableLogVariable, log.Path().c_str(), 1);
        return RunCommand(settings, log);
    } catch (const std::exception& failure) {
        return Fail(failure.what());
    }
}
