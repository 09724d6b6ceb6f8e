// The terminal's grid for the tree window, its colours, its cutting of UTF-8 texts and its
// message dialogs.
#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/frontends/terminal/cell_layout.h"
#include "environment/frontends/terminal/colour_map.h"
#include "environment/frontends/terminal/key_help.h"
#include "environment/frontends/terminal/message_dialog.h"
#include "environment/frontends/terminal/text_fit.h"
#include "window/window_definition.h"

namespace {

using terminal::CellBox;
using terminal::ControlCells;

bool IsOneLine(winrt::ControlKind kind) {
    return kind == winrt::ControlKind::Button || kind == winrt::ControlKind::Entry ||
           kind == winrt::ControlKind::CheckBox || kind == winrt::ControlKind::DropList;
}

TEST(TreeWindowGrid, FitsInFiftyTwoByFortyFiveCells) {
    const auto& window = kevo::TreeWindowDefinition();
    const CellBox cells = terminal::WindowCells(window);
    EXPECT_EQ(cells.columns, 52);
    EXPECT_EQ(cells.rows, 45);
    for (const auto& control : window.controls) {
        if (control.kind == winrt::ControlKind::Tab)
            continue;
        const CellBox box = ControlCells(control);
        SCOPED_TRACE(std::string(control.name));
        EXPECT_GE(box.row, 0);
        EXPECT_GE(box.column, 0);
        EXPECT_LE(box.row + box.rows, cells.rows);
        EXPECT_LE(box.column + box.columns, cells.columns);
    }
}

TEST(TreeWindowGrid, OneLineControlsNeverShareACell) {
    const auto& controls = kevo::TreeWindowDefinition().controls;
    for (const auto& a : controls)
        for (const auto& b : controls) {
            if (a.number >= b.number || !IsOneLine(a.kind) || !IsOneLine(b.kind))
                continue;
            const CellBox x = ControlCells(a), y = ControlCells(b);
            const bool apart = x.row != y.row || x.column + x.columns <= y.column ||
                               y.column + y.columns <= x.column;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
}

TEST(TreeWindowGrid, ReadsAcrossTheWindowAsItsDefinitionDoes) {
    const auto cells = [](int number) {
        for (const auto& control : kevo::TreeWindowDefinition().controls)
            if (control.number == number)
                return ControlCells(control);
        return CellBox{};
    };
    // The search line, the tree commands, the user-defined button, then the tree list.
    EXPECT_EQ(cells(kevo::kLocFind).row, cells(kevo::kList2).row);
    EXPECT_EQ(cells(kevo::kLocFind).row, cells(kevo::kLocExact).row);
    EXPECT_LT(cells(kevo::kLocFind).column, cells(kevo::kList2).column);
    EXPECT_LT(cells(kevo::kList2).column, cells(kevo::kLocExact).column);
    EXPECT_GT(cells(kevo::kButton8).row, cells(kevo::kLocFind).row);
    EXPECT_LT(cells(kevo::kButton8).column, cells(kevo::kButton7).column);
    EXPECT_LT(cells(kevo::kButton7).column, cells(kevo::kButton4).column);
    EXPECT_GT(cells(kevo::kButton1).row, cells(kevo::kButton8).row);
    EXPECT_GT(cells(kevo::kList1).row, cells(kevo::kButton1).row);
    EXPECT_EQ(cells(kevo::kList1).row + cells(kevo::kList1).rows, 45);
}

TEST(ColourMap, PlatformColoursToTerminalColours) {
    struct Case {
        std::int32_t colour;
        int terminal_colours;
        int expected;
    };
    const Case cases[] = {
        {-1, 256, -1},
        {0x000000, 256, 16},
        {0xFFFFFF, 256, 231},
        {0x2FAAFB, 256, 214}, // the selection's orange
        {0x0000FF, 256, 196}, // red is the lowest byte
        {0xFF0000, 256, 21},  // blue the third
        {0x808080, 256, 244},
        {0x2FAAFB, 8, COLOR_YELLOW},
        {0x000000, 8, COLOR_BLACK},
        {0xFFFFFF, 8, COLOR_WHITE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminal::NearestTerminalColour(c.colour, c.terminal_colours), c.expected)
            << std::hex << c.colour << " on " << std::dec << c.terminal_colours;
}

TEST(TextFit, CutsByCharactersNotBytes) {
    EXPECT_EQ(terminal::Columns("Dotación"), 8);
    EXPECT_EQ(terminal::Head("Dotación de Empleados", 6), "Dotaci");
    EXPECT_EQ(terminal::Head("Dotación", 5), "Dotac");
    EXPECT_EQ(terminal::Head("Dotación", 6), "Dotaci");
    EXPECT_EQ(terminal::Head("Dotación", 7), "Dotació");
    EXPECT_EQ(terminal::Tail("Protección", 4), "ción");
    EXPECT_EQ(terminal::Tail("ab", 5), "ab");
    EXPECT_EQ(terminal::Centred("ñu", 6), "  ñu  ");
    EXPECT_EQ(terminal::Centred("abcdefgh", 3), "abc");
}

TEST(TextFit, CutTextEndsWithAMarkAndPathsLoseTheirMiddleFirst) {
    EXPECT_EQ(terminal::Fit("Empleados por Evaluaciones", 10), "Empleados…");
    EXPECT_EQ(terminal::Fit("Registro", 8), "Registro");
    EXPECT_EQ(terminal::FitPadded("ab", 4), "ab  ");
    const std::vector<std::string> path = {"Salud Ocupacional", "Medicina Preventiva y del Trabajo",
                                           "Historia Clinica Ocupacional", "Transacciones",
                                           "Historia Ocupacional"};
    struct Case {
        int columns;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{
             {200, "Salud Ocupacional › Medicina Preventiva y del Trabajo › Historia Clinica "
                   "Ocupacional › Transacciones › Historia Ocupacional"},
             {100, "Salud Ocupacional › Medicina Preventiva y del Trabajo › … › Historia "
                   "Ocupacional"},
             {50, "Salud Ocupacional › … › Historia Ocupacional"},
             {20, "Salud Ocupacional ›…"}})
        EXPECT_EQ(terminal::FittedPath(path, c.columns), c.shown) << c.columns;
    EXPECT_EQ(terminal::Wrapped("'abc' not found. Continue", 10),
              (std::vector<std::string>{"'abc' not", "found.", "Continue"}));
    EXPECT_EQ(terminal::Wrapped("Administracion", 5),
              (std::vector<std::string>{"Admin", "istra", "cion"}));
}

// The help line keeps whole entries, "F1 help" first, within any width; a box waiting for its
// answer lists only its own keys, the host's being of no use until it is answered.
TEST(KeyHelp, LineFitsItsWidthAtWholeEntries) {
    using terminal::KeyPlace;
    const std::vector<std::string> host = {"F2 show menu", "F10 quit"};
    for (const auto place : {KeyPlace::Tree, KeyPlace::Entry, KeyPlace::DropList,
                             KeyPlace::OpenList, KeyPlace::Button, KeyPlace::ProcedureWindow}) {
        const std::string whole = terminal::HelpLine(place, host, 1000);
        EXPECT_NE(whole.find("F10 quit"), std::string::npos) << whole;
        for (const int columns : {10, 40, 60, 80}) {
            const std::string line = terminal::HelpLine(place, host, columns);
            EXPECT_LE(terminal::Columns(line), columns) << line;
            EXPECT_EQ(line.rfind("F1 help", 0), 0u) << line;
            EXPECT_TRUE(whole.rfind(line, 0) == 0 &&
                        (line.size() == whole.size() || whole.substr(line.size(), 2) == "  "))
                << line;
        }
    }
    EXPECT_EQ(terminal::HelpLine(KeyPlace::MessageBox, host, 1000).find("F10"), std::string::npos);
    EXPECT_EQ(terminal::HelpLine(KeyPlace::NoWindow, host, 1000),
              "F1 help  F2 show menu  F10 quit");
}

// A byte that belongs to no UTF-8 sequence (Latin-1 "1²D") is a character of its own.
TEST(TextFit, AStrayByteIsACharacterOfItsOwn) {
    EXPECT_EQ(terminal::Columns("1\xB2\x44"), 3);
    EXPECT_EQ(terminal::Head("1\xB2\x44", 1), "1");
    EXPECT_EQ(terminal::Head("\x01\x31\xB2\x44", 2), "\x01\x31");
    EXPECT_EQ(terminal::Tail("1\xB2\x44", 2), "\xB2\x44");
}

// Columns as the terminal draws them: a wide character takes two and is left out when only one
// column is left for it; a combining mark takes none and stays with the character it marks.
TEST(TextFit, WideAndCombiningCharactersTakeTheColumnsTheTerminalGivesThem) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    struct Case {
        std::string text;
        int columns; // of the whole text
        int cut;     // the columns the text is cut to
        std::string head, tail, fit, padded;
    };
    const std::string e_acute = "e\u0301"; // "é" as a letter and a combining mark
    for (const Case& c : std::vector<Case>{
             {"漢字表", 6, 3, "漢", "表", "漢…", "漢…"},
             {"漢字表", 6, 4, "漢字", "字表", "漢…", "漢… "},
             {"漢字表", 6, 5, "漢字", "字表", "漢字…", "漢字…"},
             {"a😀b", 4, 2, "a", "b", "a…", "a…"},
             {"Caf" + e_acute + "s", 5, 4, "Caf" + e_acute, "af" + e_acute + "s", "Caf…", "Caf…"},
             {e_acute + e_acute, 2, 1, e_acute, e_acute, "…", "…"},
             {"Dotación", 8, 7, "Dotació", "otación", "Dotaci…", "Dotaci…"},
         }) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.cut));
        EXPECT_EQ(terminal::Columns(c.text), c.columns);
        EXPECT_EQ(terminal::Head(c.text, c.cut), c.head);
        EXPECT_EQ(terminal::Tail(c.text, c.cut), c.tail);
        EXPECT_EQ(terminal::Fit(c.text, c.cut), c.fit);
        EXPECT_EQ(terminal::FitPadded(c.text, c.cut), c.padded);
        EXPECT_LE(terminal::Columns(c.fit), c.cut);
        EXPECT_EQ(terminal::Columns(c.padded), c.cut);
    }
    EXPECT_EQ(terminal::Characters("a😀" + e_acute), 4);
    EXPECT_EQ(terminal::Wrapped("漢字表", 3), (std::vector<std::string>{"漢", "字", "表"}));
    EXPECT_EQ(terminal::Wrapped("漢字 表", 4), (std::vector<std::string>{"漢字", "表"}));
    EXPECT_EQ(terminal::Wrapped("漢", 1), (std::vector<std::string>{"漢"}));
}

