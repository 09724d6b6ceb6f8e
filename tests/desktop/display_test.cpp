// The menu on a real X display without a window manager (run by on_display.sh; skipped on the
// offscreen platform): keys pressed on the X server, as a person presses them, still reach the
// menu after a message box has gone.
#include <QMessageBox>
#include <QTreeView>
#include <cstdlib>

#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

class OnDisplay : public DesktopFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X display: tests/desktop/on_display.sh";
        DesktopFixture::SetUp();
    }

    // Presses keys on the X server, to whichever window has its keyboard.
    static void PressOnServer(const char* keys) {
        ASSERT_EQ(std::system((std::string("xdotool key ") + keys).c_str()), 0) << keys;
    }
};

TEST_F(OnDisplay, AfterAMessageBoxAltEStillPressesExpandirTodo) {
    ASSERT_TRUE(OpenOnDesktop());
    PressOnServer("alt+F12");
    // The box has the keyboard once the X server has given it the focus.
    ASSERT_TRUE(QTest::qWaitFor([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isActiveWindow();
    }));
    PressOnServer("Escape");
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Frame().isActiveWindow(); }));
    PressOnServer("alt+e");
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return MenuShown().Control(kevo::kList1)->rows.size() ==
               MenuShown().Control(kevo::kList2)->choices.size();
    }));
}

} // namespace
} // namespace desktoptest
