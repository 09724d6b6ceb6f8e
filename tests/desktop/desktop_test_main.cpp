// The tests' main: Qt's offscreen platform, so no display is needed (unless on_display.sh gives
// one), and one application object on the main thread, which becomes the host's thread 1.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsSet("KEVO_TEST_ON_DISPLAY") ? "xcb" : "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