TEST(MessageDialog, LinesButtonsAndAnswers) {
    winrt::MessageBoxRequest request;
    request.text = "Define Seguridad en KEVO\r\n para el Procedimiento :| ? Kevo:TreeApp";
    request.caption = "KEVO VERSION 1.0";
    request.buttons = winrt::kYes | winrt::kCancel;
    request.default_button = winrt::kCancel;
    auto dialog = terminal::MakeDialog(request);
    EXPECT_EQ(dialog.lines,
              (std::vector<std::string>{"Define Seguridad en KEVO",
                                        " para el Procedimiento :", " ? Kevo:TreeApp"}));
    EXPECT_EQ(dialog.buttons, (std::vector<winrt::Button>{winrt::kYes, winrt::kCancel}));
    EXPECT_EQ(dialog.highlighted, 1);

    struct Case {
        std::vector<terminal::Key> keys;
        std::optional<winrt::Button> answer;
    };
    const std::vector<Case> cases = {
        {{{'\r'}}, winrt::kCancel},
        {{{'y'}}, winrt::kYes},
        {{{'Y'}}, winrt::kYes},
        {{{27}}, winrt::kCancel},
        {{{KEY_LEFT}, {'\r'}}, winrt::kYes},
        {{{'\t'}, {'\t'}, {' '}}, winrt::kCancel},
        {{{'n'}}, std::nullopt}, // No is not offered
    };
    for (const auto& c : cases) {
        auto fresh = terminal::MakeDialog(request);
        std::optional<winrt::Button> answer;
        for (const auto key : c.keys)
            answer = terminal::DialogKey(fresh, key);
        EXPECT_EQ(answer, c.answer);
    }
}

