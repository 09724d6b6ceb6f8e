// What the security service's answers take out of the built menu, and what it is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "menu/tree_assembly.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/catalogue_reference.h"

namespace kevo::test {
namespace {

// Catalogue positions, as in the reference menu, written first to last.
struct Span {
    // Both ends belong to the span, and positions count from 1, so {7, 7} is the single row 7.
    int first, last;
};

// The reference texts without the rows of the given spans.
std::vector<std::string> TextsWithout(std::initializer_list<Span> removed) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kReferenceMenu.size(); ++i) {
        const int position = static_cast<int>(i + 1);
        // A row is left out if it lies in at least one span, so spans may come in any order, and
        // an empty list gives back the whole menu.
        const bool gone = std::any_of(removed.begin(), removed.end(), [&](const Span& s) {
            return position >= s.first && position <= s.last;
        });
        if (!gone)
            texts.emplace_back(kReferenceMenu[i].text);
    }
    return texts;
}

// The positions of the group rows, which are added under control security, not the access check.
const std::set<int> kGroupRows = {4, 5, 6, 8, 10, 26, 40, 54, 55, 83, 126, 137};

class CatalogueSecurityTest : public MenuFixture {};

struct RefusedEntryCase {
    std::string_view entry_check;
    std::string_view refused_key;
    std::initializer_list<Span> removed;
};

TEST_F(CatalogueSecurityTest, RefusedEntriesLeaveTheirChildrenInPlace) {
    // Only the rows that carry the refused key go: "TRANSACCIONES" is stored on rows 41, 84 and
    // 127, and the rows below them stay. "MO:MEDICINA" removes nothing because row 4 is a group
    // row, which this check does not cover. "ADMON" takes rows 1 and 2 even with a blank
    // EntryCheck, since the administration module is asked about in either case.
    const RefusedEntryCase cases[] = {
        {"1", "HOC:BRWEMPF", {{7, 7}}},
        {"1", "TRANSACCIONES", {{41, 41}, {84, 84}, {127, 127}}},
        {"1", "CONSULTAS", {{91, 91}}},
        {"1", "TINC:BRWENF", {{24, 24}, {120, 120}}},
        {"1", "XDOTM:TREEAPP", {{80, 81}}},
        {"1", "SALUD OCUPACIONAL", {{3, 3}}},
        {"1", "AYUDASDELSISTEMA", {{138, 138}}},
        {"1", "HCOREGISTRO", {{22, 22}}},
        {"1", "MO:MEDICINA", {}},
        {"1", "ADMON", {{1, 2}}},
        {" ", "ADMON", {{1, 2}}},
        {" ", "HOC:BRWEMPF", {}},
        {"0", "TRANSACCIONES", {}},
    };
    for (const RefusedEntryCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "EntryCheck '" << c.entry_check << "' refusing " << c.refused_key);
        policy = std::make_shared<zeglib::ScriptedPolicy>();
        policy->Refuse(c.refused_key);
        zeglib::InstallPolicy(policy);
        state.QPRC.Free();
        state.loc.EntryCheck = c.entry_check;

        BuildTree(state);

        EXPECT_EQ(Texts(), TextsWithout(c.removed));
    }
}

// Levels are not adjusted when a heading is refused. The level-5 rows that stood under it keep
// their level, and the tree reads them as belonging to the nearest shallower row before them.
TEST_F(CatalogueSecurityTest, RefusedAccidentQueriesHeadingPutsItsRowsUnderTransacciones) {
    state.loc.EntryCheck = "1";
    policy->Refuse("CONSULTAS");
    BuildTree(state);
    // "Enfermedades Profesionales" (level 5) is followed directly by "Causas Básicas" (level 5).
    const int professional =
        state.QPRC.Find([](const QPRCEntryView& r) { return r.PROCEDIMIENTO == "TACC:BRWINERP"; });
    // The position must be known to be real before the row after it is read.
    ASSERT_GT(professional, 0);
    EXPECT_EQ(state.QPRC[professional + 1].TEXTO, "Causas Básicas");
    EXPECT_EQ(state.QPRC[professional + 1].LEVEL, 5);
}

TEST_F(CatalogueSecurityTest, EntryCheckAsksForEveryEntryKeyAsStored) {
    state.loc.EntryCheck = "1";
    BuildTree(state);

    // "ADMON" is asked once for the module as a whole, before the rows. The 141 rows less the 12
    // group rows then give 129 more questions, 130 in all, in catalogue order.
    std::vector<std::string> expected = {"ADMON"};
    for (std::size_t i = 0; i < kReferenceMenu.size(); ++i)
        if (!kGroupRows.contains(static_cast<int>(i + 1)))
            expected.emplace_back(kReferenceMenu[i].stored_key);
    EXPECT_EQ(KeysAsked("O_VERIFI", 2), expected);
    for (const zeglib::SecurityCall& call : policy->CallsOf("O_VERIFI")) {
        EXPECT_EQ(call.arguments.at(0), kUser);
        EXPECT_EQ(call.arguments.at(1), kApplication);
    }
}

