// The disabilities link: the settings taken from TAO and VSY before the key is compared, the
// message when no sending is defined, and the launch that follows it.
#include <gtest/gtest.h>

#include <string_view>

#include "dispatch/dispatcher.h"
#include "environment/frontends/headless/headless_driver.h"
#include "tests/dispatch/dispatch_fixture.h"

namespace kevo::test {
namespace {

inline constexpr std::string_view kNoSending = "Envio de Incapacidades no definido";

// Accept plays the user choosing a row of this branch, by default the one whose key launches. The
// headless driver stands in for the person at the screen and keeps the messages shown, so a test
// can check them after the dispatch.
class Incapacidades : public DispatchFixture {
  protected:
    void Accept(std::string_view key = "Xincm:TreeApp") {
        Load("Incapacidades", key);
        DispatchEntry(state);
    }

    headless::HeadlessDriver driver;
};

struct FlagCase {
    std::string_view marca; // empty: TAO cannot be opened
    std::string_view moduloinc;
    std::string_view moduloinc_after;
};

void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << "MARCA \"" << c.marca << "\" MODULOINC \"" << c.moduloinc << "\"";
}

class ModuleFlag : public Incapacidades, public ::testing::WithParamInterface<FlagCase> {};

// TAO is scripted and GLO:MODULOINC set before the dispatch, because the branch reads both while
// it runs. The launch must follow whatever TAO says, even when it cannot be opened.
TEST_P(ModuleFlag, BlanksSaludOnlyWhenTaoMarksIt) {
    const FlagCase& c = GetParam();
    if (c.marca.empty())
        tables->FailOpen("TAO");
    else
        tables->SetRecords("TAO", {{{"MARCA", std::string(c.marca)}}});
    GLO::MODULOINC.Set(c.moduloinc);

    Accept();

    // The global is held blank-padded to 20 characters, so an expected "" means 20 blanks and not
    // an empty string.
    EXPECT_EQ(GLO::MODULOINC.Get(), ModuloIncOf(c.moduloinc_after));
    EXPECT_EQ(WaitForRuns(1).size(), 1u);
    EXPECT_EQ(driver.Verify(), "");
}

// Both comparisons ignore case and trailing blanks but look at the whole value: "S " with "salud
// " blanks the global, while "SI" or " Salud" leaves it as it was.
INSTANTIATE_TEST_SUITE_P(
    TaoMarca, ModuleFlag,
    ::testing::Values(FlagCase{"s", "Salud", ""}, FlagCase{"S", "SALUD", ""},
                      FlagCase{"S ", "salud   ", ""}, FlagCase{"N", "Salud", "Salud"},
                      FlagCase{"S", "Otro", "Otro"}, FlagCase{"S", " Salud", " Salud"},
                      FlagCase{"SI", "Salud", "Salud"}, FlagCase{"", "Salud", "Salud"}));

TEST_F(Incapacidades, AnEmptyTaoLeavesTheFlagOff) {
    // Here TAO opens but holds no record, unlike the case above in which opening it fails.
    tables->SetRecords("TAO", {});
    GLO::MODULOINC.Set("Salud");
    Accept();
    EXPECT_EQ(GLO::MODULOINC.Get(), ModuloIncOf("Salud"));
    EXPECT_EQ(WaitForRuns(1).size(), 1u);
}

// The setting defined: no message, its first two characters handed over.
TEST_F(Incapacidades, ADefinedSendingIsHandedOverWithoutAMessage) {
    // GLO:ENVIO keeps two characters, so "ABC" arrives as "AB" and the shorter "X" stays "X". The
    // three launches write to the same log, hence the three runs awaited after the loop.
    for (const auto& [sending, envio] :
         {std::pair{"AB", "AB"}, std::pair{"ABC", "AB"}, std::pair{"X", "X"}}) {
        SCOPED_TRACE(sending);
        tables->SetRecords("VSY", {{{"ENVIOINCAP", sending}}});
        Accept();
        EXPECT_EQ(GLO::ENVIO.Get(), envio);
    }
    EXPECT_TRUE(driver.Messages().empty());
    EXPECT_EQ(WaitForRuns(3).size(), 3u);
    EXPECT_EQ(driver.Verify(), "");
}

struct UndefinedCase {
    std::string_view name;
    bool vsy_opens;
    std::vector<bdcom::TableRecord> records;
};

// Empty, blank, missing or unreadable: the message, then the launch with GLO:ENVIO empty.
TEST_F(Incapacidades, AnUndefinedSendingIsToldAndTheLinkStillRuns) {
    // The last case holds a valid "AB" on purpose: only the failure to open VSY can then explain
    // the message.
    const std::vector<UndefinedCase> cases{
        {"empty", true, {{{"ENVIOINCAP", ""}}}},
        {"blank", true, {{{"ENVIOINCAP", "   "}}}},
        {"no record", true, {}},
        {"no field", true, {{{"OTRO", "AB"}}}},
        {"cannot open", false, {{{"ENVIOINCAP", "AB"}}}},
    };
    // Messages and logged runs both add up over the loop, one of each per case, so this one
    // counter gives the expected total of both.
    std::size_t shown = 0;
    for (const UndefinedCase& c : cases) {
        SCOPED_TRACE(c.name);
        tables->SetRecords("VSY", c.records);
        // Set in each pass, so opening works for the first four cases and fails only in the last.
        tables->FailOpen("VSY", !c.vsy_opens);
        // A leftover value shows that the dispatch itself empties the global, rather than just
        // leaving it unwritten.
        GLO::ENVIO.Set("ZZ");
        // The answer has to be in place before Accept, since the message appears while
        // DispatchEntry is still running.
        driver.ExpectMessage(std::string(kNoSending), winrt::kOk);

        Accept();

        const std::vector<winrt::MessageBoxRequest> messages = driver.Messages();
        // The counter is raised here, so the wait for the runs below already includes this case:
        // the first pass expects one message and one run.
        ASSERT_EQ(messages.size(), ++shown);
        const winrt::MessageBoxRequest& message = messages.back();
        EXPECT_EQ(message.text, kNoSending);
        EXPECT_EQ(message.caption, "");
        EXPECT_EQ(message.icon, winrt::Icon::Question);
        EXPECT_EQ(message.buttons, static_cast<unsigned>(winrt::kOk));
        EXPECT_EQ(GLO::ENVIO.Get(), "");
        const std::vector<standin::ExecutableRun> runs = WaitForRuns(shown);
        ASSERT_EQ(runs.size(), shown);
        EXPECT_EQ(runs.back().program, "XINC.exe");
    }
    EXPECT_EQ(driver.Verify(), "");
}

// The settings steps run for every row of the branch; only the key launches.
TEST_F(Incapacidades, AnotherKeyTakesTheSettingsButLaunchesNothing) {
    tables->SetRecords("VSY", {{{"ENVIOINCAP", ""}}});
    driver.ExpectMessage(std::string(kNoSending), winrt::kOk);
    GLO::BOTON.Set("");
    Accept("Xincm:Otro");
    EXPECT_EQ(driver.Messages().size(), 1u);
    // Position 8 is what the link marks for its own key, so a blank there shows that the key test
    // came out negative although the settings steps ran.
    EXPECT_EQ(GLO::BOTON.At(8), ' ');
    EXPECT_TRUE(RunsAfterGrace().empty());
    EXPECT_EQ(driver.Verify(), "");
}

TEST_F(Incapacidades, TheLinkMarksPositionEightAndRunsTheExecutable) {
    // The "N" in position 1 must survive: the link changes one character and does not rewrite the
    // field. One "N", six blanks, the "S" and 232 blanks make up the 240 characters.
    GLO::BOTON.Set("N");
    Accept();
    EXPECT_EQ(GLO::BOTON.Get(), "N      S" + std::string(232, ' '));
    const std::vector<standin::ExecutableRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    // The run must show no inherited descriptors and a single argument, the whole parameter text,
    // with the password masked in the log.
    EXPECT_EQ(runs[0], (standin::ExecutableRun{"XINC.exe", "", {std::string(kMaskedParameters)}}));
    EXPECT_EQ(state.loc.Thread, 0);
}

} // namespace
} // namespace kevo::test
