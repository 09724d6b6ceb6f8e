// The host's frame: procedure windows in its central area, the menu panel hiding for them and
// coming back, the docking panel, the status bar's path, and closing the frame.
#include <QDockWidget>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>

#include "environment/frontends/desktop/elided_label.h"
#include "environment/frontends/desktop/image_files.h"
#include "environment/frontends/desktop/status_line.h"
#include "environment/host/menu_thread.h"
#include "environment/host/notices.h"
#include "environment/host/standin_windows.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/temp_directory.h"

namespace desktoptest {
namespace {

using kevo::kList1;

class HostFrameTest : public DesktopFixture {
  protected:
    // The windows of started procedures, as the host shows them, with a log of their own.
    struct ProcedureWindows {
        testsupport::TempDirectory folder;
        host::HostLog log{folder / "host.log"};
        host::Notices notices{log};
        host::StandInWindows standins{notices};
    };

    // Chooses "Historia Ocupacional" and opens it; true once its procedure's window is in the
    // frame's central area.
    bool OpenHistoriaOcupacional() {
        const int row = PositionOf("Historia Ocupacional");
        if (!Act([&] { winrt::SendInput(*window, winrt::Input::Choose(kevo::kList2, row)); }))
            return false;
        winrt::SendInput(*window, winrt::Input::AcceptRowOf(kList1, row));
        return QTest::qWaitFor([&] { return Frame().SubWindows().size() == 1; });
    }

    int PositionOf(std::string_view text) {
        for (const auto& row : MenuShown().Control(kevo::kList2)->choices)
            if (row.text == text)
                return row.position;
        return 0;
    }
};

TEST_F(HostFrameTest, ProcedureWindowOpensInTheFrameAndTheHiddenMenuComesBackWhenItCloses) {
    ZEG::OCULTAARBOL.Set("1");
    testsupport::TempDirectory folder;
    host::HostLog log(folder / "host.log");
    host::Notices notices(log);
    std::unique_ptr<desktop::DesktopFrontEnd>* front_end = &desktop_;
    // What the host does when a procedure ends: show the menu again.
    host::StandInWindows standins(notices, [this, front_end] {
        (*front_end)->Post([this] {
            winrt::control::PostUserEvent(*window, host::kShowMenuEvent);
        });
    });
    ASSERT_TRUE(OpenOnDesktop());
    ASSERT_TRUE(Act([&] {
        winrt::SendInput(*window,
                         winrt::Input::Choose(kevo::kList2, PositionOf("Historia Ocupacional")));
    }));
    auto* view = ControlOf<QTreeView>(kList1);
    const QPoint at = RowRect(PositionOf("Historia Ocupacional")).center();
    DoubleClick(view->viewport(), at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().SubWindows().size() == 1; }));
    QMdiSubWindow* procedure = Frame().SubWindows().front();
    EXPECT_EQ(procedure->mdiArea(), Frame().Area());
    EXPECT_TRUE(procedure->windowTitle().contains("HOC:BRWEMPF"))
        << procedure->windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return MenuShown().hidden; }));
    EXPECT_FALSE(Frame().Panel()->isVisible());

    // Its own Close button ends it; the frame closes its window and the menu is back.
    auto* close = procedure->widget()->findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().SubWindows().empty(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MenuShown().hidden; }));
    EXPECT_TRUE(Frame().Panel()->isVisible());
}

TEST_F(HostFrameTest, ClosingAProcedureWindowByTheFrameAsksItsWindowToClose) {
    ProcedureWindows procedures;
    ASSERT_TRUE(OpenOnDesktop());
    ASSERT_TRUE(OpenHistoriaOcupacional());
    // The status bar keeps the path of the menu's entry, not the procedure window's.
    EXPECT_TRUE(Frame().PathText().endsWith("› Historia Ocupacional"))
        << Frame().PathText().toStdString();
    Frame().SubWindows().front()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().SubWindows().empty(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return procedures.standins.Running() == 0; }));
}