TEST_F(CatalogueSecurityTest, BlankEntryCheckAsksOnlyForTheAdministrationModule) {
    BuildTree(state);
    EXPECT_EQ(KeysAsked("O_VERIFI", 2), std::vector<std::string>{"ADMON"});
    EXPECT_EQ(state.QPRC.Count(), 141);
}

TEST_F(CatalogueSecurityTest, EveryGroupKeyIsAskedWhetherItIsUnderControlSecurity) {
    BuildTree(state);
    // Nine questions for twelve group rows: the three sub-groups of the history, rows 6, 8 and 10,
    // go by the answer given for "Mo:Historia". The keys are asked as written in the catalogue,
    // not in the upper case in which they are stored.
    const std::vector<std::string> expected = {"Mo:Medicina",    "Mo:Historia",  "Mo:Examenes",
                                               "Mo:Informacion", "Mo:Higiene",   "Mo:Panorama",
                                               "Mo:Accidentes",  "Mo:Audiorias", "Doctec:BRWDCM"};
    EXPECT_EQ(KeysAsked("LEERSPR", 1), expected);
    for (const zeglib::SecurityCall& call : policy->CallsOf("LEERSPR"))
        EXPECT_EQ(call.arguments.at(0), kApplication);
    // No process was reported as controlled, so control security has no reason to be asked.
    EXPECT_TRUE(policy->CallsOf("LEERSCC").empty());
}

struct GroupCase {
    std::string_view controlled_key; // answers "1" to the process-control query
    std::string_view process;        // of the control-security answer
    std::string_view control;
    std::string_view answer;
    std::initializer_list<Span> removed;
    int blanked; // the position whose key is blanked, 0 for none
};

TEST_F(CatalogueSecurityTest, RestrictedGroupsTakeTheirSubTreeOrLoseTheirKey) {
    // With "1" first, a second character of "D" or "d" keeps the group and blanks its key; the
    // others tried here, "O", "x", a blank or none, remove the group with its whole sub-tree.
    // "Mo:Medicina" thus takes rows 4 to 53, the groups nested in it included. The last three
    // answers do not start with "1" and change nothing. The history sub-groups are answered under
    // process "MO", though the controlled key is "Mo:Historia".
    const GroupCase cases[] = {
        {"Mo:Medicina", "Mo:Medicina", "MO:MEDICINA", "1O", {{4, 53}}, 0},
        {"Mo:Medicina", "Mo:Medicina", "MO:MEDICINA", "1D", {}, 4},
        {"Mo:Historia", "Mo:Historia", "KEVO:HISTORIA", "1 ", {{5, 25}}, 0},
        {"Mo:Historia", "Mo:Historia", "KEVO:HISTORIA", "1d", {}, 5},
        {"Mo:Historia", "MO", "KEVO:TRANSACCIONES", "1O", {{6, 7}}, 0},
        {"Mo:Historia", "MO", "KEVO:TRANSACCIONES", "1D", {}, 6},
        {"Mo:Historia", "MO", "KEVO:CONSULTAS", "1", {{8, 9}}, 0},
        {"Mo:Historia", "MO", "KEVO:INFORMES", "1O", {{10, 25}}, 0},
        {"Mo:Examenes", "Mo:Examenes", "MO:EXAMENES", "1O", {{26, 38}}, 0},
        {"Mo:Informacion", "Mo:Informacion", "MO:INFORMACION", "1O", {{40, 53}}, 0},
        {"Mo:Higiene", "Mo:Higiene", "MO:HIGIENE", "1x", {{54, 137}}, 0},
        {"Mo:Panorama", "Mo:Panorama", "MO:PANORAMA", "1O", {{55, 78}}, 0},
        {"Mo:Accidentes", "Mo:Accidentes", "MO:ACCIDENTES", "1O", {{83, 124}}, 0},
        {"Mo:Audiorias", "Mo:Audiorias", "MO:AUDIORIAS", "1O", {{126, 136}}, 0},
        {"Doctec:BRWDCM", "Doctec:BRWDCM", "DOCTEC:BRWDCM", "1O", {{137, 137}}, 0},
        {"Doctec:BRWDCM", "Doctec:BRWDCM", "DOCTEC:BRWDCM", "1D", {}, 137},
        {"Mo:Accidentes", "Mo:Accidentes", "MO:ACCIDENTES", "0O", {}, 0},
        {"Mo:Accidentes", "Mo:Accidentes", "MO:ACCIDENTES", " D", {}, 0},
        {"Mo:Accidentes", "Mo:Accidentes", "MO:ACCIDENTES", "", {}, 0},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.process << " " << c.control << " '" << c.answer << "'");
        policy = std::make_shared<zeglib::ScriptedPolicy>();
        policy->AnswerProcessControl(c.controlled_key, "1");
        policy->AnswerControlSecurity(c.process, c.control, c.answer);
        zeglib::InstallPolicy(policy);
        state.QPRC.Free();

        BuildTree(state);

        EXPECT_EQ(Texts(), TextsWithout(c.removed));
        // Once rows are gone, a queue position no longer matches the same position in the
        // reference, so keys are compared only when the whole menu stands.
        if (c.removed.size() != 0)
            continue;
        for (int position = 1; position <= state.QPRC.Count(); ++position) {
            // Positions start at 1, so a blanked value of 0 matches no row and the stored keys are
            // all expected.
            const std::string_view key =
                position == c.blanked ? "" : kReferenceMenu[position - 1].stored_key;
            EXPECT_EQ(state.QPRC[position].PROCEDIMIENTO, key) << "row " << position;
        }
    }
}

