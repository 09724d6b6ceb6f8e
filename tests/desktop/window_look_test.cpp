// The tree window as the desktop draws it from its definition: places and sizes in dialog units of
// its font, its colours sampled from a grabbed picture, its images and cursor, and the platform's
// defaults where a font or an image file is missing.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeView>

#include "environment/frontends/desktop/font_faces.h"
#include "environment/frontends/desktop/image_files.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

using kevo::TreeWindowDefinition;

class TreeWindowLook : public DesktopFixture {};

TEST_F(TreeWindowLook, EveryControlSitsAtItsDialogUnitsInTheWindowsFont) {
    ASSERT_TRUE(OpenOnDesktop());
    const desktop::BaseUnits& units = Menu()->Units();
    // The definition's face maps to a metric-compatible free face, found on this machine.
    EXPECT_EQ(Menu()->font().family(), "Liberation Sans");
    EXPECT_EQ(ControlOf<QTreeView>(kevo::kList1)->font().bold(), true);
    const QFontMetrics metrics(Menu()->font());
    EXPECT_EQ(units.average_width, metrics.averageCharWidth());
    EXPECT_EQ(units.height, metrics.height());
    EXPECT_EQ(Menu()->size(), QSize(units.X(207), units.Y(357)));
    for (const winrt::ControlDefinition& control : TreeWindowDefinition().controls) {
        SCOPED_TRACE(std::string(control.name));
        QWidget* widget = Menu()->ControlWidget(control.number);
        ASSERT_NE(widget, nullptr);
        if (control.kind == winrt::ControlKind::Tab) {
            // The sheet's only page, untitled.
            auto* sheet = ControlOf<QTabWidget>(kevo::kSheet1);
            EXPECT_EQ(sheet->count(), 1);
            EXPECT_EQ(sheet->widget(0), widget);
            EXPECT_EQ(sheet->tabText(0), "");
            continue;
        }
        const QPoint place(units.X(control.x), units.Y(control.y));
        EXPECT_EQ(widget->pos(), place);
        if (control.width > 0)
            EXPECT_EQ(widget->size(), QSize(units.X(control.width), units.Y(control.height)));
        else
            EXPECT_EQ(widget->size(), widget->sizeHint()); // the platform's default
        EXPECT_EQ(widget->toolTip().toStdString(), control.tip);
    }
    // Rounded to the nearest pixel, not cut: 7 units across at an average width of 5 pixels is 9.
    EXPECT_EQ((desktop::BaseUnits{5, 13}.X(7)), 9);
    EXPECT_EQ((desktop::BaseUnits{5, 13}.Y(3)), 5);
}

TEST_F(TreeWindowLook, TextsMnemonicsIconsCursorAndFocusOrder) {
    ASSERT_TRUE(OpenOnDesktop());
    EXPECT_EQ(ControlOf<QPushButton>(kevo::kButton7)->text(), "&Expandir Todo");
    EXPECT_EQ(ControlOf<QPushButton>(kevo::kButton1)->text(), "&Definidos por Usuario");
    EXPECT_EQ(ControlOf<QPushButton>(kevo::kButton4)->text(), "");
    EXPECT_EQ(ControlOf<QCheckBox>(kevo::kLocExact)->text(), "");
    for (const auto& [button, size] :
         {std::pair{kevo::kButton7, QSize(20, 20)}, std::pair{kevo::kButton8, QSize(20, 20)},
          std::pair{kevo::kButton4, QSize(20, 17)}}) {
        auto* shown = ControlOf<QPushButton>(button);
        EXPECT_FALSE(shown->icon().isNull()) << button;
        EXPECT_EQ(shown->iconSize(), size) << button;
    }
    for (const auto& [name, size] :
         {std::pair{"expandir.ico", QSize(20, 20)}, std::pair{"contraer.ico", QSize(20, 20)},
          std::pair{"subir1.ico", QSize(20, 17)}}) {
        const auto image = desktop::ReadImage(KEVO_IMAGE_DIR, name, [](const common::Message&) {});
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->size(), size) << name;
        EXPECT_TRUE(image->hasAlphaChannel()) << name;
    }
    const auto hand =
        desktop::ReadCursor(KEVO_IMAGE_DIR, "mano.cur", [](const common::Message&) {});
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->image.size(), QSize(32, 32));
    EXPECT_EQ(hand->hot_spot, QPoint(13, 3));
    const QCursor over_tree = ControlOf<QTreeView>(kevo::kList1)->viewport()->cursor();
    EXPECT_EQ(over_tree.shape(), Qt::BitmapCursor);
    EXPECT_EQ(over_tree.hotSpot(), QPoint(13, 3));
    EXPECT_EQ(over_tree.pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // The tree's tip and the drop-down's rows and width.
    auto* model = Menu()->TreeModel(kevo::kList1);
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), "Nombre del Procedimiento");
    auto* drop = ControlOf<QComboBox>(kevo::kList2);
    EXPECT_EQ(drop->maxVisibleItems(), 35);
    EXPECT_EQ(drop->count(), static_cast<int>(MenuShown().Control(kevo::kList2)->choices.size()));
    EXPECT_GT(drop->count(), model->rowCount()); // every row, also under closed nodes
    EXPECT_EQ(drop->view()->minimumWidth(), Menu()->Units().X(400));

    // The focus starts in the search entry and Tab walks the controls in their numbers' order.
    EXPECT_TRUE(ControlOf<QLineEdit>(kevo::kLocFind)->hasFocus());
    // The focused control's status message is on the frame's status bar.
    EXPECT_EQ(Frame().StatusText(), "Buscar");
    ControlOf<QWidget>(kevo::kButton1)->setFocus();
    for (int number : {kevo::kList1, kevo::kLocExact, kevo::kLocFind, kevo::kList2, kevo::kButton7,
                       kevo::kButton4, kevo::kButton8, kevo::kButton1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Menu()->ControlWidget(number)) << number;
        if (number == kevo::kLocExact) {
            EXPECT_EQ(Frame().StatusText(), "Exactamente");
        }
    }
}

