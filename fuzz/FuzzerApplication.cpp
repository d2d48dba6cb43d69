// The process every libFuzzer target runs in: a GUI application on the offscreen platform, as
// the test suites use, so fonts, images and the main-thread queue behave as in the app.

#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The readers log what they refuse; at millions of inputs that is only noise.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false;qt.*=false");
    QStandardPaths::setTestModeEnabled(true);
    static QGuiApplication application(*argc, *argv);
    return 0;
}
