// Running another module's executable: the command line, the one argument the program receives,
// where the program is looked for, and what happens when it cannot run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "environment/runtime/program_runs.h"
#include "tests/dispatch/dispatch_fixture.h"

namespace kevo::test {
namespace {

namespace fs = std::filesystem;

// A script under the given name that leaves a marker file when it runs.
void PlantProgram(const fs::path& directory, std::string_view name, const fs::path& marker) {
    fs::create_directories(directory);
    const fs::path program = directory / name;
    std::ofstream(program) << "#!/bin/sh\n: > '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
}

// Whether a child of this process is left as a zombie.
bool HasZombieChild() {
    const std::string parent = std::to_string(::getpid());
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its last ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == parent && state == "Z")
            return true;
    }
    return false;
}

class RunExecutableTest : public DispatchFixture {
  protected:
    void SetUp() override {
        DispatchFixture::SetUp();
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "";
        saved_directory = fs::current_path();
    }
    void TearDown() override {
        ::setenv("PATH", saved_path.c_str(), 1);
        fs::current_path(saved_directory);
        winrt::control::SetExecutableDirectory(KEVO_EXECUTABLES_DIR);
        DispatchFixture::TearDown();
    }

    void AcceptAbsenteeism() {
        Load("Ausentismo", "Xausm:TreeApp");
        DispatchEntry(state);
    }

    fs::path Scratch(std::string_view name) const { return scratch.Path() / name; }

    std::string saved_path;
    fs::path saved_directory;
};

struct CommandLineCase {
    std::string name;
    std::string parameters;
    std::string command_line; // without trailing blanks
    std::string argument;     // as logged, password masked
};

TEST_F(RunExecutableTest, TheProgramGetsTheParameterTextAsItsOneArgument) {
    const std::string long_text(300, 'x');
    const std::vector<CommandLineCase> cases{
        {"blanks inside", "ANA MARIA,pw,1,G 7,MI EMPRESA   ",
         "XAUS.exe ANA MARIA,pw,1,G 7,MI EMPRESA", "ANA MARIA,********,1,G 7,MI EMPRESA"},
        {"leading blanks", "  ANA,pw,1,G,C", "XAUS.exe   ANA,pw,1,G,C", "  ANA,********,1,G,C"},
        {"empty globals", "ANA,,1,,", "XAUS.exe ANA,,1,,", "ANA,********,1,,"},
        {"cut at 255", long_text, "XAUS.exe " + long_text.substr(0, 246), long_text.substr(0, 246)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CommandLineCase& c = cases[i];
        SCOPED_TRACE(c.name);
        state.loc.LaunchParameters = c.parameters;
        AcceptAbsenteeism();
        EXPECT_EQ(state.loc.Executable.Trimmed(), "XAUS.exe");
        EXPECT_EQ(state.loc.CommandLine.Trimmed(), c.command_line);
        const std::vector<standin::ExecutableRun> runs = WaitForRuns(i + 1);
        ASSERT_EQ(runs.size(), i + 1);
        EXPECT_EQ(runs[i], (standin::ExecutableRun{"XAUS.exe", "", {c.argument}}));
    }
}

// The command line is the file name and one blank; the program still gets one, empty, argument.
TEST_F(RunExecutableTest, AnEmptyParameterTextLeavesTheFileNameAndOneBlank) {
    state.loc.LaunchParameters = "";
    AcceptAbsenteeism();
    EXPECT_EQ(state.loc.CommandLine.View().substr(0, 9), "XAUS.exe ");
    EXPECT_TRUE(state.loc.CommandLine.View().substr(9).find_first_not_of(' ') ==
                std::string_view::npos);
    const std::vector<standin::ExecutableRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (standin::ExecutableRun{"XAUS.exe", "", {""}}));
}

