// Test entry point for logic tests: a QGuiApplication on the offscreen platform,
// so fonts, images and painters work without a display.
#include "support/test_environment.h"
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setTestEnvironment();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
