// The stand-in siblings: what each library exports, and what a call to one records.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>

#include "environment/runtime/runtime_control.h"
#include "environment/siblings/call_log.h"
#include "platform/shared_data.h"
#include "platform/siblings.h"
#include "platform/window_runtime.h"
#include "tests/support/child_process.h"

namespace {

using namespace std::chrono_literals;

// Reads the dynamic symbol table through nm, whose lines for defined symbols have three columns:
// address, type and name. Absolute symbols, type A, are skipped because they are not functions of
// the library.
std::set<std::string> DefinedSymbols(const std::string& library) {
    const auto nm = testsupport::RunChild({"/usr/bin/nm", "-D", "--defined-only", library});
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_EQ(nm.exit_code, 0) << nm.err;
    std::set<std::string> symbols;
    std::istringstream in(nm.out);
    for (std::string address, type, name; in >> address >> type >> name;)
        if (type != "A")
            symbols.insert(name);
    return symbols;
}

// What a sibling must export: its entries and its rows of the launched procedures.
std::set<std::string> ExpectedExports(const std::string& module) {
    // The part after "@@F" lists the parameter types, each preceded by the length of its name;
    // nothing after it means no parameters.
    std::set<std::string> exports = {module + ":INIT@@F10ERRORCLASS8INICLASS", module + ":KILL@@F"};
    std::ifstream def(KEVO_PROCEDURES_DEF);
    // Group 1 is present for procedures that take a text, group 2 is the module and group 3 the
    // quoted key. For module SOPOR, a row KEVO_TEXT_PROCEDURE(SOPOR, X, "SOPOR:BRWTHY") gives
    // "SOPOR:BRWTHY@@F6STRING"; without TEXT_ the ending would be "@@F". A row must start in the
    // first column and fit on one line, as the file is matched line by line.
    const std::regex row(R"(^KEVO_(TEXT_)?PROCEDURE\((\w+), *\w+, *\"([^\"]+)\"\))");
    std::smatch match;
    for (std::string line; std::getline(def, line);)
        if (std::regex_search(line, match, row) && match[2] == module)
            exports.insert(match[3].str() + (match[1].matched ? "@@F6STRING" : "@@F"));
    // Takes two texts and a queue, which neither form of row can express, so it is added by hand.
    if (module == "SOPOR")
        exports.insert("SOPOR:GENAYUDA@@F6STRING6STRING4QPRC");
    return exports;
}

// XACC becomes lib/xacc in lower case, that is "/libxacc.so" under the library folder. The cast to
// unsigned char is needed because std::tolower is undefined for negative values.
std::string LibraryOf(std::string module) {
    for (auto& c : module)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(KEVO_LIBRARY_DIR) + "/lib" + module + ".so";
}

// Comparing whole sets catches a surplus export as well as a missing one. BDCOM and VARSIS export
// more than the two entries, so for them only the presence of INIT and KILL is checked.
TEST(StandinSiblings, EachExportsExactlyItsEntriesAndItsProcedures) {
    const std::set<std::string> realized_elsewhere = {"BDCOM", "VARSIS"};
#define KEVO_SIBLING_NAME(NAME) #NAME,
    // KEVO_SIBLING_MODULES applies the macro to each module name, which yields the list of names
    // as strings. A sibling added there is tested without a change here.
    const std::vector<std::string> modules = {KEVO_SIBLING_MODULES(KEVO_SIBLING_NAME)};
#undef KEVO_SIBLING_NAME
    for (const auto& module : modules) {
        const auto exported = DefinedSymbols(LibraryOf(module));
        if (realized_elsewhere.contains(module)) {
            EXPECT_TRUE(exported.contains(module + ":INIT@@F10ERRORCLASS8INICLASS")) << module;
            EXPECT_TRUE(exported.contains(module + ":KILL@@F")) << module;
        } else {
            EXPECT_EQ(exported, ExpectedExports(module)) << module;
        }
    }
}

// The call record and both hooks are shared by the whole process. The hooks are removed after each
// test because a hook may capture that test's local variables by reference.
class StandinCalls : public testing::Test {
  protected:
    void SetUp() override { standin::ClearCalls(); }
    void TearDown() override {
        standin::SetInitHook(nullptr);
        standin::SetProcedureHook(nullptr);
        standin::ClearCalls();
    }
};

// The globals are set before the first call, since the record is meant to show what the launched
// procedure finds in them. A procedure without a parameter and one given a null text both record
// no argument.
TEST_F(StandinCalls, ProceduresRecordTheirArgumentAndTheHandOverGlobals) {
    GLO::MODULO.Set("Salud");
    GLO::E_D.Set("E");
    GLO::DCMTPDOCTO.Set("DOC");
    GLO::ENVIO.Set("S");
    GLO::MODULOINC.Set("Salud");
    ZEG::SGAMODULO.Set("SaludOcupacional");
    GLO::BOTON.SetAt(3, 'S');
    siblings::LOTES_BRWBAT();
    siblings::SOPOR_BRWTHY("Kevo:TreeApp");
    siblings::SOPOR_TREEAYUDA(nullptr);
    const auto calls = standin::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].module, "LOTES");
    EXPECT_EQ(calls[0].key, "LOTES:BRWBAT");
    EXPECT_EQ(calls[0].argument, std::nullopt);
    EXPECT_EQ(calls[0].globals,
              (standin::HandOverGlobals{"Salud", "E", GLO::BOTON.Get(), "DOC", "S",
                                        GLO::MODULOINC.Get(), "SaludOcupacional"}));
    // SetAt counts from 1: position 3 is index 2 of the text, with the two blanks in front of it.
    EXPECT_EQ(calls[0].globals.BOTON.substr(0, 3), "  S");
    EXPECT_EQ(calls[1].key, "SOPOR:BRWTHY");
    EXPECT_EQ(calls[1].argument, "Kevo:TreeApp");
    EXPECT_EQ(calls[2].key, "SOPOR:TREEAYUDA");
    EXPECT_EQ(calls[2].argument, std::nullopt);
}

