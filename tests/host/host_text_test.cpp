// Names and texts from outside as the host's messages and JSON output write them.
#include <gtest/gtest.h>

#include "environment/host/json_text.h"
#include "environment/host/quoted.h"

namespace host {
namespace {

TEST(HostText, ControlBytesQuotesAndBackslashesAreEscapedAndUtf8IsKept) {
    struct Case {
        std::string text, quoted, json;
    };
    for (const Case& c : {
             Case{"ana", "\"ana\"", "\"ana\""},
             Case{"a\"b\\c", "\"a\\\"b\\\\c\"", "\"a\\\"b\\\\c\""},
             Case{"x\x1b[2J\n\t\x7f", "\"x\\x1b[2J\\n\\t\\x7f\"",
                  "\"x\\u001b[2J\\u000a\\u0009\x7f\""},
             Case{"Dotación › Ayuda", "\"Dotación › Ayuda\"", "\"Dotación › Ayuda\""},
         }) {
        EXPECT_EQ(Quoted(c.text), c.quoted);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

} // namespace
} // namespace host
