#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The sidebar runs in a widgets application with the window theme and without animations. This
// main is linked first, so the shared one in the support library is never pulled in.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TOLVO_APPEARANCE"))
        qputenv("TOLVO_APPEARANCE", "light");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("dev.fernhollow");
    QCoreApplication::setApplicationName("tolvo-tests");
    tolvo::WindowTheme::install();
    tolvo::setPanelAnimationsEnabled(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