TEST_F(HostFrameTest, MenuIsAFixedPanelAtTheLeftUnlessItDocks) {
    ASSERT_TRUE(OpenOnDesktop());
    QDockWidget* panel = Frame().Panel();
    EXPECT_EQ(Frame().dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(panel->isFloating());
    EXPECT_EQ(panel->features(), QDockWidget::NoDockWidgetFeatures);
    auto* scroll = qobject_cast<QScrollArea*>(panel->widget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), Menu());
}

TEST_F(HostFrameTest, DockingMenuFloatsRestrictedToLeftAndTopAndComesBackDockedLeftThenFloating) {
    GLO::BOTON.Set("S");
    ASSERT_TRUE(OpenOnDesktop());
    QDockWidget* panel = Frame().Panel();
    EXPECT_TRUE(panel->isFloating());
    EXPECT_EQ(panel->allowedAreas(), Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
    EXPECT_TRUE(panel->features().testFlag(QDockWidget::DockWidgetFloatable));
    EXPECT_TRUE(panel->features().testFlag(QDockWidget::DockWidgetMovable));
    EXPECT_FALSE(panel->features().testFlag(QDockWidget::DockWidgetClosable));

    // Hidden, then brought back by the host's "bring the menu back": the panel signal and event
    // 1024 pass it docked at the left and leave it floating again.
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::Press(kevo::kButton4)); }));
    EXPECT_FALSE(panel->isVisible());
    std::vector<bool> floating;
    QObject::connect(panel, &QDockWidget::topLevelChanged,
                     [&](bool top) { floating.push_back(top); });
    GLO::GLO_QVARIA.SetInt32(bdcom::kPanelSignalOffset, 1);
    ASSERT_TRUE(Act([&] { winrt::control::PostUserEvent(*window, host::kPanelSignalEvent); }));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isFloating());
    EXPECT_EQ(MenuShown().docking_state, 16);
    EXPECT_EQ(MenuShown().docking_positions, 19);
}

// Each bring-back makes the floating panel the active window again, also when a procedure's
// window took the keyboard after the panel had been the active window once.
TEST_F(HostFrameTest, EveryBringBackMakesThePanelTheActiveWindowAgain) {
    GLO::BOTON.Set("S");
    ZEG::OCULTAARBOL.Set("0");
    ProcedureWindows procedures;
    ASSERT_TRUE(OpenOnDesktop());
    QDockWidget* panel = Frame().Panel();
    ASSERT_TRUE(OpenHistoriaOcupacional());
    GLO::GLO_QVARIA.SetInt32(bdcom::kPanelSignalOffset, 1);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        Frame().activateWindow();
        Frame().Area()->setActiveSubWindow(Frame().SubWindows().front());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().isActiveWindow(); }));
        ASSERT_TRUE(Act([&] { winrt::control::PostUserEvent(*window, host::kPanelSignalEvent); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }));
    }
    Frame().SubWindows().front()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return procedures.standins.Running() == 0; }));
}

// The panel floats over its frame's left edge, where it docks, wherever the frame is; Window →
// Show the menu asks for a docking panel's return by its panel signal, and for a fixed one's
// without it, so that the fixed panel comes back as it was.
TEST_F(HostFrameTest, FloatingPanelOpensByItsFrameAndShowTheMenuKnowsWhetherItDocks) {
    GLO::BOTON.Set("S");
    frame_place = QPoint(260, 189);
    ASSERT_TRUE(OpenOnDesktop());
    QDockWidget* panel = Frame().Panel();
    ASSERT_TRUE(panel->isFloating());
    const QRect frame = Frame().frameGeometry();
    EXPECT_TRUE(frame.contains(panel->frameGeometry().topLeft()))
        << panel->frameGeometry().x() << "," << panel->frameGeometry().y();
    EXPECT_LT(panel->frameGeometry().left() - frame.left(), 20);
    // The floating panel has the keyboard, in its search entry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }));
    EXPECT_EQ(Frame().StatusText(), "Buscar");
    QAction* show_menu = nullptr;
    for (QAction* action : Frame().findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::Key_F2))
            show_menu = action;
    ASSERT_NE(show_menu, nullptr);
    show_menu->trigger();
    EXPECT_EQ(menu_requests, std::vector<bool>{true});
}

