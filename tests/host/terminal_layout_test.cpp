// The terminal's grid for the tree window, its colours, its cutting of UTF-8 texts and its
// message dialogs.
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontends/terminal/cell_layout.h"
#include "frontends/terminal/colour_map.h"
#include "frontends/terminal/message_dialog.h"
#include "frontends/terminal/text_fit.h"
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

// A byte that belongs to no UTF-8 sequence (Latin-1 "1²D") is a character of its own.
TEST(TextFit, AStrayByteIsACharacterOfItsOwn) {
    EXPECT_EQ(terminal::Columns("1\xB2\x44"), 3);
    EXPECT_EQ(terminal::Head("1\xB2\x44", 1), "1");
    EXPECT_EQ(terminal::Head("\x01\x31\xB2\x44", 2), "\x01\x31");
    EXPECT_EQ(terminal::Tail("1\xB2\x44", 2), "\xB2\x44");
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

// A dialog wider than the screen cuts its buttons at the screen's edge; curses would otherwise
// carry the rest onto the row below.
TEST(MessageDialog, NarrowScreenCutsTheButtonsInsteadOfWrapping) {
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
        terminal::PaintDialog(window, dialog, colours, kLines, columns);
        std::vector<std::string> rows;
        for (int row = 0; row < kLines; ++row) {
            std::vector<char> text(static_cast<std::size_t>(columns) + 1, '\0');
            mvwinnstr(window, row, 0, text.data(), columns);
            rows.emplace_back(text.data());
        }
        // Rows 1 to 7 hold the dialog: caption, three lines, a blank, the buttons, a blank.
        EXPECT_NE(rows[6].find("[ Yes ]"), std::string::npos) << rows[6];
        EXPECT_EQ(rows[7].find_first_not_of(' '), std::string::npos) << rows[7];
        EXPECT_EQ(rows[8].find_first_not_of(' '), std::string::npos) << rows[8];
        delwin(window);
    }
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
}

} // namespace
