// KEVO:INIT, KEVO:KILL and KEVO:SOURCE over a whole load of the module. Each case runs in a fresh
// process (the life-cycle flags are never cleared while the module is loaded).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using Lines = std::vector<std::string>;

// The siblings in the order both entries call them.
const Lines kSiblingOrder = {"XACC",   "EXAMN", "OPERA", "XGEN",   "APOYO", "XINC",  "XPRS",
                             "HISTOC", "QSTAT", "XCRN",  "VARSIS", "GRUPS", "XRSG",  "QUIMAU",
                             "XCND",   "BDCOM", "MANTO", "XDOT",   "XIMP",  "ANEXO", "XAUS",
                             "XEQP",   "VARIO", "SOPOR", "DOCTEC", "LOTES"};

// Builds the INIT lines expected from one complete KEVO:INIT, one per sibling. Inits("null",
// "host") starts with "XACC:INIT errors=null ini=host" and runs to 26 lines. The two arguments say
// which manager a sibling was handed, so a mix-up between them shows in the text.
Lines Inits(const std::string& errors, const std::string& ini) {
    Lines lines;
    for (const auto& name : kSiblingOrder)
        lines.push_back(name + ":INIT errors=" + errors + " ini=" + ini);
    return lines;
}

// The siblings are terminated in the same order in which they were initialized, not in reverse.
Lines Kills() {
    Lines lines;
    for (const auto& name : kSiblingOrder)
        lines.push_back(name + ":KILL");
    return lines;
}