// A dialog wider than its room cuts its buttons at its frame, and a text taller than the room
// ends with the cut mark: curses would otherwise carry the rest onto the row below.
TEST(MessageDialog, NarrowRoomCutsTheButtonsAndTheTextInsideTheFrame) {
    std::setlocale(LC_ALL, "C.UTF-8");
    FILE* out = std::fopen("/dev/null", "w");
    FILE* in = std::fopen("/dev/null", "r");
    ASSERT_TRUE(out && in);
    SCREEN* screen = newterm("xterm", out, in);
    ASSERT_NE(screen, nullptr);
    set_term(screen);
    winrt::MessageBoxRequest request;
    request.text = "Define Seguridad en KEVO| para el Procedimiento :| ? Kevo:TreeApp";
    request.caption = "KEVO VERSION 1.0";
    request.buttons = winrt::kYes | winrt::kCancel;
    const auto dialog = terminal::MakeDialog(request);
    constexpr int kLines = 9;
    for (const int columns : {12, 16, 40}) {
        SCOPED_TRACE(columns);
        WINDOW* window = newwin(kLines, columns, 0, 0);
        ASSERT_NE(window, nullptr);
        terminal::ColourPairs colours;
        terminal::PaintDialog(window, dialog, colours, {0, 0, kLines, columns});
        std::vector<std::wstring> rows;
        for (int row = 0; row < kLines; ++row) {
            std::vector<wchar_t> text(static_cast<std::size_t>(columns) + 1, L'\0');
            mvwinnwstr(window, row, 0, text.data(), columns);
            rows.emplace_back(text.data());
        }
        int buttons = -1;
        for (int row = 0; row < kLines; ++row)
            if (rows[static_cast<std::size_t>(row)].find(L"[ Yes ]") != std::wstring::npos)
                buttons = row;
        ASSERT_GT(buttons, 0);
        const auto& below = rows[static_cast<std::size_t>(buttons) + 1];
        EXPECT_NE(below.find(L"└"), std::wstring::npos);
        EXPECT_EQ(below.find(L"Cancel"), std::wstring::npos);
        if (columns == 12) {
            EXPECT_NE(rows[static_cast<std::size_t>(buttons) - 2].find(L"…"), std::wstring::npos);
        }
        delwin(window);
    }
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
}

