// Names and texts from outside as the host's messages and JSON output write them.
#include <gtest/gtest.h>

#include <sstream>

#include "environment/host/json_text.h"
#include "environment/host/quoted.h"
#include "tests/support/child_process.h"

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

// Bytes of no well-formed UTF-8 sequence (Latin-1 text, a cut character, an overlong form, a
// surrogate, a code point past U+10FFFF) each become U+FFFD, so the output is JSON that a strict
// reader takes; Python's json reads it here.
TEST(HostText, JsonReplacesEveryByteOfNoWellFormedSequence) {
    struct Case {
        std::string text;
        std::string read; // as Python reads it back, escaped
    };
    const std::vector<Case> cases = {
        {"1\xB2", "1\\ufffd"},
        {"Dotaci\xC3", "Dotaci\\ufffd"},
        {"\xC3\xB3n", "\\xf3n"},
        {"\xC0\xAF", "\\ufffd\\ufffd"},
        {"\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd"},
        {"\xF4\x90\x80\x80!", "\\ufffd\\ufffd\\ufffd\\ufffd!"},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\\u20ac \\U0001f600"},
        {"\x80\"\x1b", "\\ufffd\"\\x1b"},
    };
    std::ostringstream json;
    WriteJsonObjects(
        cases.size(),
        [&](std::size_t i) {
            return std::vector<JsonField>{{"text", cases[i].text}};
        },
        json);
    const auto read =
        testsupport::RunChild({"/usr/bin/env", "python3", "-c",
                               "import json, sys\n"
                               "for o in json.loads(sys.stdin.buffer.read().decode('utf-8')):\n"
                               "    print(o['text'].encode('unicode_escape').decode('ascii'))\n"},
                              {}, json.str());
    ASSERT_EQ(read.exit_code, 0) << read.err << json.str();
    std::string expected;
    for (const Case& c : cases)
        expected += c.read + "\n";
    EXPECT_EQ(read.out, expected);
}

} // namespace
} // namespace host
