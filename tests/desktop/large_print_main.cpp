// The large-print tests' main: Qt's offscreen platform scaled by 1.5, with a system font of 16
// points, as a person who needs large print sets the desktop, and the host's texts in Spanish,
// which are longer than the English ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <clocale>
#include <cstdlib>

#include "environment/common/translation.h"
#include "environment/frontends/desktop/qt_translations.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1.5");
    setenv("LANGUAGE", "es", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    common::StartTranslations(KEVO_LOCALE_DIR);
    QApplication application(argc, argv);
    desktop::InstallQtTranslations(common::LanguageInUse());
    QFont font("Liberation Sans");
    font.setPointSize(16);
    QApplication::setFont(font);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
