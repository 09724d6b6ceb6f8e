/*
 * Walks the text line by line, each fence line flipping between outside and inside a block, and
 * gathers the lines of blocks in the wanted language.
 */
#include "tests/support/fenced_blocks.h"

#include <sstream>

namespace testsupport {

std::vector<std::string> FencedBlocks(const std::string& markdown, std::string_view language) {
    std::vector<std::string> blocks;
    std::istringstream lines(markdown);
    std::string line;
    std::size_t indent = 0;
    bool inside = false, wanted = false;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string_view text =
            start == std::string::npos ? std::string_view() : std::string_view(line).substr(start);
        if (text.starts_with("```")) {
            if (!inside) {
                indent = start;
                // The whole rest of the line must match: for "cpp", a fence reading "cpp title" is
                // passed over.
                wanted = text.substr(3) == language;
                if (wanted)
                    blocks.emplace_back();
            }
            inside = !inside;
            continue;
        }
        // A line no longer than the indent, such as a blank one in an indented block, becomes an
        // empty line.
        if (inside && wanted)
            blocks.back() += (line.size() > indent ? line.substr(indent) : std::string()) + "\n";
    }
    return blocks;
}

} // namespace testsupport
