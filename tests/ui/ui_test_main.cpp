// Runs the user-interface tests inside one QApplication. Without a display the offscreen
// platform is used (ctest sets it too); a developer may run them under X instead.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/ui/fonts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    qv::RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