// No character of a user name or password changes what runs: no shell ever sees them.
TEST_F(RunExecutableTest, ShellCharactersInTheCredentialsRunNothing) {
    const std::string dir = scratch.Path().string();
    const std::string user = "ana \"mar\xC3\xAD"
                             "a\" 'o'; touch " +
                             dir + "/u1 $(touch " + dir + "/u2) `touch " + dir + "/u3` \xC3\xB1";
    const std::string password = "p w\"';$(touch " + dir + "/p1)`touch " + dir + "/p2`|&>x";
    const std::string company = "ACME & $(id) \xC3\x91";
    const std::string parameters = user + "," + password + ",1,G 7," + company;
    ASSERT_LT(parameters.size(), 246u);
    // A descriptor of ours without close-on-exec must not reach the child either.
    const int ours = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(ours, 0);
    state.loc.LaunchParameters = parameters;

    AcceptAbsenteeism();

    const std::vector<standin::ExecutableRun> runs = WaitForRuns(1);
    ::close(ours);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0],
              (standin::ExecutableRun{"XAUS.exe", "", {user + ",********,1,G 7," + company}}));
    EXPECT_EQ(state.loc.CommandLine.Trimmed(), "XAUS.exe " + parameters);
    std::this_thread::sleep_for(200ms);
    for (const char* marker : {"u1", "u2", "u3", "p1", "p2"})
        EXPECT_FALSE(fs::exists(Scratch(marker))) << marker;
}

// The server's settings and password, and the host's own settings, stay with the host: a program
// run from the menu gets the person's environment without them.
TEST_F(RunExecutableTest, TheProgramGetsNoneOfTheHostsDatabaseOrOwnVariables) {
    const std::vector<std::string> withheld = {"PGPASSWORD", "PGPASSFILE", "PGHOST",
                                               "PGSERVICEFILE", "KEVO_OWN_SETTING"};
    for (const std::string& name : withheld)
        ::setenv(name.c_str(), "withheld-value", 1);
    state.loc.LaunchParameters = "ANA,pw,1,G,C";
    AcceptAbsenteeism();
    const std::vector<standin::ExecutableRun> runs = WaitForRuns(1);
    for (const std::string& name : withheld)
        ::unsetenv(name.c_str());
    ASSERT_EQ(runs.size(), 1u);
    std::vector<std::string> names;
    std::istringstream list(runs[0].environment);
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name);
    EXPECT_NE(std::find(names.begin(), names.end(), "PATH"), names.end()) << runs[0].environment;
    EXPECT_NE(std::find(names.begin(), names.end(), standin::kExecutableLogVariable), names.end())
        << runs[0].environment;
    for (const std::string& name : names)
        EXPECT_TRUE(!name.starts_with("PG") &&
                    (!name.starts_with("KEVO_") || name == standin::kExecutableLogVariable))
            << name;
}

struct PasswordCase {
    std::string name;
    std::string parameters;
    std::vector<std::string> secrets; // none of these may reach the log
    std::string argument;             // as logged
};