TEST_F(HostFrameTest, ShowTheMenuBringsAFixedPanelBackWithoutItsPanelSignal) {
    ASSERT_TRUE(OpenOnDesktop());
    for (QAction* action : Frame().findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::Key_F2))
            action->trigger();
    EXPECT_EQ(menu_requests, std::vector<bool>{false});
}

// Sized as the host sizes it, the frame fits its screen's free area and every control of the
// menu can be reached, scrolling the panel where the screen is too short for it; the tree list
// takes the height the panel has. Run again on other screens and scales (see CMakeLists.txt).
TEST_F(HostFrameTest, FrameFitsItsScreenAndEveryControlCanBeReached) {
    static std::vector<std::string> qt_warnings;
    qt_warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // The offscreen platform's notes on what it cannot do are no fault of the frame.
            if (type != QtDebugMsg && type != QtInfoMsg &&
                !text.startsWith("This plugin does not support"))
                qt_warnings.push_back(text.toStdString());
        });
    fit_to_screen = true;
    const bool opened = OpenOnDesktop();
    QApplication::processEvents();
    qInstallMessageHandler(previous);
    ASSERT_TRUE(opened);
    const QRect room = Frame().screen()->availableGeometry();
    EXPECT_TRUE(room.contains(Frame().frameGeometry()))
        << Frame().frameGeometry().width() << "×" << Frame().frameGeometry().height() << " in "
        << room.width() << "×" << room.height();
    EXPECT_TRUE(Frame().rect().contains(Frame().statusBar()->geometry()));
    auto* scroll = qobject_cast<QScrollArea*>(Frame().Panel()->widget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(Menu()->height(), std::clamp(scroll->viewport()->height(), Menu()->minimumHeight(),
                                           Menu()->maximumHeight()));
    for (const winrt::ControlDefinition& control : kevo::TreeWindowDefinition().controls) {
        SCOPED_TRACE(std::string(control.name));
        QWidget* widget = Menu()->ControlWidget(control.number);
        scroll->ensureWidgetVisible(widget, 0, 0);
        QApplication::processEvents();
        const QRect place(widget->mapTo(&Frame(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(Frame().rect().intersects(place));
        EXPECT_FALSE(widget->visibleRegion().isEmpty());
    }
    EXPECT_TRUE(qt_warnings.empty()) << qt_warnings.front();
}

// The focused control's status message, or none for a control without one (the tree, a button);
// a host's notice stays until the focus moves on.
TEST_F(HostFrameTest, StatusBarShowsTheFocusedControlsMessageAndANoticeUntilTheFocusMoves) {
    ASSERT_TRUE(OpenOnDesktop());
    QApplication::setActiveWindow(&Frame());
    EXPECT_EQ(Frame().StatusText(), "Buscar");
    Frame().ShowNotice("window of Kevo:TreeApp handed to the security service");
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::HotKey(winrt::kKeyAltF11)); }));
    EXPECT_EQ(Frame().StatusText(), "window of Kevo:TreeApp handed to the security service");
    for (const auto& [number, message] :
         {std::pair{kevo::kLocExact, "Exactamente"}, std::pair{kList1, ""},
          std::pair{kevo::kLocFind, "Buscar"}, std::pair{kevo::kButton8, ""}}) {
        Menu()->ControlWidget(number)->setFocus();
        EXPECT_EQ(Frame().StatusText(), message) << number;
    }
}

TEST(ElidedPath, FirstWordsGiveWayToAnEllipsisAndNoWordIsCut) {
    const QFontMetrics metrics(QApplication::font());
    const QString path =
        "Salud Ocupacional › Medicina Preventiva y del Trabajo › Historia Ocupacional";
    EXPECT_EQ(desktop::ElidedAtWords(path, metrics, metrics.horizontalAdvance(path)), path);
    for (const QString& tail :
         {QString(" Historia Ocupacional"), QString(" › Historia Ocupacional"),
          QString(" Trabajo › Historia Ocupacional")}) {
        const int width = metrics.horizontalAdvance("…" + tail);
        EXPECT_EQ(desktop::ElidedAtWords(path, metrics, width), "…" + tail);
        EXPECT_EQ(desktop::ElidedAtWords(path, metrics, width + 1), "…" + tail);
    }
    EXPECT_EQ(desktop::ElidedAtWords(path, metrics, 3), "…");
}