// Pixels of the grabbed window, in 0x00BBGGRR read back as red, green and blue.
TEST_F(TreeWindowLook, ColoursOfTheWindowTheListAndTheSelectedRow) {
    ASSERT_TRUE(OpenOnDesktop());
    const desktop::BaseUnits& units = Menu()->Units();
    const QImage picture = Menu()->grab().toImage();
    // Below the tree list, the window's own background 0x00E3DEC8.
    EXPECT_EQ(picture.pixelColor(units.X(100), units.Y(355)), QColor(200, 222, 227));
    // Under the last row of the collapsed tree, the list's white.
    auto* view = ControlOf<QTreeView>(kevo::kList1);
    const QPoint inside_list = view->viewport()->mapTo(Menu(), QPoint(40, view->height() - 30));
    EXPECT_EQ(picture.pixelColor(inside_list), QColor(255, 255, 255));

    // Selecting a row paints it in its own selected colours (orange 0x002FAAFB), not the view's.
    const int row = MenuShown().Control(kevo::kList1)->rows[1].position;
    ASSERT_TRUE(Act(
        [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowRect(row).center()); }));
    ASSERT_EQ(MenuShown().Control(kevo::kList1)->selected_row, row);
    const QImage selected = Menu()->grab().toImage();
    const QRect rect = RowRect(row);
    const QPoint right_of_text =
        view->viewport()->mapTo(Menu(), QPoint(rect.right() - 2, rect.center().y()));
    EXPECT_EQ(selected.pixelColor(right_of_text), QColor(0xFB, 0xAA, 0x2F));
    // The row below keeps the list's white (its normal background is -1).
    const QRect next = RowRect(MenuShown().Control(kevo::kList1)->rows[2].position);
    EXPECT_EQ(selected.pixelColor(
                  view->viewport()->mapTo(Menu(), QPoint(next.right() - 2, next.center().y()))),
              QColor(255, 255, 255));
}

TEST_F(TreeWindowLook, RestrictedControlsAreShownDisabledOrNotAtAll) {
    policy->AnswerProcessControl("Kevo:TreeApp", "1");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?Button7", "1D");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?Button4", "1 ");
    ASSERT_TRUE(OpenOnDesktop());
    auto* expand = ControlOf<QPushButton>(kevo::kButton7);
    EXPECT_TRUE(expand->isVisible());
    EXPECT_FALSE(expand->isEnabled());
    EXPECT_FALSE(ControlOf<QPushButton>(kevo::kButton4)->isVisible());
    EXPECT_TRUE(ControlOf<QPushButton>(kevo::kButton8)->isEnabled());
    // Alt+E does not reach a disabled button.
    const std::uint64_t before = MenuShown().version;
    QTest::keyClick(Menu(), Qt::Key_E, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_EQ(MenuShown().version, before);
}

// The program's icon in the desktop's menus, drawn at each size of the icon theme: a PNG file that
// the platform reads, transparent in the corner, orange around the white plus in the middle.
TEST(MenuIcon, EachSizeOfTheThemeIsAPngOfTheExpandIcon) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString name = QString("%1/%2x%2/apps/kevo.png").arg(KEVO_ICON_THEME_DIR).arg(size);
        const QImage icon(name, "PNG");
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        // At small sizes the plus's edge shares the middle pixel with the orange.
        EXPECT_GT(icon.pixelColor(size / 2, size / 2).blue(), 200);
        EXPECT_EQ(icon.pixelColor(size / 5, size / 2), QColor(247, 148, 29));
    }
}

TEST(MissingFiles, FontAndImagesFallBackToThePlatformsDefaultWithAWarning) {
    std::vector<std::string> warnings;
    const desktop::Warn warn = [&](const common::Message& w) { warnings.push_back(w.English()); };
    const QFont font = desktop::FontOf({"No Such Face", 8, -1, 700}, warn);
    EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_TRUE(font.bold());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot find the font No Such Face"), std::string::npos);
    EXPECT_FALSE(desktop::ReadImage(KEVO_IMAGE_DIR, "none.ico", warn));
    EXPECT_EQ(desktop::CursorOf(KEVO_IMAGE_DIR, "none.cur", warn).shape(), Qt::ArrowCursor);
    // An icon is no cursor: it has no hot spot to read.
    EXPECT_EQ(desktop::CursorOf(KEVO_IMAGE_DIR, "expandir.ico", warn).shape(), Qt::ArrowCursor);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[1].find("cannot read the image"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[3].find("hot spot"), std::string::npos) << warnings[3];
}

} // namespace
} // namespace desktoptest
