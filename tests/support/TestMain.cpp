#ifdef TOLVO_TEST_WIDGETS
#include <QApplication>
#include <QTest>
#include <QWindow>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "platform/defaults/UserDefaults.h"

namespace {

// Points the home, settings, data and runtime folders at fresh ones of this process, so that test
// processes running side by side (each test alone and the whole suite at once) never share
// settings, recent projects, kept unsaved projects or sockets. The cache stays shared.
void useFoldersOfThisProcess(const QTemporaryDir& root)
{
    const std::pair<const char*, const char*> folders[] = {
        { "HOME", "home" },
        { "XDG_CONFIG_HOME", "config" },
        { "XDG_DATA_HOME", "data" },
        { "XDG_RUNTIME_DIR", "runtime" },
    };
    for (const auto& [variable, name] : folders) {
        const QString path = root.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    // The runtime folder must be private.
    QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Puts the standard settings back on this process's own file after every test: a test that
// pointed them at a file in its temporary folder has removed that folder by then, and a later
// test's preference written there would make the folder again.
class StandardDefaultsReset : public testing::EmptyTestEventListener {
public:
    StandardDefaultsReset() : m_file(QSettings(QStringLiteral("dev.fernhollow"), QStringLiteral("tolvo")).fileName().toStdString()) {}

    void OnTestEnd(const testing::TestInfo&) override { tolvo::UserDefaults::useFileForStandard(m_file); }

private:
    std::string m_file;
};

#ifdef TOLVO_TEST_WIDGETS
// QTest's double click leaves the button it clicked held in the application's record of buttons,
// so that a later test's drag would start with it held. After every test, a release on a window
// of its own lets go of any button a test left held.
class HeldButtonsRelease : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo&) override
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (held == Qt::NoButton)
            return;
        QWindow window;
        for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
            if (held & button)
                QTest::mouseRelease(&window, button);
        }
    }
};
#endif

} // namespace

// Every suite runs inside a GUI application on the offscreen platform, so fonts, images and the
// main-thread queue behave as in the app, without a display and without touching user settings.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir folders(QDir(QDir::tempPath()).filePath(QStringLiteral("tolvo-test-XXXXXX")));
    if (folders.isValid())
        useFoldersOfThisProcess(folders);
    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName("dev.fernhollow");
    QCoreApplication::setApplicationName("tolvo-tests");
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new StandardDefaultsReset());
#ifdef TOLVO_TEST_WIDGETS
    testing::UnitTest::GetInstance()->listeners().Append(new HeldButtonsRelease());
#endif
    return RUN_ALL_TESTS();
}
