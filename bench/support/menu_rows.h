// The rows of the menu as kevo-host print-menu lists them (a header line, then order, level and
// text separated by tabs), for the anchors that draw the same list.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct MenuRow {
    int depth = 1; // 1 for the top level
    std::string text;
};

inline std::vector<MenuRow> ReadMenuRows(const std::string& path) {
    std::vector<MenuRow> rows;
    std::ifstream file(path);
    std::string line;
    std::getline(file, line); // the header
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string order, level, text;
        std::getline(fields, order, '\t');
        std::getline(fields, level, '\t');
        std::getline(fields, text, '\t');
        rows.push_back({std::abs(std::atoi(level.c_str())), text});
    }
    return rows;
}

} // namespace bench
