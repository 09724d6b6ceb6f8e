// Names and texts from outside as the host's messages and JSON output write them.
#include <gtest/gtest.h>

#include <sstream>

#include "environment/common/translation.h"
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

// The directives are filled by the host, never by printf: a translation with a directive it has
// no argument for, or one of another kind, shows it as it is.
TEST(HostText, MessagesFillTheirDirectivesInOrderOrByPositionAndCopyAnyOther) {
    using common::Text;
    using common::TextN;
    struct Case {
        common::Message message;
        std::string english;
    };
    for (const Case& c : {
             Case{Text("%s on thread %d ended", "HOC:BRWEMPF", 3), "HOC:BRWEMPF on thread 3 ended"},
             Case{Text("%2$s before %1$s", "a", "b"), "b before a"},
             Case{Text("100%% of %s", "x"), "100% of x"},
             Case{Text("%n %x %5$s %3d %s", "a"), "%n %x %5$s %3d a"},
             Case{Text("%s and %s", "one"), "one and %s"},
             Case{Text("cannot %s: %s", "go", Text("%d left", 2)), "cannot go: 2 left"},
             Case{Text("%s", common::Message::Verbatim("50%s")), "50%s"},
             Case{TextN("%d control", "%d controls", 1), "1 control"},
             Case{TextN("%d control", "%d controls", 5), "5 controls"},
             Case{TextN("%2$s: %1$d row", "%2$s: %1$d rows", 0, "menu"), "menu: 0 rows"},
         }) {
        EXPECT_EQ(c.message.English(), c.english);
        // This program binds no catalogue: the person's texts are the English ones.
        EXPECT_EQ(c.message.Shown(), c.english);
    }
    EXPECT_EQ(common::MessageOf(common::Failure(Text("cannot %s", "x"))).English(), "cannot x");
    EXPECT_EQ(common::MessageOf(std::runtime_error("50% off")).Shown(), "50% off");
}

} // namespace
} // namespace host
