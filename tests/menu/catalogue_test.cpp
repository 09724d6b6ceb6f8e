// The whole catalogue, row by row, as the tree holds it when every right is granted.
#include <gtest/gtest.h>

#include "menu/entry_queue.h"
#include "menu/tree_assembly.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/catalogue_reference.h"

namespace kevo::test {
namespace {

using CatalogueTest = MenuFixture;

TEST_F(CatalogueTest, EveryRightGrantedGivesTheWholeCatalogueInOrder) {
    BuildTree(state);

    ASSERT_EQ(state.QPRC.Count(), static_cast<int>(kReferenceMenu.size()));
    for (std::size_t i = 0; i < kReferenceMenu.size(); ++i) {
        const ReferenceRow& expected = kReferenceMenu[i];
        const QPRCRecord row = Row(static_cast<int>(i + 1));
        SCOPED_TRACE(testing::Message() << "row " << expected.order << " " << expected.text);
        EXPECT_EQ(row.TEXTO.Trimmed(), expected.text);
        EXPECT_EQ(row.LEVEL, expected.level);
        EXPECT_EQ(row.PROCEDIMIENTO.Trimmed(), expected.stored_key);
        EXPECT_EQ(row.PROCESO.Trimmed(), expected.process);
        EXPECT_EQ(row.MODULO.Trimmed(), expected.branch);
        EXPECT_EQ(row.ORDEN.View(), expected.order);
        EXPECT_EQ(row.NORMALFG, 0);
        EXPECT_EQ(row.NORMALBG, -1);
        EXPECT_EQ(row.SELECTEDFG, 0xFFFFFF);
        EXPECT_EQ(row.SELECTEDBG, 0x2FAAFB);
        EXPECT_EQ(row.ICONO, 0);
        EXPECT_EQ(row.BOTON, 0);
    }
}

TEST_F(CatalogueTest, CollapsedCatalogueClosesHeadingsAndKeepsChildlessGroupsOpen) {
    BuildTree(state);
    CollapseAll(state);

    const auto level_of = [&](std::string_view order) {
        return state.QPRC[std::stoi(std::string(order))].LEVEL;
    };
    EXPECT_EQ(level_of("001"), -1); // Administracion
    EXPECT_EQ(level_of("003"), -1); // Salud Ocupacional
    EXPECT_EQ(level_of("004"), -2); // Medicina Preventiva y del Trabajo
    EXPECT_EQ(level_of("039"), 3);  // Cronogramas de Salud Ocupacional
    EXPECT_EQ(level_of("091"), -4); // Consultas of the accidents
    EXPECT_EQ(level_of("137"), 3);  // Normas Tecnicas y Reglamentos
    EXPECT_EQ(level_of("138"), -1); // Ayuda
    EXPECT_EQ(level_of("141"), 2);  // Generar Ayuda sobre...
    EXPECT_EQ(state.Entry.TEXTO, "Administracion");
}

} // namespace
} // namespace kevo::test
