// The terminal benchmarks' anchor: a minimal curses program that draws the rows of a file, one a
// line, as much of them as the screen holds, and answers a key by drawing again. Enter marks the
// first row and Alt+E shows the rows from the middle of the list, each with its own status line;
// F10 ends it.
#include <curses.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Draw(const std::vector<std::string>& rows, std::size_t first, int marked, const char* status) {
    erase();
    for (int line = 0; line + 1 < LINES && first + static_cast<std::size_t>(line) < rows.size();
         ++line) {
        if (line == marked)
            attron(A_REVERSE);
        mvaddnstr(line, 0, rows[first + static_cast<std::size_t>(line)].c_str(), COLS);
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
    std::vector<std::string> rows;
    std::ifstream file(argv[1]);
    for (std::string row; std::getline(file, row);)
        rows.push_back(row);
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
