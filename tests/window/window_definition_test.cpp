// Invariants of the tree window's definition that the runtime and the module rely on.
#include "window/window_definition.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace kevo {
namespace {

// A control's number doubles as its index plus one, so moving an entry without renumbering it
// would make lookups by number hit the wrong control. Parent 0 is the window itself. Since a
// parent must have a lower number, nesting cannot form a cycle: control 5 lies in tab 4, which
// lies in sheet 3, which lies in the window.
TEST(TreeWindowDefinition, ControlsAreNumberedByTheirPositionAndNestInEarlierOnes) {
    const winrt::WindowDefinition& definition = TreeWindowDefinition();
    ASSERT_EQ(definition.controls.size(), 10u);
    for (std::size_t i = 0; i < definition.controls.size(); ++i) {
        const winrt::ControlDefinition& control = definition.controls[i];
        EXPECT_EQ(control.number, static_cast<int>(i) + 1) << control.name;
        // This has to be fatal, because the parent's number is used as an index just below.
        ASSERT_LT(control.parent, control.number) << control.name;
        if (control.parent != 0) {
            const winrt::ControlKind parent = definition.controls[control.parent - 1].kind;
            EXPECT_TRUE(parent == winrt::ControlKind::Sheet || parent == winrt::ControlKind::Tab)
                << control.name;
        }
    }
}

// Checks icons and cursors alike against the image directory set at build time. An empty name
// means the control has no such image and is passed over.
TEST(TreeWindowDefinition, NamedImagesAreTheGeneratedFiles) {
    int images = 0;
    for (const winrt::ControlDefinition& control : TreeWindowDefinition().controls) {
        for (const std::string_view image : {control.icon, control.cursor}) {
            if (image.empty())
                continue;
            ++images;
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KEVO_IMAGE_DIR) /
                                                         std::string(image)))
                << image;
        }
    }
    // Without this count the test would also pass if no control named an image. The four are
    // mano.cur, expandir.ico, subir1.ico and contraer.ico.
    EXPECT_EQ(images, 4);
}

// Compares the right and lower edges with the window's size. The tree list, for instance, ends at
// 4 + 198 = 202 of 207 across and at 61 + 292 = 353 of 357 down.
TEST(TreeWindowDefinition, ControlsLieInsideTheWindow) {
    const winrt::WindowDefinition& definition = TreeWindowDefinition();
    for (const winrt::ControlDefinition& control : definition.controls) {
        EXPECT_LE(control.x + control.width, definition.width) << control.name;
        EXPECT_LE(control.y + control.height, definition.height) << control.name;
    }
}

// What each control of the window is: its place, size, texts, formats, images and colours.
struct ControlValues {
    // The table below fills these fields by position. Several neighbours share a type, so two
    // swapped texts or numbers would still compile and show up only as a failed comparison.
    int number;
    std::string_view name;
    winrt::ControlKind kind;
    int x, y, width, height, parent;
    std::string_view text, format, tip, status_message, icon, cursor;
    std::int32_t background;
    int dropped_rows, text_capacity;
};

