// Test entry point for widget tests: a QApplication on the offscreen platform.
#include "support/test_environment.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
