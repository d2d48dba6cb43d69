#pragma once

#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tolvo::test {

// The document record of a saved project, as the file holds it.
inline nlohmann::json savedDocumentJson(const std::filesystem::path& project)
{
    std::ifstream stream(project / "document.json", std::ios::binary);
    return nlohmann::json::parse(stream);
}

// The widget that holds the keys as a failure message names it: its class, object name and
// accessible name, or "nothing".
inline std::string keysHolderName(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += " " + widget->objectName().toStdString();
    if (!widget->accessibleName().isEmpty())
        text += " \"" + widget->accessibleName().toStdString() + "\"";
    return text;
}

// The project at `path` open in its window, which is made the active window as a user's click
// would; null, with the test failed, when either does not happen.
inline QPointer<ProjectWindow> openActiveProjectWindow(DocumentController& controller, const std::filesystem::path& path)
{
    QPointer<ProjectWindow> window = controller.openDocument(path);
    if (!window) {
        ADD_FAILURE() << "the project did not open: " << path;
        return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        ADD_FAILURE() << "the project's window did not become active";
        return nullptr;
    }
    drainEvents();
    return window;
}

// The window made active again after a dialog closed: the offscreen platform does not give it
// back its activation, as a desktop does. False, with the test failed, when it stays inactive.
inline bool reactivateProjectWindow(ProjectWindow& window)
{
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        ADD_FAILURE() << "the project's window did not become active again";
        return false;
    }
    return true;
}

// Waits until the window's history has closed its burst of edits, so the next edit is an undo
// step of its own; false when it stays open.
inline bool historySettled(ProjectWindow& window)
{
    return spinUntil([&] { return !window.history()->isBurstOpen(); });
}

// The document's mode names in order.
inline std::vector<std::string> modeNamesOf(const MockupDocument& document)
{
    std::vector<std::string> names;
    for (const DataMode& mode : document.modes->modes.get())
        names.push_back(mode.name);
    return names;
}

// Expects the project saved at `path` to hold exactly what `expected` saves; the expected
// package is written into `scratch`.
inline void expectSavedAs(const std::filesystem::path& path, MockupDocument& expected, const std::filesystem::path& scratch)
{
    const std::filesystem::path expectedPath = scratch / "Expected.tolvo";
    writePackage(TolvoPackage::fromDocument(expected).makeFileWrapper(), expectedPath);
    const nlohmann::json saved = savedDocumentJson(path);
    const nlohmann::json wanted = savedDocumentJson(expectedPath);
    EXPECT_EQ(saved, wanted) << nlohmann::json::diff(saved, wanted).dump(1);
}

// Turns the device on the inspector's rotation sphere: a short drag from the left of the globe's
// centre, up and to the right, through the window as the system sends it.
inline void turnOnSphere(QWidget& window, const QWidget& sphere)
{
    QWindow* handle = window.windowHandle();
    const QPoint onGlobe = sphere.mapTo(&window, QPoint(sphere.width() / 2 - 20, sphere.height() / 2 + 10));
    QTest::mousePress(handle, Qt::LeftButton, {}, onGlobe);
    QTest::mouseMove(handle, onGlobe + QPoint(6, -4));
    QTest::mouseMove(handle, onGlobe + QPoint(12, -9));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, onGlobe + QPoint(12, -9));
    drainEvents();
}

} // namespace tolvo::test