// The queue is recorded by its length only, so two empty records give "2" after the title.
TEST_F(StandinCalls, HelpGeneratorRecordsTitleAndEntryCount) {
    QPRCQueue entries;
    entries.Add(QPRCRecord{});
    entries.Add(QPRCRecord{});
    siblings::SOPOR_GENAYUDA("Kevo:TreeApp", "Sistema de Salud Ocupacional", entries);
    const auto calls = standin::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, "SOPOR:GENAYUDA");
    EXPECT_EQ(calls[0].argument, "Kevo:TreeApp");
    EXPECT_EQ(calls[0].more_arguments,
              (std::vector<std::string>{"Sistema de Salud Ocupacional", "2"}));
}

// The managers are compared by address, which shows that the pointers are passed through
// unchanged, null included. There are three recorded calls but two hook entries, because KILL does
// not run the INIT hook.
TEST_F(StandinCalls, InitRecordsItsManagersAndRunsTheHook) {
    ErrorClass errors;
    INIClass ini;
    std::vector<std::string> hooked;
    standin::SetInitHook([&](std::string_view module, ErrorClass* e, INIClass* i) {
        hooked.push_back(std::string(module) + (e == &errors ? " errors" : " other") +
                         (i == nullptr ? " no-ini" : " ini"));
    });
    siblings::XACC_INIT(&errors, nullptr);
    siblings::BDCOM_INIT(nullptr, &ini);
    siblings::XACC_KILL();
    const auto calls = standin::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].key, "XACC:INIT");
    EXPECT_EQ(calls[0].errors, &errors);
    EXPECT_EQ(calls[0].ini, nullptr);
    EXPECT_EQ(calls[1].key, "BDCOM:INIT");
    EXPECT_EQ(calls[1].ini, &ini);
    EXPECT_EQ(calls[2].key, "XACC:KILL");
    EXPECT_EQ(hooked, (std::vector<std::string>{"XACC errors no-ini", "BDCOM other ini"}));
}

TEST_F(StandinCalls, LaunchedProcedureRunsTheHookOnItsOwnThread) {
    // Shared with the hook, which may still be returning when the test ends.
    auto hook_thread = std::make_shared<std::promise<int>>();
    // The promise can be fulfilled once only; a second launched procedure under this hook would
    // make set_value throw.
    standin::SetProcedureHook(
        [hook_thread](const standin::Call&) { hook_thread->set_value(winrt::CurrentThread()); });
    auto hooked = hook_thread->get_future();
    const auto started = winrt::StartThread(siblings::LOTES_BRWBAT, 25000);
    ASSERT_NE(started, 0);
    // Returns as soon as the condition holds; five seconds is the limit for a slow machine, not a
    // fixed delay.
    ASSERT_TRUE(standin::WaitForCalls([](const auto& calls) { return !calls.empty(); }, 5s));
    const auto calls = standin::Calls();
    EXPECT_EQ(calls[0].key, "LOTES:BRWBAT");
    EXPECT_EQ(calls[0].thread, started);
    // A recorded call does not prove that the hook has run, so its result is awaited separately.
    // Both must name the thread that StartThread reported.
    ASSERT_EQ(hooked.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(hooked.get(), started);
    // Joins the thread before TearDown takes the hooks away and clears the record.
    winrt::control::JoinStartedThreads();
}

// SetUp has emptied the record and nothing is called, so the condition can't come true and the
// wait must end with false.
TEST_F(StandinCalls, WaitingForACallThatNeverComesTimesOut) {
    EXPECT_FALSE(standin::WaitForCalls([](const auto& calls) { return !calls.empty(); }, 20ms));
}

} // namespace