// GoogleTest finds this function through the type's namespace and prints the control's name with a
// failed case. Without it the report would show the raw bytes of the struct.
void PrintTo(const ControlValues& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::int32_t kWhite = 0x00FFFFFF;
using K = winrt::ControlKind;

class TreeWindowControl : public testing::TestWithParam<ControlValues> {};

// The comparisons are not fatal, so one run reports every value in which a control differs.
TEST_P(TreeWindowControl, HasItsLayoutValues) {
    const ControlValues& want = GetParam();
    const auto& controls = TreeWindowDefinition().controls;
    // Keeps the index on the next line in range if the definition ever has fewer controls than the
    // table.
    ASSERT_GE(controls.size(), static_cast<std::size_t>(want.number));
    const winrt::ControlDefinition& c = controls[static_cast<std::size_t>(want.number) - 1];
    EXPECT_EQ(c.name, want.name);
    EXPECT_EQ(c.kind, want.kind);
    EXPECT_EQ(c.x, want.x);
    EXPECT_EQ(c.y, want.y);
    EXPECT_EQ(c.width, want.width);
    EXPECT_EQ(c.height, want.height);
    EXPECT_EQ(c.parent, want.parent);
    EXPECT_EQ(c.text, want.text);
    EXPECT_EQ(c.format, want.format);
    EXPECT_EQ(c.tip, want.tip);
    EXPECT_EQ(c.status_message, want.status_message);
    EXPECT_EQ(c.icon, want.icon);
    EXPECT_EQ(c.cursor, want.cursor);
    EXPECT_EQ(c.background, want.background);
    EXPECT_EQ(c.dropped_rows, want.dropped_rows);
    EXPECT_EQ(c.text_capacity, want.text_capacity);
}

// One row for each control, in the order of their numbers. A control added without a row here
// would go unnoticed by this suite, and only the fixed count of ten in the first test would fail.
// The 255 of ?LOC:FIND is the limit that the search tests type up to and beyond.
INSTANTIATE_TEST_SUITE_P(
    Controls, TreeWindowControl,
    testing::Values(
        ControlValues{1, "?BUTTON1", K::Button, 3, 46, 200, 14, 0, "&Definidos por Usuario", "", "",
                      "", "", "", -1, 0, 0},
        ControlValues{2, "?LIST1", K::TreeList, 4, 61, 198, 292, 0, "",
                      "88L(2)*ITQ'Nombre del Procedimiento'", "", "", "", "mano.cur", kWhite, 0, 0},
        ControlValues{3, "?SHEET1", K::Sheet, 3, 1, 200, 44, 0, "", "", "", "", "", "", -1, 0, 0},
        ControlValues{4, "?TAB1", K::Tab, 0, 0, 0, 0, 3, "", "", "", "", "", "", -1, 0, 0},
        ControlValues{5, "?LOC:EXACT", K::CheckBox, 185, 16, 0, 0, 4, "", "", "Buscar Exactamente",
                      "Exactamente", "", "", -1, 0, 0},
        ControlValues{6, "?LOC:FIND", K::Entry, 7, 16, 14, 10, 4, "", "", "Buscar", "Buscar", "",
                      "", kWhite, 0, 255},
        ControlValues{7, "?LIST2", K::DropList, 22, 16, 161, 10, 4, "", "400L(2)|M@s100@", "", "",
                      "", "", kWhite, 35, 0},
        ControlValues{8, "?BUTTON7", K::Button, 87, 29, 75, 14, 4, "&Expandir Todo", "", "", "",
                      "expandir.ico", "", -1, 0, 0},
        ControlValues{9, "?BUTTON4", K::Button, 167, 29, 31, 14, 4, "", "", "", "", "subir1.ico",
                      "", -1, 0, 0},
        ControlValues{10, "?BUTTON8", K::Button, 9, 29, 75, 14, 4, "Contraer Todo", "", "", "",
                      "contraer.ico", "", -1, 0, 0}),
    [](const testing::TestParamInfo<ControlValues>& info) {
        // Test names may not contain "?" or ":", so only letters and digits are kept and
        // "?LOC:FIND" becomes "LOCFIND". The names must still differ after that. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char c : info.param.name)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

// The width and height are also the bounds that the controls are checked against above, and the
// search tests derive the tree list's height from the same 357.
TEST(TreeWindowDefinition, WindowHasItsSizeFontColoursAndIcon) {
    const winrt::WindowDefinition& w = TreeWindowDefinition();
    EXPECT_EQ(w.resource, "KEVO001_RSC");
    EXPECT_EQ(w.name, "KEVO$kevo001");
    EXPECT_EQ(w.label, "P1$WINDOW");
    EXPECT_EQ(w.width, 207);
    EXPECT_EQ(w.height, 357);
    EXPECT_EQ(w.font.face, "MS Sans Serif");
    EXPECT_EQ(w.font.points, 8);
    EXPECT_EQ(w.font.colour, -1);
    EXPECT_EQ(w.font.weight, 400);
    EXPECT_EQ(w.background, 0x00E3DEC8);
    EXPECT_EQ(w.icon, 32513);
}

// An empty face marks a control that names no font. If kList1 stopped being the list's number, the
// list would reach the else branch and fail there because of its "Arial".
TEST(TreeWindowDefinition, OnlyTheTreeListHasAFontOfItsOwn) {
    for (const winrt::ControlDefinition& c : TreeWindowDefinition().controls) {
        if (c.number == kList1) {
            EXPECT_EQ(c.font.face, "Arial");
            EXPECT_EQ(c.font.points, 8);
            EXPECT_EQ(c.font.colour, -1);
            EXPECT_EQ(c.font.weight, 700);
        } else {
            EXPECT_TRUE(c.font.face.empty()) << c.name;
        }
    }
}

} // namespace
} // namespace kevo