// Takes the first list by value, so the append works on a private copy and the caller's list stays
// as it was.
Lines Then(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// RunProbe fills this by position, so a change in the order of the members has to be repeated in
// its return statement.
struct ProbeOutput {
    int exit_code;
    Lines calls, tables, errors, notes;
    std::string err;
};

// Runs the probe as a child process with the steps as its arguments, in the order given, and sorts
// its output lines by their first word. The expected lines in the cases have no "call " or "tables
// " in front, so the comparison counts on LinesStartingWith handing back the text after the
// prefix.
ProbeOutput RunProbe(const Lines& steps) {
    Lines command = {KEVO_PROBE};
    command.insert(command.end(), steps.begin(), steps.end());
    const auto child = testsupport::RunChild(command);
    return {child.exit_code,
            testsupport::LinesStartingWith(child.out, "call "),
            testsupport::LinesStartingWith(child.out, "tables "),
            testsupport::LinesStartingWith(child.out, "error "),
            testsupport::LinesStartingWith(child.out, "note "),
            child.err};
}

struct SiblingCallCase {
    const char* name;
    Lines steps;
    Lines calls;  // every sibling call, in order
    // Stays empty for a case without a "tables" step, because the probe then has no such line to
    // compare.
    Lines tables; // the binding of the table managers after the steps
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure. Without
// it the parameter would be dumped as raw bytes.
void PrintTo(const SiblingCallCase& c, std::ostream* os) {
    *os << c.name;
}

class SiblingCalls : public testing::TestWithParam<SiblingCallCase> {};

TEST_P(SiblingCalls, ReachEachSiblingAsTheLifeCycleSays) {
    const auto& c = GetParam();
    const auto output = RunProbe(c.steps);
    // Stops here when the probe failed, since the comparisons below would then only report missing
    // lines. The child's stderr gives the reason.
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(output.calls, c.calls);
    EXPECT_EQ(output.tables, c.tables);
}

// A table line names the error manager bound to the tables and how many have it: "host 347" after
// an INIT with managers, "module 347" after one with a null error manager, "null 347" before INIT.
// The last case still reads "host 347" after a KILL, so KILL leaves the bindings in place. Case
// names also become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, SiblingCalls,
    testing::Values(SiblingCallCase{"FirstInitBindsEveryTableAndPassesBothManagersOn",
                                    {"init-host", "tables"},
                                    Inits("host", "host"),
                                    {"host 347"}},
                    SiblingCallCase{"SecondInitWithOtherManagersChangesNothing",
                                    {"init-host", "init-other", "tables"},
                                    Inits("host", "host"),
                                    {"host 347"}},
                    SiblingCallCase{"NullManagersBindTheModulesOwnAndPassNullOn",
                                    {"init-null", "tables"},
                                    Inits("null", "null"),
                                    {"module 347"}},
                    SiblingCallCase{"NullErrorManagerStillPassesTheIniManagerOn",
                                    {"init-null-errors", "tables"},
                                    Inits("null", "host"),
                                    {"module 347"}},
                    SiblingCallCase{"InitAfterANullInitChangesNothing",
                                    {"init-null", "init-host", "tables"},
                                    Inits("null", "null"),
                                    {"module 347"}},
                    SiblingCallCase{"KillTwiceTerminatesEachSiblingOnce",
                                    {"init-host", "kill", "kill"},
                                    Then(Inits("host", "host"), Kills()),
                                    {}},
                    SiblingCallCase{"KillBeforeInitTerminatesAllAndInitStillRunsInFull",
                                    {"kill", "init-host", "tables"},
                                    Then(Kills(), Inits("host", "host")),
                                    {"host 347"}},
                    SiblingCallCase{"SourceHasNoEffectBeforeInit",
                                    {"source", "source", "tables"},
                                    {},
                                    {"null 347"}},
                    SiblingCallCase{"SourceHasNoEffectBetweenTheEntries",
                                    {"source", "init-host", "source", "kill", "source", "tables"},
                                    Then(Inits("host", "host"), Kills()),
                                    {"host 347"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The re-entry has to be arranged before init-host, as XGEN is the fourth sibling reached during
// that step. Had the nested INIT run in full, sibling lines would appear twice; the expected list
// has each of the 26 once. The note shows that the nested call came back to XGEN.
TEST(Lifecycle, SiblingCallingInitAgainGetsAnImmediateReturnAndTheOuterCallGoesOn) {
    const auto output = RunProbe({"reenter-at:XGEN", "init-host", "tables"});
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(output.calls, Inits("host", "host"));
    EXPECT_EQ(output.notes, Lines{"KEVO:INIT from XGEN returned"});
    EXPECT_EQ(output.tables, Lines{"host 347"});
}

struct TableErrorCase {
    const char* name;
    Lines steps;
    Lines errors; // what reached the host's managers
    Lines notes;
    // Compared with the whole of stderr, so an empty text also demands that nothing else was
    // printed there.
    std::string reported_on_stderr; // what the module's own manager reported
};

void PrintTo(const TableErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class TableErrors : public testing::TestWithParam<TableErrorCase> {};

// Looks at three places at once: what the host's manager received, what the open returned and what
// went to stderr. An error delivered to the wrong manager therefore fails on two of them.
TEST_P(TableErrors, ReachTheErrorManagerInForce) {
    const auto& c = GetParam();
    const auto output = RunProbe(c.steps);
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(output.errors, c.errors);
    EXPECT_EQ(output.notes, c.notes);
    EXPECT_EQ(output.err, c.reported_on_stderr);
}

// "host 2 Kevo:TreeApp: cannot open table TAO" is the manager, the error code, the procedure name
// and the message. Without a "name:" step the name is empty, which leaves "host 2 : cannot open
// table VSY". The fail-open step must come before the open it is meant to spoil.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, TableErrors,
    testing::Values(
        TableErrorCase{"HostManagerGetsItWithTheProcedureName",
                       {"init-host", "name:Kevo:TreeApp", "fail-open:TAO", "open:TAO"},
                       {"host 2 Kevo:TreeApp: cannot open table TAO"},
                       {"open TAO gave 2"},
                       ""},
        TableErrorCase{"FirstHostManagerStaysInForce",
                       {"init-host", "init-other", "fail-open:VSY", "open:VSY"},
                       {"host 2 : cannot open table VSY"},
                       {"open VSY gave 2"},
                       ""},
        TableErrorCase{"ModulesOwnManagerReportsAfterANullInit",
                       {"init-null", "fail-open:TAO", "open:TAO"},
                       {},
                       {"open TAO gave 2"},
                       ": cannot open table TAO\n"},
        TableErrorCase{
            "AnOpenTableReportsNothing", {"init-host", "open:TAO"}, {}, {"open TAO gave 0"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