// A box centred on the window it belongs to wraps its text at blanks to the window's width, and
// Esc takes the box's way out.
TEST(MessageDialog, WrapsToItsWindowAndEscapeTakesTheWayOut) {
    winrt::MessageBoxRequest request;
    request.text = "'xyzzy historias clinicas ocupacionales' not found.\r\n\r\nContinue search "
                   "from beginning?";
    request.caption = "Search results";
    request.buttons = winrt::kYes | winrt::kNo;
    auto dialog = terminal::MakeDialog(request);
    const terminal::ScreenArea window{1, 0, 45, 40};
    // The No button of a box that sits inside the window's 40 columns.
    const int row = 1 + (45 - 7) / 2 + 5;
    bool no_found = false;
    for (int column = 0; column < 40; ++column)
        no_found = no_found || terminal::DialogClick(dialog, window, row, column) == winrt::kNo;
    EXPECT_TRUE(no_found);
    EXPECT_FALSE(terminal::DialogClick(dialog, window, row, 45).has_value());
    EXPECT_EQ(terminal::DialogKey(dialog, {27}), winrt::kNo);
    request.buttons = winrt::kOk;
    auto ok_only = terminal::MakeDialog(request);
    EXPECT_EQ(terminal::DialogKey(ok_only, {27}), winrt::kOk);
}

} // namespace
