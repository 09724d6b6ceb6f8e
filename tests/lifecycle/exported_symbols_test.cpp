// libkevo.so exports exactly its four entries, each with its signature as the symbol version.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/child_process.h"

namespace {

TEST(ExportedSymbols, AreExactlyTheFourEntriesWithTheirVersions) {
    const auto nm = testsupport::RunChild({"/usr/bin/nm", "-D", "--defined-only", KEVO_LIBRARY});
    ASSERT_EQ(nm.exit_code, 0) << nm.err;
    std::set<std::string> symbols, version_nodes;
    std::istringstream in(nm.out);
    for (std::string address, type, name; in >> address >> type >> name;)
        (type == "A" ? version_nodes : symbols).insert(name);
    EXPECT_EQ(symbols, (std::set<std::string>{"KEVO:INIT@@F10ERRORCLASS8INICLASS", "KEVO:KILL@@F",
                                              "KEVO:TREEAPP@@F", "KEVO:SOURCE@@F"}));
    EXPECT_EQ(version_nodes, (std::set<std::string>{"F", "F10ERRORCLASS8INICLASS"}));
}

} // namespace
