// Test entry point for window tests: a QApplication (offscreen platform under CTest).
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // Window tests draw offscreen unless told otherwise, also when CTest lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
