#include <gtest/gtest.h>

#include <QCoreApplication>

// The event loop's side of the program's life runs in an event loop; no widget is needed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
