// The code blocks of a Markdown text, so tests can run what the documentation shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The content of every block fenced with ``` and the language, in order, each line without the
// indentation of its fence (blocks inside list items are indented).
std::vector<std::string> FencedBlocks(const std::string& markdown, std::string_view language);

} // namespace testsupport