// Commas inside the user name, the password or the later fields never unmask any part of the
// password: the log, which the host copies into its transcript, holds none of it.
TEST_F(RunExecutableTest, NoPartOfAPasswordWithCommasReachesTheRunLog) {
    const std::vector<PasswordCase> cases{
        {"comma in the password",
         "ANA,pwone,pwtwo,1,G7,EMPRESA",
         {"pwone", "pwtwo"},
         "ANA,********,1,G7,EMPRESA"},
        {"commas in the user name",
         "ANA,MARIA,secreto,1,G7,EMPRESA",
         {"secreto"},
         "ANA,********,1,G7,EMPRESA"},
        {"commas in group and company",
         "ANA,secreto,1,G,7,EMP,RESA",
         {"secreto"},
         "ANA,********,7,EMP,RESA"},
        {"a comma as the step",
         "ANA,secreto,,,G7,EMPRESA",
         {"secreto"},
         "ANA,********,,G7,EMPRESA"},
        {"password ending in a comma",
         "ANA,secreto,,1,G7,EMPRESA",
         {"secreto"},
         "ANA,********,1,G7,EMPRESA"},
        {"fields missing after it", "ANA,secreto,1,G7", {"secreto"}, "ANA,********"},
    };
    const auto whole_log = [this] {
        std::ifstream in(run_log, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PasswordCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::size_t logged_before = whole_log().size();
        state.loc.LaunchParameters = c.parameters;
        AcceptAbsenteeism();
        const std::vector<standin::ExecutableRun> runs = WaitForRuns(i + 1);
        ASSERT_EQ(runs.size(), i + 1);
        EXPECT_EQ(runs[i], (standin::ExecutableRun{"XAUS.exe", "", {c.argument}}));
        const std::string logged = whole_log().substr(logged_before);
        for (const std::string& secret : c.secrets)
            EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in " << logged;
    }
}

TEST_F(RunExecutableTest, NoChildIsLeftAZombie) {
    AcceptAbsenteeism();
    ASSERT_EQ(WaitForRuns(1).size(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (HasZombieChild() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(HasZombieChild());
}

// Neither the current directory nor an empty or relative PATH entry is ever searched.
TEST_F(RunExecutableTest, AProgramPlantedInTheCurrentDirectoryNeverRuns) {
    const fs::path marker = Scratch("planted-ran");
    PlantProgram(Scratch("cwd"), "XAUS.exe", marker);
    PlantProgram(Scratch("cwd/bin"), "XAUS.exe", marker);
    fs::current_path(Scratch("cwd"));
    winrt::control::SetExecutableDirectory(Scratch("empty"));
    ::setenv("PATH", ":.:bin::/nonexistent", 1);

    const std::size_t runs_before = winrt::control::ProgramRuns().size();
    AcceptAbsenteeism();

    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fs::exists(marker));
    const std::vector<winrt::control::ProgramRun> runs = winrt::control::ProgramRuns();
    ASSERT_EQ(runs.size(), runs_before + 1);
    EXPECT_EQ(runs.back().outcome, winrt::control::ProgramOutcome::NotFound);
}

TEST_F(RunExecutableTest, TheExecutablesDirectoryComesBeforePath) {
    const fs::path marker = Scratch("path-ran");
    PlantProgram(Scratch("on-path"), "XAUS.exe", marker);
    ::setenv("PATH", Scratch("on-path").c_str(), 1);

    EXPECT_TRUE(winrt::RunProgram("XAUS.exe", "a,b"));
    EXPECT_EQ(WaitForRuns(1).size(), 1u);
    EXPECT_FALSE(fs::exists(marker));

    winrt::control::SetExecutableDirectory(Scratch("empty"));
    EXPECT_TRUE(winrt::RunProgram("XAUS.exe", "a,b"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(fs::exists(marker));
}

// A file of that name in the executables directory that cannot be run is passed over for the
// runnable one on PATH, which the record then names.
TEST_F(RunExecutableTest, AFileThatCannotRunInTheExecutablesDirectoryGivesWayToPath) {
    const fs::path marker = Scratch("path-ran");
    PlantProgram(Scratch("on-path"), "XAUS.exe", marker);
    PlantProgram(Scratch("programs"), "XAUS.exe", Scratch("programs-ran"));
    fs::permissions(Scratch("programs/XAUS.exe"), fs::perms::owner_read | fs::perms::owner_write);
    winrt::control::SetExecutableDirectory(Scratch("programs"));
    ::setenv("PATH", Scratch("on-path").c_str(), 1);

    EXPECT_TRUE(winrt::RunProgram("XAUS.exe", "a,b"));
    EXPECT_EQ(winrt::control::ProgramRuns().back().executable, Scratch("on-path/XAUS.exe"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(Scratch("programs-ran")));
}

struct FailedStartCase {
    std::string program;
    winrt::control::ProgramOutcome outcome;
    std::string reason; // a fragment of the recorded reason
};

// Each way a program cannot start is recorded under the program's name with its reason, nothing
// is written to standard error, and the parameter text is kept nowhere.
TEST_F(RunExecutableTest, WhatCannotStartIsRecordedWithItsReason) {
    using winrt::control::ProgramOutcome;
    fs::create_directories(Scratch("programs/XDOT.exe"));
    std::ofstream(Scratch("programs/XAUS.exe")) << "#!/bin/sh\n";
    fs::permissions(Scratch("programs/XAUS.exe"), fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(Scratch("programs/XINC.exe")) << "\x7f"
                                                << "ELF not really\n";
    fs::permissions(Scratch("programs/XINC.exe"), fs::perms::owner_all);
    winrt::control::SetExecutableDirectory(Scratch("programs"));
    ::setenv("PATH", "/nonexistent", 1);
    const std::vector<FailedStartCase> cases{
        {"XAUS.exe", ProgramOutcome::NotExecutable, "is not an executable file"},
        {"XDOT.exe", ProgramOutcome::NotExecutable, "is not an executable file"},
        {"XINC.exe", ProgramOutcome::BadFormat, "xec format error"},
        {"AdMON.exe", ProgramOutcome::NotFound, "not found"},
        {"../executables/XAUS.exe", ProgramOutcome::NotFound, "not found"},
        {"", ProgramOutcome::NotFound, "not found"},
    };
    for (const FailedStartCase& c : cases) {
        SCOPED_TRACE(c.program);
        testing::internal::CaptureStderr();
        const bool ran = winrt::RunProgram(c.program, "ANA,secreto,1,G7,EMPRESA");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(ran);
        const winrt::control::ProgramRun run = winrt::control::ProgramRuns().back();
        EXPECT_EQ(run.program, c.program);
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_EQ(run.pid, 0);
        EXPECT_NE(run.reason.find(c.reason), std::string::npos) << run.reason;
        EXPECT_EQ(run.reason.find("secreto"), std::string::npos) << run.reason;
    }
}

// The observer hears of every run as it happens, on the thread that ran it, started ones with the
// child's pid.
TEST_F(RunExecutableTest, TheObserverHearsOfEachRun) {
    std::vector<winrt::control::ProgramRun> heard;
    winrt::control::ObserveProgramRuns(
        [&heard](const winrt::control::ProgramRun& run) { heard.push_back(run); });
    const bool started = winrt::RunProgram("XAUS.exe", "a,b");
    const bool missing = winrt::RunProgram("NOPE.exe", "a,b");
    winrt::control::ObserveProgramRuns({});
    winrt::RunProgram("NOPE.exe", "a,b");

    EXPECT_TRUE(started);
    EXPECT_FALSE(missing);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].outcome, winrt::control::ProgramOutcome::Started);
    EXPECT_GT(heard[0].pid, 0);
    EXPECT_EQ(heard[0].executable, fs::path(KEVO_EXECUTABLES_DIR) / "XAUS.exe");
    EXPECT_EQ(heard[0].reason, "");
    EXPECT_EQ(heard[1].program, "NOPE.exe");
    EXPECT_EQ(heard[1].outcome, winrt::control::ProgramOutcome::NotFound);
    EXPECT_EQ(WaitForRuns(1).size(), 1u);
}

// A missing administration program is not reported to the user; the window goes on launching.
TEST_F(RunExecutableTest, AMissingExecutableLeavesTheWindowGoingOn) {
    winrt::control::SetExecutableDirectory(Scratch("empty"));
    ::setenv("PATH", "/nonexistent", 1);
    Load("Administracion", "ADMON");
    DispatchEntry(state);
    const winrt::control::ProgramRun run = winrt::control::ProgramRuns().back();
    EXPECT_EQ(run.program, "AdMON.exe");
    EXPECT_EQ(run.outcome, winrt::control::ProgramOutcome::NotFound);
    EXPECT_EQ(state.loc.CommandLine.Trimmed(), "AdMON.exe " + std::string(kParameters));
    EXPECT_EQ(state.loc.Thread, 0);

    Load("Salud Ocupacional", "Hoc:BrwEMPF");
    DispatchEntry(state);
    EXPECT_TRUE(WaitForProcedure("HOC:BRWEMPF").has_value());
}

} // namespace
} // namespace kevo::test
