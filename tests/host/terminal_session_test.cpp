// kevo-host in a real terminal (tmux): a person searches, launches a procedure and sees its
// stand-in window, hides the menu and brings it back, picks from the drop-down list, answers the
// security-definition question, and quits.
#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>
#include <sstream>
#include <thread>

#include "tests/support/temp_directory.h"
#include "tmux_session.h"

namespace hosttest {

using testsupport::ReadFile;
using testsupport::TempDirectory;
namespace {

class TerminalSession : public ::testing::Test {
  protected:
    std::string Command() const {
        const std::string home = (dir_ / "home").string();
        return "env LANG=C.UTF-8 HOME=" + home + " XDG_DATA_HOME=" + home +
               "/data XDG_STATE_HOME=" + home + "/state XDG_CONFIG_HOME=" + home + "/config " +
               KEVO_HOST + " --db " + (dir_ / "kevo.db").string() + " --log " + Log().string() +
               "; echo EXIT=$?; sleep 60";
    }
    std::filesystem::path Log() const { return dir_ / "host.log"; }

    bool LogShows(const std::string& text) const {
        for (int tries = 0; tries < 100; ++tries) {
            if (ReadFile(Log()).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The screen line that holds the text, or empty.
    static std::string LineWith(const std::string& screen, const std::string& text) {
        std::istringstream lines(screen);
        for (std::string line; std::getline(lines, line);)
            if (line.find(text) != std::string::npos)
                return line;
        return {};
    }

    TempDirectory dir_;
};

TEST_F(TerminalSession, SearchLaunchHideShowChooseAndDefineSecurity) {
    TmuxSession terminal(Command(), 100, 52);
    ASSERT_TRUE(terminal.WaitFor("+ Ayuda")) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find(" Sistema de Salud Ocupacional"), std::string::npos);
    EXPECT_NE(terminal.Screen().find("Contraer Todo"), std::string::npos);
    EXPECT_NE(terminal.Screen().find("Definidos por Usuario"), std::string::npos);

    terminal.Send({"c", "o", "n", "s", "u", "l", "t", "a", "s", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Buscar: Consultas")) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find("▸ Consultas (in a closed branch)"), std::string::npos);

    terminal.Send({"M-e"});
    ASSERT_TRUE(terminal.WaitFor("- Medicina Preventiva y del Trabajo")) << terminal.Screen();
    terminal.Send({"BTab", "BTab"});
    ASSERT_TRUE(terminal.WaitFor("Nombre del Procedimiento")) << terminal.Screen();
    terminal.Send({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Procedure: HISTOC:SLCEMP")) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find("HISTOC - HISTOC:SLCEMP"), std::string::npos);
    EXPECT_NE(terminal.Screen().find("ZEG:SGAMODULO = SaludOcupacional"), std::string::npos);

    terminal.Send({"Enter"});
    ASSERT_TRUE(terminal.WaitFor("menu shown again")) << terminal.Screen();

    terminal.Send({"Tab", "Tab", "Tab", "Tab", "Tab", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("No window is shown")) << terminal.Screen();
    terminal.Send({"F2"});
    ASSERT_TRUE(terminal.WaitFor("Sistema de Salud Ocupacional")) << terminal.Screen();

    terminal.Send({"BTab", "BTab", "Enter", "Down", "Down", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("- Salud Ocupacional")) << terminal.Screen();
    EXPECT_NE(LineWith(terminal.Screen(), "▼").find("Salud Ocupacional"), std::string::npos)
        << terminal.Screen();

    terminal.Send({"M-F12"});
    ASSERT_TRUE(terminal.WaitFor("Define Seguridad en KEVO")) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find("KEVO VERSION 1.0"), std::string::npos);
    EXPECT_NE(terminal.Screen().find("[ Cancel ]"), std::string::npos);
    terminal.Send({"y"});
    ASSERT_TRUE(terminal.WaitFor("Controls under security:")) << terminal.Screen();
    terminal.Send({"Enter"});
    ASSERT_TRUE(terminal.WaitFor("security definition opened for 5 controls"));

    terminal.Send({"F10"});
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();
    EXPECT_NE(ReadFile(Log()).find("HISTOC:SLCEMP on thread"), std::string::npos);
}

TEST_F(TerminalSession, FoundEntryOpensAndProgramsItRunsDoNotWriteOnTheScreen) {
    TmuxSession terminal(Command(), 100, 52);
    ASSERT_TRUE(terminal.WaitFor("+ Ayuda")) << terminal.Screen();
    terminal.Send({"a", "u", "s", "e", "n", "t", "i", "s", "m", "o", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("▸ Ausentismo (in a closed branch)")) << terminal.Screen();
    terminal.Send({"BTab", "BTab", "Enter"});
    ASSERT_TRUE(LogShows("XAUS.exe: ran with 1 argument(s)")) << ReadFile(Log());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(terminal.Screen().find("ran with"), std::string::npos) << terminal.Screen();
    terminal.Send({"F10"});
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();
}

// Whether the terminal's settings, as "stty -a" prints them, have echo on.
bool EchoIsOn(const std::string& settings) {
    std::istringstream words(settings);
    bool on = false;
    for (std::string word; words >> word;) {
        if (!word.empty() && word.back() == ';')
            word.pop_back();
        if (word == "echo")
            on = true;
        if (word == "-echo")
            return false;
    }
    return on;
}

TEST_F(TerminalSession, PasswordPromptEndedBySignalLeavesEchoOn) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        const auto pid_file = dir_ / "host.pid";
        const auto settings_file = dir_ / "stty.txt";
        std::filesystem::remove(pid_file);
        std::filesystem::remove(settings_file);
        const std::string home = (dir_ / "home").string();
        TmuxSession terminal("sh -c 'echo $$ > " + pid_file.string() + "; exec env HOME=" + home +
                                 " " + KEVO_HOST + " set-password luis --db " +
                                 (dir_ / "kevo.db").string() + " --log " + Log().string() +
                                 "'; stty -a > " + settings_file.string() + "; echo DONE; sleep 60",
                             100, 20);
        ASSERT_TRUE(terminal.WaitFor("New password for luis:")) << terminal.Screen();
        const pid_t host = std::stoi(ReadFile(pid_file));
        ASSERT_EQ(::kill(host, signal_number), 0);
        ASSERT_TRUE(terminal.WaitFor("DONE")) << terminal.Screen();
        EXPECT_TRUE(EchoIsOn(ReadFile(settings_file))) << ReadFile(settings_file);
    }
}

TEST_F(TerminalSession, SmallerTerminalSaysSoAndFollowsTheFocus) {
    TmuxSession terminal(Command(), 60, 20);
    ASSERT_TRUE(terminal.WaitFor("is smaller than the window (52x48)")) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find("Terminal 60x20"), std::string::npos);
    terminal.Send({"M-e"});
    ASSERT_TRUE(terminal.WaitFor("- Administracion")) << terminal.Screen();
    EXPECT_EQ(terminal.Screen().find("Generar Ayuda sobre..."), std::string::npos);
    terminal.Send({"BTab", "BTab", "End"});
    ASSERT_TRUE(terminal.WaitFor("Generar Ayuda sobre...")) << terminal.Screen();
    EXPECT_EQ(terminal.Screen().find("- Administracion"), std::string::npos);
    terminal.Send({"F10"});
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();
}

} // namespace
} // namespace hosttest
