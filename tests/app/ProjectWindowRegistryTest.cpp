#include "app/ProjectWindow.h"
#include "ProjectFixtures.h"
#include "mcp/MCPDocumentRegistry.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoFile.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

using test::writeProject;

const MCPDocumentRegistry::Entry* entryOf(const ProjectWindow& window)
{
    for (const auto& entry : MCPDocumentRegistry::shared().entries()) {
        if (entry.document == window.document())
            return &entry;
    }
    return nullptr;
}

void activate(ProjectWindow& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST(ProjectWindow, IsKnownToAssistantsWhileShownAndTheActiveOneIsFrontmost)
{
    test::TemporaryDirectory temp;
    const fs::path firstPath = writeProject(temp.path(), "First");
    QPointer<ProjectWindow> first = ProjectWindow::open(firstPath);
    QPointer<ProjectWindow> second = ProjectWindow::open(writeProject(temp.path(), "Second"));
    EXPECT_FALSE(entryOf(*first));

    first->show();
    activate(*first);
    second->show();
    activate(*second);
    ASSERT_TRUE(entryOf(*first) && entryOf(*second));
    EXPECT_EQ(entryOf(*first)->filePath, firstPath.string());
    EXPECT_EQ(MCPDocumentRegistry::shared().frontmost()->document, second->document());
    activate(*first);
    EXPECT_EQ(MCPDocumentRegistry::shared().frontmost()->document, first->document());

    // Saved elsewhere, the project keeps its id and follows its new file.
    const UUID id = entryOf(*first)->id;
    const fs::path moved = temp.path() / "Moved.tolvo";
    first->file()->save(moved);
    first->fileURLChanged();
    EXPECT_EQ(entryOf(*first)->id, id);
    EXPECT_EQ(entryOf(*first)->filePath, moved.string());
    EXPECT_EQ(first->windowTitle(), "Moved[*]");

    // Closing a window takes only its project away.
    first->close();
    EXPECT_TRUE(test::spinUntil([&] { return first.isNull(); }));
    ASSERT_EQ(MCPDocumentRegistry::shared().entries().size(), 1u);
    EXPECT_TRUE(entryOf(*second));
    second->close();
    EXPECT_TRUE(test::spinUntil([&] { return second.isNull(); }));
    EXPECT_TRUE(MCPDocumentRegistry::shared().entries().empty());
}
