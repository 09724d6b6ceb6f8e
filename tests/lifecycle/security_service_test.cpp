// The security service answers through the installed policy and hands it the exact texts.
#include <gtest/gtest.h>

#include <memory>

#include "environment/zeglib/recording_policy.h"
#include "environment/zeglib/security_policy.h"
#include "platform/security.h"

namespace {

using zeglib::SecurityCall;

// GoogleTest builds a new fixture for each test, so each one starts with an unscripted policy and
// an empty record. The installed policy is process-wide state; installing null afterwards brings
// back the default that SecurityServiceDefault relies on.
class SecurityService : public testing::Test {
  protected:
    void SetUp() override { zeglib::InstallPolicy(policy_); }
    void TearDown() override { zeglib::InstallPolicy(nullptr); }

    std::shared_ptr<zeglib::ScriptedPolicy> policy_ = std::make_shared<zeglib::ScriptedPolicy>();
};

// Deliberately outside the fixture, so no policy is installed. The default answers 1 for access
// and an empty text for process and control security, and the checks object gives the same
// answers.
TEST(SecurityServiceDefault, GrantsEverythingAndControlsNothing) {
    EXPECT_EQ(ZEGLIB::O_VERIFI("ana", "SALUD       ", "Kevo:TreeApp"), 1);
    EXPECT_EQ(ZEGLIB::LEERSPR("SALUD       ", "Kevo:TreeApp"), "");
    EXPECT_EQ(ZEGLIB::LEERSCC("SALUD       ", "Kevo:TreeApp", "?Button1", "G1  "), "");
    const auto checks = ZEGLIB::AccessChecksFor("ana", "SALUD       ");
    EXPECT_TRUE(checks->MayUse("Kevo:TreeApp"));
    EXPECT_EQ(checks->ProcessControl("Kevo:TreeApp"), "");
}

// The module name is padded to 12 characters and the group to 4. Those blanks must reach the
// policy untouched, so the expected texts repeat them. The return values don't matter here.
TEST_F(SecurityService, PolicyReceivesTheTextsExactlyAsPassed) {
    ZEGLIB::O_VERIFI("ana", "SALUD       ", "Hoc:BrwEMPF");
    ZEGLIB::LEERSPR("SALUD       ", "Mo:Examenes");
    ZEGLIB::LEERSCC("SALUD       ", "Kevo:TreeApp", "?loc:find", "G1  ");
    ZEGLIB::O_TRAERTF("Kevo_TreeApp", "SALUD       ", "KEVO", "Kevo:TreeApp");
    EXPECT_EQ(policy_->Calls(),
              (std::vector<SecurityCall>{
                  {"O_VERIFI", {"ana", "SALUD       ", "Hoc:BrwEMPF"}},
                  {"LEERSPR", {"SALUD       ", "Mo:Examenes"}},
                  {"LEERSCC", {"SALUD       ", "Kevo:TreeApp", "?loc:find", "G1  "}},
                  {"O_TRAERTF", {"Kevo_TreeApp", "SALUD       ", "KEVO", "Kevo:TreeApp"}}}));
    EXPECT_EQ(policy_->CallsOf("LEERSPR").size(), 1u);
    // Empties the record, so calls made later would be counted from zero.
    policy_->ClearCalls();
    EXPECT_TRUE(policy_->Calls().empty());
}

// A build's checks ask the installed policy each question with the texts the operations would pass,
// and a recording policy keeps their decisions as it keeps the operations'.
TEST_F(SecurityService, ABuildsChecksAnswerAsTheOperationsAndAreRecorded) {
    policy_->Refuse("Hoc:BrwEMPF");
    policy_->AnswerProcessControl("Mo:Examenes", "1");
    const auto checks = ZEGLIB::AccessChecksFor("ana", "SALUD       ");
    EXPECT_FALSE(checks->MayUse("Hoc:BrwEMPF"));
    EXPECT_TRUE(checks->MayUse("ADMON"));
    EXPECT_EQ(checks->ProcessControl("Mo:Examenes"), "1");
    EXPECT_EQ(checks->ProcessControl("Mo:Higiene"), "");
    // MayUse turns into an O_VERIFI with the user in front, ProcessControl into a LEERSPR without
    // the user. The record holds the four questions in the order asked, granted or not.
    EXPECT_EQ(policy_->Calls(),
              (std::vector<SecurityCall>{{"O_VERIFI", {"ana", "SALUD       ", "Hoc:BrwEMPF"}},
                                         {"O_VERIFI", {"ana", "SALUD       ", "ADMON"}},
                                         {"LEERSPR", {"SALUD       ", "Mo:Examenes"}},
                                         {"LEERSPR", {"SALUD       ", "Mo:Higiene"}}}));

    // Wraps the scripted policy: the answers still come from policy_, while the wrapper keeps each
    // question together with its answer.
    zeglib::RecordingPolicy recording(policy_);
    const auto recorded = recording.ChecksFor("ana  ", "SALUD       ");
    EXPECT_FALSE(recorded->MayUse("Hoc:BrwEMPF"));
    EXPECT_EQ(recorded->ProcessControl("Mo:Examenes"), "1");
    // Unlike the scripted policy's record, the decisions hold texts without trailing blanks: "ana
    // " is kept as "ana" and the padded module as "SALUD". The answer is kept as text, so a
    // refusal is "0".
    EXPECT_EQ(recording.Decisions(), (std::vector<zeglib::SecurityDecision>{
                                         {"O_VERIFI", {"ana", "SALUD", "Hoc:BrwEMPF"}, "0"},
                                         {"LEERSPR", {"SALUD", "Mo:Examenes"}, "1"}}));
}

// A refusal matches neither another case nor a key with one more blank: "KEVO:TREEAPP" and
// "Kevo:TreeApp " are both still granted.
TEST_F(SecurityService, RefusalsAreForTheExactKey) {
    policy_->Refuse("Kevo:TreeApp");
    struct Case {
        const char* key;
        std::uint8_t expected;
    };
    for (const auto& c : {Case{"Kevo:TreeApp", 0}, Case{"KEVO:TREEAPP", 1},
                          Case{"Kevo:TreeApp ", 1}, Case{"ADMON", 1}})
        EXPECT_EQ(ZEGLIB::O_VERIFI("ana", "SALUD       ", c.key), c.expected) << c.key;
    // Widens the refusal to keys that were not named: ADMON answered 1 in the loop and answers 0
    // from here on.
    policy_->GrantNothing();
    EXPECT_EQ(ZEGLIB::O_VERIFI("ana", "SALUD       ", "ADMON"), 0);
}

// A control's answer belongs to the pair of procedure and control. "?Button1" gives "1D" under
// Kevo:TreeApp and an empty text under Mo:Examenes, and so does the unscripted "?Button7".
TEST_F(SecurityService, ScriptedAnswersComeBackForTheirKeys) {
    policy_->AnswerProcessControl("Kevo:TreeApp", "1");
    policy_->AnswerControlSecurity("Kevo:TreeApp", "?Button1", "1D");
    EXPECT_EQ(ZEGLIB::LEERSPR("SALUD       ", "Kevo:TreeApp"), "1");
    EXPECT_EQ(ZEGLIB::LEERSPR("SALUD       ", "Mo:Examenes"), "");
    EXPECT_EQ(ZEGLIB::LEERSCC("SALUD       ", "Kevo:TreeApp", "?Button1", "G1  "), "1D");
    EXPECT_EQ(ZEGLIB::LEERSCC("SALUD       ", "Kevo:TreeApp", "?Button7", "G1  "), "");
    EXPECT_EQ(ZEGLIB::LEERSCC("SALUD       ", "Mo:Examenes", "?Button1", "G1  "), "");
}

// The two names go in as FixedText<41> and must come back as the bare 8 and 9 characters. The
// recorded call has just the lengths of the queues as text, "2" controls and "0" fields.
TEST_F(SecurityService, SecurityDefinitionRecordsTheControlsAndTheFieldCount) {
    ZEGLIB::ControlQueue controls;
    for (const char* name : {"?Button1", "?loc:find"})
        controls.Add({text::FixedText<41>(name)});
    ZEGLIB::FieldQueue fields;
    ZEGLIB::ZEG045(controls, fields);
    EXPECT_EQ(policy_->DefinedControls(), (std::vector<std::string>{"?Button1", "?loc:find"}));
    EXPECT_EQ(policy_->CallsOf("ZEG045"), (std::vector<SecurityCall>{{"ZEG045", {"2", "0"}}}));
}

} // namespace
