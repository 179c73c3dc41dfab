#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qt_translation.h"

// GUI tests drive real widgets on the offscreen platform.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lumivo::InstallQtJapanese(app);  // as the program does: Qt's own texts in Japanese
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
