// Invariants of the tree window's definition that the runtime and the module rely on.
#include "window/window_definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kevo {
namespace {

TEST(TreeWindowDefinition, ControlsAreNumberedByTheirPositionAndNestInEarlierOnes) {
    const winrt::WindowDefinition& definition = TreeWindowDefinition();
    ASSERT_EQ(definition.controls.size(), 10u);
    for (std::size_t i = 0; i < definition.controls.size(); ++i) {
        const winrt::ControlDefinition& control = definition.controls[i];
        EXPECT_EQ(control.number, static_cast<int>(i) + 1) << control.name;
        ASSERT_LT(control.parent, control.number) << control.name;
        if (control.parent != 0) {
            const winrt::ControlKind parent = definition.controls[control.parent - 1].kind;
            EXPECT_TRUE(parent == winrt::ControlKind::Sheet || parent == winrt::ControlKind::Tab)
                << control.name;
        }
    }
}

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
    EXPECT_EQ(images, 4);
}

TEST(TreeWindowDefinition, ControlsLieInsideTheWindow) {
    const winrt::WindowDefinition& definition = TreeWindowDefinition();
    for (const winrt::ControlDefinition& control : definition.controls) {
        EXPECT_LE(control.x + control.width, definition.width) << control.name;
        EXPECT_LE(control.y + control.height, definition.height) << control.name;
    }
}

} // namespace
} // namespace kevo
