// What a person meets choosing in the drop-down list and searching the tree: only a row picked in
// the open list is a choice, the open list shows its 35 rows on white, the tree takes the focus
// after every choice, and a row a search finds is shown at the top of the tree, also inside
// closed branches, which open in one step, ready to be opened with Enter.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>

#include "environment/siblings/call_log.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

using kevo::kList1;
using kevo::kList2;

class ChoosingAndFinding : public DesktopFixture {
  protected:
    QComboBox* Drop() { return ControlOf<QComboBox>(kList2); }
    QTreeView* Tree() { return ControlOf<QTreeView>(kList1); }

    // Opens the drop-down list and clicks the row with this text.
    void ChooseInOpenList(const QString& text) {
        Drop()->showPopup();
        QAbstractItemView* list = Drop()->view();
        const QModelIndex row = list->model()->index(Drop()->findText(text), 0);
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    }

    void Search(const QString& text) {
        auto* entry = ControlOf<QLineEdit>(kevo::kLocFind);
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }

    // The tree shows the row at this source position selected, as its first visible row, or as
    // near the top as a list that ends below it lets it be.
    bool ShowsSelectedAtTop(int position) {
        const QModelIndex index = Menu()->TreeModel(kList1)->IndexOfPosition(position);
        const QScrollBar* scroll = Tree()->verticalScrollBar();
        const bool at_top = Tree()->indexAt(QPoint(Tree()->viewport()->width() / 2, 1)) == index;
        return index.isValid() && Tree()->currentIndex() == index &&
               (at_top || (scroll->value() == scroll->maximum() &&
                           Tree()->visualRect(index).bottom() < Tree()->viewport()->height()));
    }

    // Searches twice in a row: the second finds the next row with the found text. The tree's rows
    // change at most once for each: a row inside closed branches is brought into view in one step.
    void SearchTwice(const QString& search, const std::string& found_text) {
        int previous = 0;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            int rebuilt = 0;
            const QMetaObject::Connection counting = QObject::connect(
                Menu()->TreeModel(kList1), &QAbstractItemModel::modelReset, [&] { ++rebuilt; });
            ASSERT_TRUE(
                Act([&] { Search(round == 1 ? search : QString::fromStdString(found_text)); }));
            const int found = MenuShown().Control(kList1)->selected_row;
            EXPECT_GT(found, previous);
            previous = found;
            EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsSelectedAtTop(found); }));
            QObject::disconnect(counting);
            EXPECT_LE(rebuilt, 1);
            // The window's selection and its search text stay as the search left them.
            EXPECT_EQ(MenuShown().Control(kList1)->selected_row, found);
            EXPECT_EQ(MenuShown().Control(kevo::kLocFind)->text, found_text);
        }
    }
};

TEST_F(ChoosingAndFinding, ScrollingTheClosedListChoosesNothingAndAPickedRowLaunchesOnce) {
    ASSERT_TRUE(OpenOnDesktop());
    auto* exact = ControlOf<QCheckBox>(kevo::kLocExact);
    ASSERT_TRUE(Act([&] { QTest::mouseClick(exact, Qt::LeftButton, {}, exact->rect().center()); }));
    const std::uint64_t taken = MenuShown().inputs_taken;

    Drop()->setFocus();
    const QPointF at = QRectF(Drop()->rect()).center();
    QWheelEvent wheel(at, Drop()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Drop(), &wheel);
    QTest::keyClick(Drop(), Qt::Key_H);
    EXPECT_FALSE(Drop()->view()->isVisible());
    // A move key opens the list instead of moving the closed control.
    QTest::keyClick(Drop(), Qt::Key_Down);
    EXPECT_TRUE(Drop()->view()->isVisible());
    QTest::keyClick(Drop()->view(), Qt::Key_Escape);
    QTest::qWait(100);
    EXPECT_EQ(MenuShown().inputs_taken, taken);
    EXPECT_EQ(MenuShown().Control(kList2)->chosen_row, 0);
    EXPECT_EQ(Drop()->currentIndex(), -1);
    winrt::control::JoinStartedThreads();
    EXPECT_TRUE(standin::Calls().empty());

    ASSERT_TRUE(Act([&] { ChooseInOpenList("Historia Ocupacional"); }));
    winrt::control::JoinStartedThreads();
    EXPECT_EQ(standin::Calls().size(), 1u);
}

TEST_F(ChoosingAndFinding, OpenListShowsItsRowsOnWhiteAndTheTreeHasTheFocusAfterEveryChoice) {
    ASSERT_TRUE(OpenOnDesktop());
    // The closed field, with no row chosen yet, is the definition's white 0x00FFFFFF.
    const QImage closed = Drop()->grab().toImage();
    EXPECT_EQ(closed.pixelColor(Drop()->width() / 3, Drop()->height() / 2), QColor(Qt::white));

    Drop()->showPopup();
    QAbstractItemView* list = Drop()->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    const int first = list->indexAt({2, 1}).row();
    const int last = list->indexAt({2, list->viewport()->height() - 2}).row();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last - first + 1, 35);
    Drop()->hidePopup();

    for (const char* text : {"Diagnostico", "Historia Ocupacional", "Consultas"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Act([&] { ChooseInOpenList(text); }));
        EXPECT_EQ(MenuShown().Control(kList1)->selected_row,
                  PositionOfText(Drop()->currentText().toStdString()));
        // The offscreen platform leaves the closed popup the active window: the frame's own focus.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().focusWidget() == Tree(); }));
    }
}

TEST_F(ChoosingAndFinding, RowFoundInAClosedBranchIsShownSelectedAtTheTopAndOpensWithEnter) {
    ASSERT_TRUE(OpenOnDesktop());
    SearchTwice("historia ocupacional", "Historia Ocupacional");
    Tree()->setFocus();
    ASSERT_TRUE(Act([&] { QTest::keyClick(Tree(), Qt::Key_Return); }));
    winrt::control::JoinStartedThreads();
    EXPECT_EQ(standin::Calls().size(), 1u);
}

TEST_F(ChoosingAndFinding, RowFoundInTheExpandedTreeIsItsFirstVisibleRow) {
    ASSERT_TRUE(OpenOnDesktop());
    ASSERT_TRUE(Act([&] { QTest::keyClick(Menu(), Qt::Key_E, Qt::AltModifier); }));
    SearchTwice("consultas", "Consultas");
}

} // namespace
} // namespace desktoptest