// The message as wide as its text, the path after it in the room left, its first words giving
// way; without a message the path has the whole line.
TEST(StatusLine, MessageThenThePathInTheRoomLeft) {
    desktop::StatusLine line;
    line.resize(260, line.sizeHint().height());
    line.show();
    const QString path =
        "Salud Ocupacional › Medicina Preventiva y del Trabajo › Historia Ocupacional";
    line.SetPath(path);
    line.SetMessage("Buscar");
    const QList<QLabel*> labels = line.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    const QLabel* message = labels[0]->text() == "Buscar" ? labels[0] : labels[1];
    const QLabel* shown = message == labels[0] ? labels[1] : labels[0];
    EXPECT_GE(message->width(), message->sizeHint().width());
    EXPECT_GT(shown->x(), message->geometry().right());
    EXPECT_EQ(shown->geometry().right(), line.rect().right());
    EXPECT_NE(shown->text(), path);
    EXPECT_EQ(shown->text(),
              desktop::ElidedAtWords(path, shown->fontMetrics(), shown->contentsRect().width()));
    EXPECT_EQ(line.Path(), path);

    line.SetMessage("");
    EXPECT_EQ(shown->x(), 0);
    line.resize(2000, line.height());
    EXPECT_EQ(shown->text(), path);
}

// A row whose text the column cuts shows the whole text in its tip, after the column's tip.
TEST_F(HostFrameTest, TipOfACutTreeRowShowsItsWholeText) {
    ASSERT_TRUE(OpenOnDesktop());
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::Press(kevo::kButton7)); }));
    auto* view = ControlOf<QTreeView>(kList1);
    const auto tip_over = [&](const char* text) {
        const QRect rect = RowRect(PositionOf(text));
        QHelpEvent help(QEvent::ToolTip, rect.center(),
                        view->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tip_over("Informacion Toxicologica de Sustancias Quimicas"),
              "Nombre del Procedimiento\nInformacion Toxicologica de Sustancias Quimicas");
    QToolTip::hideText();
    EXPECT_EQ(tip_over("Ayuda"), "Nombre del Procedimiento");
}

TEST_F(HostFrameTest, FrameNamesTheMenuAndTheApplicationAndProcedureWindowsCloseWithEscape) {
    ProcedureWindows procedures;
    ASSERT_TRUE(OpenOnDesktop());
    EXPECT_EQ(Frame().windowTitle(), "Sistema de Salud Ocupacional — KEVO");
    // The application's icon is the module's own image; the panel, once it floats, shows the
    // stop icon.
    const auto sign =
        desktop::ReadImage(KEVO_IMAGE_DIR, "expandir.ico", [](const common::Message&) {});
    ASSERT_TRUE(sign);
    EXPECT_EQ(Frame().windowIcon().pixmap(sign->size()).toImage(),
              sign->convertToFormat(QImage::Format_ARGB32_Premultiplied));
    Frame().Panel()->setFloating(true);
    EXPECT_EQ(Frame().Panel()->windowIcon().pixmap(32).toImage(),
              Frame().style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32).toImage());
    Frame().Panel()->setFloating(false);

    ASSERT_TRUE(OpenHistoriaOcupacional());
    QMdiSubWindow* procedure = Frame().SubWindows().front();
    EXPECT_EQ(procedure->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QWidget* inside = procedure->widget()->findChild<QPushButton*>();
    ASSERT_NE(inside, nullptr);
    inside->setFocus();
    QTest::keyClick(inside, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().SubWindows().empty(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return procedures.standins.Running() == 0; }));
    winrt::control::JoinStartedThreads(); // before the stand-in windows go
}

