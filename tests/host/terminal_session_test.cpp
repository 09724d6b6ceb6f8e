// kevo-host in a real terminal (tmux): a person searches, launches a procedure and sees its
// stand-in window, hides the menu and brings it back, picks from the drop-down list, answers the
// security-definition question, and quits.
#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>
#include <sstream>
#include <thread>

#include "tests/host/tmux_session.h"
#include "tests/support/temp_directory.h"

namespace hosttest {

using testsupport::ReadFile;
using testsupport::TempDirectory;
namespace {

class TerminalSession : public ::testing::Test {
  protected:
    std::string Command(const std::string& more_environment = {}) const {
        const std::string home = (dir_ / "home").string();
        return "env LANG=C.UTF-8 " + more_environment + " HOME=" + home + " XDG_DATA_HOME=" + home +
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

    // Expands the whole tree, goes to it and accepts its eighth row below the selection: the
    // procedure HISTOC:SLCEMP starts.
    static void LaunchFromTheExpandedTree(TmuxSession& terminal) {
        terminal.Send({"M-e"});
        ASSERT_TRUE(terminal.WaitFor("- Medicina Preventiva y del Trabajo")) << terminal.Screen();
        terminal.Send({"BTab", "BTab"});
        ASSERT_TRUE(terminal.WaitFor("letter jump")) << terminal.Screen();
        terminal.Send({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
        ASSERT_TRUE(terminal.WaitFor("Procedure: HISTOC:SLCEMP")) << terminal.Screen();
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

    ASSERT_NO_FATAL_FAILURE(LaunchFromTheExpandedTree(terminal));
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

// With hide_tree=0 the menu stays shown behind a launched procedure's window; F2 brings it in
// front, as F6 would: the tree's keys are listed again.
TEST_F(TerminalSession, F2BringsAMenuThatStayedShownInFront) {
    std::filesystem::create_directories(dir_ / "home/config/kevo");
    testsupport::WriteFile(dir_ / "home/config/kevo/kevo.ini", "[globals]\nhide_tree=0\n");
    TmuxSession terminal(Command(), 100, 52);
    ASSERT_TRUE(terminal.WaitFor("+ Ayuda")) << terminal.Screen();
    terminal.Send({"c", "o", "n", "s", "u", "l", "t", "a", "s", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Buscar: Consultas")) << terminal.Screen();
    ASSERT_NO_FATAL_FAILURE(LaunchFromTheExpandedTree(terminal));
    EXPECT_EQ(terminal.Screen().find("+/- branch"), std::string::npos) << terminal.Screen();

    terminal.Send({"F2"});
    ASSERT_TRUE(terminal.WaitFor("+/- branch")) << terminal.Screen();
    EXPECT_TRUE(LogShows("menu shown again"));

    terminal.Send({"F10"});
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();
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

// A person's walk through the menu: keys (or "bytes:" a terminal sends, "resize:WxH"), then what
// the screen shows and what it no longer shows. Every walk ends with F10 and exit status 0.
struct Step {
    std::vector<std::string> keys;
    std::vector<std::string> shown; // "\n" first: at the start of a screen line
    std::vector<std::string> gone = {};
};
struct Walk {
    const char* name;
    int columns, rows;
    std::vector<Step> steps;
    const char* environment = "";
    std::vector<std::string> quit = {"F10"};
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

std::vector<std::string> Typed(const std::string& text, std::vector<std::string> after = {}) {
    std::vector<std::string> keys;
    for (const char c : text)
        keys.push_back(c == ' ' ? "Space" : std::string(1, c));
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

std::vector<std::string> Repeated(const std::string& key, int times,
                                  std::vector<std::string> before = {}) {
    before.insert(before.end(), static_cast<std::size_t>(times), key);
    return before;
}

// X10 mouse reports: the wheel down (button 65) at a screen cell.
std::string WheelDownAt(int column, int row) {
    return std::string("\x1b[Ma") + static_cast<char>(33 + column) + static_cast<char>(33 + row);
}

const Step kStarted{{}, {"+ Ayuda"}};

// The open list's box reaches from the list's field to the window's right edge: 46 cells inside.
constexpr std::size_t kBoxInside = 46;
std::string Rule(const char* left, const char* right) {
    std::string rule = left;
    for (std::size_t i = 0; i < kBoxInside; ++i)
        rule += "─";
    return rule + right;
}
const std::string kBoxTop = Rule("┌", "┐");
const std::string kBoxBottom = Rule("└", "┘");
// A row of the open box with an ASCII text, and the mark at its right edge.
std::string BoxRow(const std::string& text, const char* mark) {
    return "│" + text + std::string(kBoxInside - text.size(), ' ') + mark;
}

const std::vector<Walk> kWalks = {
    {"DropDownIsABoxOfItsOwn",
     120,
     50,
     {kStarted,
      {{"Tab", "Down"},
       {"┌" + kBoxBottom.substr(3, kBoxBottom.size() - 6) + "┐", "│Modulo de Administracion",
        kBoxBottom},
       {"⊟Modulo"}},
      {{"Right"}, {"│…pacional"}},
      {{"Tab"}, {"Enter/Space press"}, {"│…pacional"}}}},
    {"OpenListFollowsItsHighlightInASmallTerminal",
     80,
     24,
     {kStarted,
      {Repeated("Down", 21, {"Tab"}), {BoxRow("Concepto de Reubicaciones", "▼"), kBoxBottom}}}},
    {"SearchResultInViewInASmallTerminal",
     80,
     24,
     {kStarted,
      {Typed("consultas", {"Enter"}),
       {"▸ Consultas (in a closed branch)",
        "\nBuscar: Consultas  |  Salud Ocupacional › … › Consultas",
        "is smaller than the window (52x48)"}}}},
    {"SearchEntryEditsAsALine",
     120,
     50,
     {kStarted,
      {Typed("consultas"), {"│…as │"}},
      {{"Left", "Left", "Left"}, {"│…lt…│"}},
      {{"Home"}, {"│con…│"}},
      {{"DC"}, {"Buscar: onsultas"}},
      {{"End", "Enter"}, {"Buscar: Consultas"}},
      {{"C-w"}, {"+ Ayuda"}, {"Buscar: Consultas"}}}},
    {"ClosingTheMenuAsksFirst",
     120,
     50,
     {kStarted,
      {{"x", "C-w"}, {"+ Ayuda"}, {"Buscar: x", "Close the menu?"}},
      {{"BTab", "BTab", "C-w"}, {"Close the menu?"}},
      {{"n"}, {"+ Ayuda"}, {"Close the menu?"}},
      {{"C-w", "y"}, {"EXIT=0"}}}},
    {"FocusedTreeMarksItsSelectedRow",
     120,
     50,
     {kStarted,
      {{"BTab", "BTab"}, {"▶+ Administracion"}},
      {{"Tab"}, {"\n  + Administracion"}, {"▶"}}}},
    {"MessageBoxIsFramedWrappedAndOnItsWindow",
     60,
     50,
     {kStarted,
      {Typed("xyz historias clinicas ocupacionales", {"Enter"}),
       {"\n ┌──────────────── Search results ────────────────┐",
        "\n │ (!) 'xyz historias clinicas ocupacionales' not │", "\n │     found.",
        "Continue search from beginning?"}},
      {{"n"}, {"+ Ayuda"}, {"Search results"}}}},
    {"MessageBoxCentresOnTheMenuInAWideTerminal",
     120,
     50,
     {kStarted,
      {Typed("xyz", {"Enter"}),
       {"\n      ┌────────── Search results ───────────┐",
        "\n      │ (!) 'xyz' not found.                │"}}},
     "",
     {"n", "F10"}},
    {"StatusLineIsRenewedAtEachEventAndEnterOpensAHeading",
     120,
     50,
     {kStarted,
      {{"F12", "y", "Enter"}, {"security definition opened for 5 controls"}},
      {{"F12"}, {"Define Seguridad en KEVO"}, {"security definition opened"}},
      {{"c"}, {"+ Ayuda"}, {"Define Seguridad en KEVO"}},
      {{"BTab", "BTab", "Enter"}, {"- Administracion"}}}},
    {"StatusLineSaysWhatProgramRan",
     120,
     50,
     {kStarted,
      {Typed("ausentismo", {"Enter"}), {"▸ Ausentismo (in a closed branch)"}},
      {{"BTab", "BTab", "Enter"}, {"started XAUS.exe (process "}}}},
    {"LongTextEndsWithAMarkAndTheStatusLineHasThePath",
     120,
     50,
     {kStarted,
      {Repeated("Down", 6, {"M-e", "BTab", "BTab"}),
       {"\nSalud Ocupacional › Medicina Preventiva y del Trabajo › Historia Clinica Ocupacional › "
        "… › Historia Ocupacional\n",
        "▶  Historia Ocupacional", "Empleados por Evaluaciones Complement…"}}}},
    {"HelpFitsItsPlaceAndF1ListsEveryKey",
     80,
     24,
     {kStarted,
      {{}, {"\nF1 help  Enter search"}, {"F11/F12 for Alt+F11"}},
      {{"?"}, {"Buscar: ?"}, {"─ Keys ─"}},
      {{"F1"}, {"─ Keys ─", "Ctrl+W"}},
      {{"Escape"}, {"Buscar: ?"}, {"─ Keys ─"}},
      {{"BTab", "BTab"}, {"letter jump"}},
      {{"?"}, {"─ Keys ─"}},
      {{"Escape"}, {"letter jump"}, {"─ Keys ─"}}}},
    {"WheelLettersEscapeAndTheHiddenMenu",
     120,
     50,
     {kStarted,
      {{"BTab", "BTab", "s"}, {"▶+ Salud Ocupacional"}},
      {{"a", "Escape"}, {"▶+ Ayuda"}},
      {{"M-e", "bytes:" + WheelDownAt(10, 20)}, {"▲"}},
      {{"Tab", "Tab", "Tab", "Down", "bytes:" + WheelDownAt(10, 10)},
       {BoxRow("Medicina Preventiva y del Trabajo", "▲")}},
      {{"Escape", "Tab", "Tab", "Enter"}, {"No window is shown.", "F2 show menu"}},
      {{"F2"}, {"Sistema de Salud Ocupacional"}}}},
    {"TerminalWithoutColoursOrMouse",
     80,
     24,
     {kStarted, {{"Tab", "Down"}, {kBoxBottom}}},
     "TERM=vt100",
     {"Escape", "C-w", "y"}}, // a vt100 has no F10
    {"TerminalTooSmallSaysSo", 18, 8, {{{}, {"Terminal 18x8 is", "too small: 20x10"}}}},
    {"ResizeRedrawsTheOpenListAndBoxInPlace",
     120,
     50,
     {kStarted,
      {{"Tab", "Down"}, {kBoxBottom}},
      {{"resize:80x24"}, {"Terminal 80x24", BoxRow("Administracion", "│"), kBoxBottom}},
      {{"Escape", "F1"}, {"─ Keys ─"}},
      {{"resize:60x50"}, {"─ Keys ─", "Ctrl+W"}, {"Terminal 80x24"}},
      {{"Escape"}, {"+ Ayuda"}, {"─ Keys ─"}}}},
    // The host's own texts in the person's language; the system's own stay as they are.
    {"SpanishKeysQuestionsAndButtons",
     120,
     50,
     {kStarted,
      {{}, {"\nF1 ayuda  Intro buscar", "menú abierto", " Sistema de Salud Ocupacional"}},
      {Typed("xyz", {"Enter"}), {"─ Search results ─", "(!) 'xyz' not found.", "[ Sí ]", "[ No ]"}},
      {{"n", "F1"}, {"─ Teclas ─", "esta lista (? fuera del campo de búsqueda)"}},
      {{"Escape", "BTab", "BTab", "C-w"}, {"¿Cerrar el menú?", "Expandir Todo"}, {"─ Teclas ─"}},
      {{"n"}, {"letra saltar"}, {"¿Cerrar el menú?"}}},
     "LANGUAGE=es"},
    {"SpanishTextThatDoesNotFitIsCut",
     24,
     12,
     {{{}, {"\n La terminal de 24x12 e…", "menú abier…\nF1 ayuda"}}},
     "LANGUAGE=es"},
};

class TerminalWalk : public TerminalSession, public ::testing::WithParamInterface<Walk> {
  protected:
    static bool ShowsWithin(const TmuxSession& terminal, const std::string& text, bool shown) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if ((("\n" + terminal.Screen()).find(text) != std::string::npos) == shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_P(TerminalWalk, ScreenShowsWhatThePersonNeeds) {
    const Walk& walk = GetParam();
    TmuxSession terminal(Command(walk.environment), walk.columns, walk.rows);
    for (std::size_t i = 0; i < walk.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = walk.steps[i];
        for (const auto& key : step.keys) {
            if (key.starts_with("bytes:")) {
                terminal.SendBytes(key.substr(6));
            } else if (key.starts_with("resize:")) {
                const auto by = key.find('x');
                terminal.Resize(std::stoi(key.substr(7, by - 7)), std::stoi(key.substr(by + 1)));
            } else {
                terminal.Send({key});
            }
        }
        for (const auto& text : step.shown)
            ASSERT_TRUE(ShowsWithin(terminal, text, true)) << text << "\n" << terminal.Screen();
        for (const auto& text : step.gone)
            EXPECT_TRUE(ShowsWithin(terminal, text, false)) << text << "\n" << terminal.Screen();
    }
    if (terminal.Screen().find("EXIT=") == std::string::npos)
        terminal.Send(walk.quit);
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();
}

INSTANTIATE_TEST_SUITE_P(AsANewUserMeetsIt, TerminalWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hosttest
