// The desktop window in large print: every control and text of the frame and of the menu stays
// inside the frame, the keyboard reaches every control, and the picture is written for a person
// to look at.
#include <QDockWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

#include "environment/common/translation.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

class LargePrint : public DesktopFixture {
  protected:
    // Whether the widget lies wholly inside the frame's client area.
    bool InsideFrame(const QWidget* widget) {
        const QRect shown(widget->mapTo(&Frame(), QPoint(0, 0)), widget->size());
        return Frame().rect().contains(shown);
    }
};

TEST_F(LargePrint, EveryTextAndControlStaysInsideTheFrameAndTheKeyboardReachesEachControl) {
    ASSERT_TRUE(OpenOnDesktop());
    EXPECT_DOUBLE_EQ(Frame().devicePixelRatioF(), 1.5);
    EXPECT_EQ(Frame().menuBar()->font().pointSize(), 16);
    EXPECT_EQ(Frame().menuBar()->actions().front()->text(), "&Archivo");
    ASSERT_TRUE(
        Act([this] { QTest::mouseClick(ControlOf<QPushButton>(kevo::kButton7), Qt::LeftButton); }));

    QMenuBar* bar = Frame().menuBar();
    for (QAction* action : bar->actions()) {
        SCOPED_TRACE(action->text().toStdString());
        const QRect place = bar->actionGeometry(action);
        EXPECT_TRUE(bar->rect().contains(place));
        EXPECT_GE(place.width(), bar->fontMetrics().horizontalAdvance(action->text().remove('&')));
    }
    EXPECT_TRUE(InsideFrame(Frame().statusBar()));
    EXPECT_TRUE(InsideFrame(Menu()));
    std::set<QWidget*> focusable;
    for (const winrt::ControlDefinition& control : kevo::TreeWindowDefinition().controls) {
        QWidget* widget = Menu()->ControlWidget(control.number);
        SCOPED_TRACE(std::string(control.name));
        EXPECT_TRUE(InsideFrame(widget));
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_GE(button->width(),
                      button->fontMetrics().horizontalAdvance(button->text().remove('&')));
        }
        // The sheet and its page hold controls; the keyboard goes to those.
        const bool holder =
            control.kind == winrt::ControlKind::Sheet || control.kind == winrt::ControlKind::Tab;
        if (!holder && (widget->focusPolicy() & Qt::TabFocus))
            focusable.insert(widget);
    }
    std::set<QWidget*> reached;
    for (std::size_t i = 0; i < 2 * focusable.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (QWidget* widget : focusable)
            if (widget == QApplication::focusWidget() ||
                widget->isAncestorOf(QApplication::focusWidget()))
                reached.insert(widget);
    }
    EXPECT_EQ(reached, focusable);
    EXPECT_TRUE(Frame().grab().save(KEVO_LARGE_PRINT_PICTURE, "PNG"));
}

} // namespace
} // namespace desktoptest