TEST_F(HostFrameTest, StatusBarShowsThePathOfTheSelectedRow) {
    ASSERT_TRUE(OpenOnDesktop());
    const int row = PositionOf("Historia Ocupacional");
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::Choose(kevo::kList2, row)); }));
    EXPECT_EQ(Frame().PathText().toStdString(),
              "Salud Ocupacional › Medicina Preventiva y del Trabajo › Historia Clinica "
              "Ocupacional › Transacciones › Historia Ocupacional");
}

TEST_F(HostFrameTest, ClosingTheFrameAsksTheHostToQuitAndWaitsForIt) {
    ASSERT_TRUE(OpenOnDesktop());
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Frame().isVisible());
    Frame().AllowClose();
    EXPECT_TRUE(Frame().close());
}

// A selection that moves without the rows changing repaints the two rows involved; new rows
// rebuild the model.
TEST_F(HostFrameTest, SelectionOnlyPublicationChangesTwoRowsWithoutRebuildingTheModel) {
    ASSERT_TRUE(OpenOnDesktop());
    desktop::TreeRowsModel* model = Menu()->TreeModel(kList1);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    const auto& rows = MenuShown().Control(kList1)->rows;
    const int first = rows[0].position, second = rows[1].position;
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::Select(kList1, first)); }));
    const int before = changes.count();
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::Select(kList1, second)); }));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count() - before, 2);
    EXPECT_EQ(model->PositionOf(changes[before][0].value<QModelIndex>()), first);
    EXPECT_EQ(model->PositionOf(changes[before + 1][0].value<QModelIndex>()), second);
    ASSERT_TRUE(Act([&] { winrt::SendInput(*window, winrt::Input::Press(kevo::kButton7)); }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->Rows().size(), MenuShown().Control(kevo::kList2)->choices.size());
}

// A row's own colours, read in 0x00BBGGRR order, and -1 for the list's own.
TEST(TreeRowsModelColours, NormalAndSelectedColoursOfARow) {
    desktop::TreeRowsModel model;
    std::vector<winrt::TreeRow> rows(2);
    rows[0] = {1, 1, winrt::NodeMark::Open, "Grupo", 0x000000FF, 0x00FF0000, 0x0000FF00, -1, 0};
    rows[1] = {2, 2, winrt::NodeMark::Leaf, "Hoja", 0, -1, 0xFFFFFF, 0x2FAAFB, 7};
    const winrt::SharedRows<winrt::TreeRow> shared(rows, 1);
    model.Show(shared, 2);
    const QModelIndex group = model.index(0, 0), leaf = model.index(0, 0, group);
    EXPECT_EQ(model.rowCount(group), 1);
    EXPECT_EQ(group.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(group.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(leaf.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFB, 0xAA, 0x2F));
    EXPECT_TRUE(leaf.data(desktop::TreeRowsModel::kOwnSelectionRole).toBool());
    EXPECT_FALSE(leaf.data(Qt::DecorationRole).isNull());
    model.Show(shared, 1);
    EXPECT_EQ(group.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_FALSE(group.data(Qt::BackgroundRole).isValid()); // -1: the view's highlight
    EXPECT_FALSE(group.data(desktop::TreeRowsModel::kOwnSelectionRole).toBool());
    EXPECT_FALSE(leaf.data(Qt::BackgroundRole).isValid()); // -1: the list's white
    EXPECT_TRUE(group.data(Qt::DecorationRole).isNull());
}

// The row icon is looked up once, and only when a row that has one is drawn.
TEST(TreeRowsModelIcon, AskedOnlyForARowWithAnIcon) {
    desktop::TreeRowsModel model;
    int asked = 0;
    model.SetRowIcon([&asked] {
        ++asked;
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    });
    std::vector<winrt::TreeRow> rows(2);
    rows[0] = {1, 1, winrt::NodeMark::Open, "Grupo", 0, -1, 0, -1, 0};
    rows[1] = {2, 2, winrt::NodeMark::Leaf, "Hoja", 0, -1, 0, -1, 7};
    model.Show(winrt::SharedRows<winrt::TreeRow>(rows, 1), 0);
    const QModelIndex group = model.index(0, 0), leaf = model.index(0, 0, group);
    EXPECT_TRUE(group.data(Qt::DecorationRole).isNull());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(leaf.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(leaf.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace desktoptest
