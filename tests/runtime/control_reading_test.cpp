// The one reading of a control that the front ends and the host's reports share: the definition
// of a control number, the status message, the list format and the dropped rows.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "environment/runtime/control_reading.h"

namespace {

using winrt::ControlDefinition;
using winrt::ControlKind;

struct FormatCase {
    const char* format;
    int width;
    int indent;
    const char* tip;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.format << '"';
}

class ListFormatReading : public testing::TestWithParam<FormatCase> {};

TEST_P(ListFormatReading, ReadsWidthIndentAndTip) {
    const FormatCase& c = GetParam();
    const winrt::ListFormat format = winrt::ParseListFormat(c.format);
    EXPECT_EQ(format.width, c.width);
    EXPECT_EQ(format.indent, c.indent);
    EXPECT_EQ(format.tip, c.tip);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ListFormatReading,
    testing::Values(FormatCase{"88L(2)*ITQ'Nombre del Procedimiento'", 88, 2,
                               "Nombre del Procedimiento"},
                    FormatCase{"400L(2)|M@s100@", 400, 2, ""}, FormatCase{"", 0, 0, ""},
                    FormatCase{"Q'Sin ancho'", 0, 0, "Sin ancho"},
                    FormatCase{"30R(1)Q''", 30, 1, ""},
                    // A tip that never closes is no tip, whatever follows its quote.
                    FormatCase{"20R(3)Q'Sin cierre", 20, 3, ""},
                    // Numbers too long for a width or an indent read as 0; the rest still reads.
                    FormatCase{"99999999999L(2)Q'Nombre'", 0, 2, "Nombre"},
                    FormatCase{"12L(123456)", 12, 0, ""},
                    // Only an alignment letter takes an indent.
                    FormatCase{"10X(4)", 10, 0, ""}));

// A control of this kind; the tests set the fields they read.
ControlDefinition Control(ControlKind kind) {
    ControlDefinition control;
    control.kind = kind;
    return control;
}

TEST(StatusMessage, IsTheControlsOwnMessageAndNeverItsTip) {
    ControlDefinition check_box = Control(ControlKind::CheckBox);
    check_box.tip = "Buscar Exactamente";
    check_box.status_message = "Exactamente";
    EXPECT_EQ(winrt::StatusMessage(check_box), "Exactamente");
    ControlDefinition button = Control(ControlKind::Button);
    button.tip = "Ayuda";
    EXPECT_EQ(winrt::StatusMessage(button), "");
    ControlDefinition tree = Control(ControlKind::TreeList);
    tree.format = "88L(2)*ITQ'Nombre del Procedimiento'";
    EXPECT_EQ(winrt::StatusMessage(tree), "");
}

TEST(DroppedRows, AreTheDefinitionsElse35) {
    ControlDefinition drop = Control(ControlKind::DropList);
    EXPECT_EQ(winrt::DroppedRows(drop), 35);
    drop.dropped_rows = 12;
    EXPECT_EQ(winrt::DroppedRows(drop), 12);
    drop.dropped_rows = -4;
    EXPECT_EQ(winrt::DroppedRows(drop), 35);
}

TEST(DefinitionOf, FindsTheControlByItsNumber) {
    std::array<ControlDefinition, 3> controls;
    controls[0].number = 1;
    controls[1].number = 2;
    controls[2].number = 7;
    controls[2].name = "?LIST2";
    winrt::WindowDefinition window;
    window.controls = controls;
    winrt::WindowSnapshot snapshot;
    EXPECT_EQ(winrt::DefinitionOf(snapshot, 2), nullptr); // no definition yet
    snapshot.definition = &window;
    ASSERT_NE(winrt::DefinitionOf(snapshot, 7), nullptr);
    EXPECT_EQ(winrt::DefinitionOf(snapshot, 7)->name, "?LIST2");
    EXPECT_EQ(winrt::DefinitionOf(snapshot, 1), &controls[0]);
    EXPECT_EQ(winrt::DefinitionOf(snapshot, 3), nullptr);
}

} // namespace
