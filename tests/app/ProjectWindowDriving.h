#pragma once

#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QPointer>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace tolvo::test {

// The document record of a saved project, as the file holds it.
inline nlohmann::json savedDocumentJson(const std::filesystem::path& project)
{
    std::ifstream stream(project / "document.json", std::ios::binary);
    return nlohmann::json::parse(stream);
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

} // namespace tolvo::test
