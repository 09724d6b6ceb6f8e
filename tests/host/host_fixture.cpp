// The fixture's runs of kevo-host.
#include "tests/host/host_fixture.h"

#include <sstream>

#include "environment/runtime/installation.h"
#include "environment/store/database.h"

namespace hosttest {

// Builds the command line and environment for each kevo-host run and hands them to RunChild.
// HostOnly is the base: Host adds the fixture's file options to it, and CreateDatabase, MenuTexts
// and Script go through Host. Sql opens the database in the test process itself, at the same
// DatabaseLocation that Host passes, so its changes are there for the next run. InstalledCopy only
// prepares a second program tree and points program_ at it, after which the same methods run the
// copy.
ChildResult HostFixture::HostOnly(const std::vector<std::string>& arguments,
                                  const std::string& input, const std::string& stdout_file) const {
    std::vector<std::string> command = {program_.string()};
    // The shell gets the program as $0 and the arguments as "$@", so none of them needs quoting,
    // and the file name travels in a variable for the same reason. exec replaces the shell, so the
    // exit status is the program's own.
    if (!stdout_file.empty())
        command = {"/bin/sh", "-c", "exec \"$0\" \"$@\" > \"$KEVO_TEST_STDOUT\"",
                   program_.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Inserted last so that the wrapper comes first and covers the shell too, when there is one.
    command.insert(command.begin(), wrapper_.begin(), wrapper_.end());
    const std::string home = (dir_ / "home").string();
    std::map<std::string, std::string> environment = {
        {"HOME", home},
        // No display: the menu's front end is chosen as on a machine without one.
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_DATA_HOME", home + "/data"},
        {"XDG_STATE_HOME", home + "/state"},
        {"XDG_CONFIG_HOME", home + "/config"},
        // The site's INI files are the test's own, there only when it writes them.
        {"KEVO_SYSTEM_INI", SiteIni().string()},
        {"XDG_CONFIG_DIRS", (dir_ / "xdg").string()},
        {"KEVO_TEST_STDOUT", stdout_file}};
    // insert keeps keys that are already present, so environment_ can add variables but not
    // replace those set above; a HOME given there has no effect.
    environment.insert(environment_.begin(), environment_.end());
    return RunChild(command, environment, input);
}

ChildResult HostFixture::Host(std::vector<std::string> arguments, const std::string& input) const {
    // An INI file named on the command line must exist; a test writes settings into it.
    if (!std::filesystem::exists(dir_ / "kevo.ini"))
        WriteFile(dir_ / "kevo.ini", "");
    const std::vector<std::string> files = {
        "--db", DatabaseLocation(), "--log", Log().string(), "--ini", (dir_ / "kevo.ini").string()};
    // The options go at the end, which keeps the command name first.
    arguments.insert(arguments.end(), files.begin(), files.end());
    return HostOnly(arguments, input);
}

// A failed ASSERT returns from this function only; the calling test carries on.
void HostFixture::CreateDatabase() const {
    const auto run = Host({"print-menu"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

// The connection is opened for this call and closed on return, before the next host run starts.
void HostFixture::Sql(const std::string& sql) const {
    store::Database db(DatabaseLocation());
    db.Execute(sql);
}

// Keeps only the third column: "082\t-3\tAccidentes\t" gives "Accidentes".
std::vector<std::string> HostFixture::MenuTexts(std::vector<std::string> extra) const {
    extra.insert(extra.begin(), "print-menu");
    const auto run = Host(extra);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> texts;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line); // heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string order, level, text;
        std::getline(fields, order, '\t');
        std::getline(fields, level, '\t');
        std::getline(fields, text, '\t');
        texts.push_back(text);
    }
    return texts;
}

ChildResult HostFixture::Script(const std::string& script, std::vector<std::string> extra,
                                const std::string& input) const {
    // Every call uses this one file name, so a script lasts only until the next call.
    const auto file = dir_ / "session.script";
    WriteFile(file, script);
    extra.insert(extra.begin(), {"run-script", file.string()});
    return Host(extra, input);
}

std::string HostFixture::User() const {
    const auto run = RunChild({"/usr/bin/id", "-un"});
    // Cuts the newline that id prints; the result is empty if id printed nothing.
    return run.out.substr(0, run.out.find('\n'));
}

void InstalledCopy::SetUp() {
    // KEVO_HOST is bin/kevo-host of a build tree laid out as an installed one.
    const auto built = std::filesystem::path(KEVO_HOST).parent_path().parent_path();
    const auto& layout = winrt::installation::InstalledLayout();
    std::filesystem::create_directories(Installed("bin"));
    for (const auto& folder : {layout.libraries, layout.data, layout.programs / "executables"}) {
        // A recursive copy creates the target folder but not the folders above it, so those are
        // made first.
        std::filesystem::create_directories(Installed(folder).parent_path());
        std::filesystem::copy(built / folder, Installed(folder),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::copy_file(KEVO_HOST, Installed("bin") / "kevo-host");
    // Later runs start the copy, so a test can delete from Libraries() or Executables() without
    // touching the build tree.
    program_ = Installed("bin") / "kevo-host";
}

std::filesystem::path InstalledCopy::Libraries() const {
    return Installed(winrt::installation::InstalledLayout().libraries);
}

std::filesystem::path InstalledCopy::Executables() const {
    return Installed(winrt::installation::InstalledLayout().programs / "executables");
}

} // namespace hosttest