// With nothing shown, no entry is loaded over the entry buffer when the menu is finished: it holds
// the last row written, the help's last entry, refused.
TEST_F(CatalogueSecurityTest, AnEmptyMenuLeavesTheLastRowWrittenInTheEntryBuffer) {
    // Refusing every access is not enough to empty the menu, because group rows do not go through
    // that check. All twelve lie in rows 4 to 53 or 54 to 137, so dropping the two groups that
    // head those spans removes them all.
    policy->GrantNothing();
    for (const auto& [process, key] :
         {std::pair{"Mo:Medicina", "MO:MEDICINA"}, std::pair{"Mo:Higiene", "MO:HIGIENE"}}) {
        policy->AnswerProcessControl(process, "1");
        policy->AnswerControlSecurity(process, key, "1O");
    }
    // Without this the entries outside the two groups, such as the help, would be added unasked.
    state.loc.EntryCheck = "1";

    BuildTree(state);

    EXPECT_EQ(state.QPRC.Count(), 0);
    EXPECT_EQ(state.Entry.TEXTO, "Generar Ayuda sobre...");
    EXPECT_EQ(state.Entry.PROCEDIMIENTO, "SOPOR:GENAYUDA");
    EXPECT_EQ(state.Entry.PROCESO, "MO");
    EXPECT_EQ(state.Entry.MODULO, "Ayuda");
    EXPECT_EQ(state.Entry.LEVEL, 2);
}

TEST_F(CatalogueSecurityTest, HistorySubGroupsKeepTheParentsAnswer) {
    // Their own keys would be restricted, but the history group is not under control security.
    policy->AnswerProcessControl("Mo:Medicina", "1");
    // These two answers would remove rows if they were asked for. The "1" given for the medicine
    // group does not reach the sub-groups, because the history group asks for itself in between
    // and gets no "1".
    policy->AnswerControlSecurity("MO", "KEVO:INFORMES", "1O");
    policy->AnswerControlSecurity("MO", "KEVO:CONSULTAS", "1O");
    BuildTree(state);
    EXPECT_EQ(state.QPRC.Count(), 141);
    EXPECT_EQ(KeysAsked("LEERSCC", 2), std::vector<std::string>{"MO:MEDICINA"});
}

TEST_F(CatalogueSecurityTest, HistorySubGroupsAreAskedUnderProcessMoWithTheirOwnKeys) {
    policy->AnswerProcessControl("Mo:Historia", "1");
    BuildTree(state);
    // The history group asks first under its own process, then its three sub-groups in menu order
    // under "MO". Nothing is scripted for these questions, and the walk goes on after each of
    // them.
    const std::vector<std::vector<std::string>> expected = {
        {std::string(kApplication), "Mo:Historia", "KEVO:HISTORIA", std::string(kGroup)},
        {std::string(kApplication), "MO", "KEVO:TRANSACCIONES", std::string(kGroup)},
        {std::string(kApplication), "MO", "KEVO:CONSULTAS", std::string(kGroup)},
        {std::string(kApplication), "MO", "KEVO:INFORMES", std::string(kGroup)},
    };
    std::vector<std::vector<std::string>> asked;
    for (const zeglib::SecurityCall& call : policy->CallsOf("LEERSCC"))
        asked.push_back(call.arguments);
    EXPECT_EQ(asked, expected);
    // The sub-groups add no process-control question: the count is the same nine as when nothing
    // is controlled.
    EXPECT_EQ(KeysAsked("LEERSPR", 1).size(), 9u);
}

} // namespace
} // namespace kevo::test
