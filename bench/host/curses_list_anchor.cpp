// The terminal benchmarks' anchor: a minimal curses program that draws the menu's rows, indented
// by their depth, as much of them as the screen holds, and answers a key by drawing again. Enter
// marks the first row and Alt+E shows the rows from the middle of the list, each with its own
// status line; F10 ends it.
#include <curses.h>

#include <clocale>
#include <string>
#include <vector>

#include "bench/support/menu_rows.h"

namespace {

void Draw(const std::vector<bench::MenuRow>& rows, std::size_t first, int marked,
          const char* status) {
    erase();
    for (int line = 0; line + 1 < LINES && first + static_cast<std::size_t>(line) < rows.size();
         ++line) {
        if (line == marked)
            attron(A_REVERSE);
        const bench::MenuRow& row = rows[first + static_cast<std::size_t>(line)];
        mvaddnstr(line, 2 * row.depth, row.text.c_str(), COLS - 2 * row.depth);
        if (line == marked)
            attroff(A_REVERSE);
    }
    mvaddstr(LINES - 1, 0, status);
    refresh();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::vector<bench::MenuRow> rows = bench::ReadMenuRows(argv[1]);
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    Draw(rows, 0, -1, "list drawn");
    for (int key = getch(); key != KEY_F(10) && key != ERR; key = getch()) {
        if (key == '\n' || key == '\r' || key == KEY_ENTER)
            Draw(rows, 0, 0, "row found");
        else if (key == 27 && getch() == 'e')
            Draw(rows, rows.size() / 2, -1, "rows expanded");
    }
    endwin();
    return 0;
}
