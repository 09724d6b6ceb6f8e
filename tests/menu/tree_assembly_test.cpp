// The settings read while the tree is built and the flag that offers the administration link.
#include "menu/tree_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/menu/menu_fixture.h"

namespace kevo::test {
namespace {

using TreeAssemblyTest = MenuFixture;

// Compares whole texts, so a row that only contains the wanted text does not count; the position
// plays no part.
bool Shows(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The blanks after ANA must not reach the variable's name: the expected read is ManejoDotacionANA.
// The fixture defines no Xdot:BodegaInv, so its 01 comes from the code that reads it. Comparing
// whole vectors also fixes the order and number of the reads.
TEST_F(TreeAssemblyTest, ReadsBothSettingsWithTheirDescriptions) {
    GLO::USUARIO.Set("ANA  ");
    BuildTree(state);
    const std::vector<varsis::VariableRead> expected = {
        {"ManejoDotacionANA", "Manejo de Dotacion por Usuario A-Ambos D-Dotacion P-Proteccion",
         "Alfanumerica", "A"},
        {"Xdot:BodegaInv", "Bodega de Inventarios", "Alfanumerica", "01"},
    };
    EXPECT_EQ(varsis::Reads(), expected);
}

struct SuppliesCase {
    std::optional<std::string_view> setting; // nothing: the variable is not defined
    bool supplies_shown;
    bool protection_shown;
};

// Only the first character decides, in either case: D or d leaves the supplies link alone, P or p
// the protection link alone. Anything else shows both, including an empty or undefined setting and
// " P", whose first character is a blank.
TEST_F(TreeAssemblyTest, SuppliesHandlingChoosesTheSuppliesLinks) {
    const SuppliesCase cases[] = {
        {"D", true, false}, {"d", true, false},         {"Dotacion", true, false},
        {"P", false, true}, {"p", false, true},         {"Proteccion", false, true},
        {"A", true, true},  {"", true, true},           {" P", true, true},
        {"X", true, true},  {std::nullopt, true, true},
    };
    for (const SuppliesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting '" << c.setting.value_or("(none)") << "'");
        // A fresh source for each case keeps an earlier case's value from standing in for the
        // undefined one.
        auto source = std::make_shared<varsis::ScriptedVariables>();
        if (c.setting)
            source->Set("ManejoDotacionANA", *c.setting);
        varsis::InstallSource(source);
        state.QPRC.Free();

        BuildTree(state);

        const auto texts = Texts();
        EXPECT_EQ(Shows(texts, "Dotación de Empleados"), c.supplies_shown);
        EXPECT_EQ(Shows(texts, "Elementos de Protección Personal"), c.protection_shown);
        // Each bool adds 0 or 1: "D" gives 139 + 1 + 0 = 140 rows, "A" gives 141. The 139 include
        // the administration rows, as the fixture leaves GLO:BOTON empty.
        EXPECT_EQ(state.QPRC.Count(), 139 + c.supplies_shown + c.protection_shown);
    }
}

struct WarehouseCase {
    std::optional<std::string_view> setting;
    std::string_view warehouse;
};

// The global keeps two characters, so 123 becomes 12. An empty, blank or undefined setting gives
// 01, while " 5" keeps its leading blank because it is not blank throughout.
TEST_F(TreeAssemblyTest, WarehouseSettingLandsInTheSharedGlobal) {
    const WarehouseCase cases[] = {
        {"02", "02"}, {"", "01"},   {"123", "12"},        {"  ", "01"},
        {"7", "7"},   {" 5", " 5"}, {std::nullopt, "01"},
    };
    for (const WarehouseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting '" << c.setting.value_or("(none)") << "'");
        // The case without a setting has to stay last: it removes the source for the rest of the
        // loop, and a later Set on variables would no longer reach BuildTree.
        if (c.setting)
            variables->Set("Xdot:BodegaInv", *c.setting);
        else
            varsis::InstallSource(nullptr);
        // No case expects 99, so a build that leaves the global untouched fails.
        GLO::BODEGA.Set("99");
        state.QPRC.Free();

        BuildTree(state);

        EXPECT_EQ(GLO::BODEGA.Get(), c.warehouse);
    }
}

struct BotonCase {
    std::string_view boton;
    bool administration_shown;
};

// Only an S or s in first place hides the link; in " S" the first character is a blank, so the
// link stays.
TEST_F(TreeAssemblyTest, FirstFlagOfBotonHidesTheAdministrationLink) {
    const BotonCase cases[] = {
        {"S", false}, {"s", false}, {"SN", false}, {"", true},
        {"N", true},  {" S", true}, {"1", true},
    };
    for (const BotonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "GLO:BOTON '" << c.boton << "'");
        GLO::BOTON.Set(c.boton);
        state.QPRC.Free();

        BuildTree(state);

        const auto texts = Texts();
        // Stops here on an empty tree, since front() on an empty vector is undefined.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front() == "Administracion", c.administration_shown);
        EXPECT_EQ(Shows(texts, "Modulo de Administracion"), c.administration_shown);
        // The link and its heading make up the difference of two rows. Both supplies links are
        // present in every case, as the fixture sets their variable to A.
        EXPECT_EQ(state.QPRC.Count(), c.administration_shown ? 141 : 139);
    }
}

} // namespace
} // namespace kevo::test
