/*
 * Checks how a scene is paired with a row of a data collection: by its position in the document,
 * held at the last row when there are more scenes than rows.
 */
#include "InspectorFixture.h"
#include "inspector/SceneRowChoice.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

TEST(SceneRowChoice, EachSceneTakesTheRowAtItsPositionOrTheLast)
{
    InspectorProject p;
    // Two more scenes make five against three rows, so scene 4 lies past the end and must get row
    // 2.
    for (int i = 0; i < 2; ++i)
        p.document->addScene();
    ASSERT_EQ(p.document->scenes.get().size(), 5u);
    DataCollection& headlines = p.headlines();
    ASSERT_EQ(headlines.rows.get().size(), 3u);
    const auto& rows = headlines.rows.get();
    const struct {
        int scene;
        std::size_t row;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 4, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(rowLinkForCollection(*p.document, p.scene(c.scene), headlines), (SceneRowLink { headlines.id, rows[c.row].id })) << c.scene;

    // A scene outside the document takes the first row; a collection without rows gives none.
    const MockupScene loose("Loose", Point {});
    EXPECT_EQ(rowLinkForCollection(*p.document, loose, headlines), (SceneRowLink { headlines.id, rows[0].id }));
    auto empty = p.document->addCollection("Empty", DataCollection::defaultFields());
    // The rows are cleared explicitly, so this case does not depend on what a new collection
    // starts with.
    empty->rows.set({});
    EXPECT_FALSE(rowLinkForCollection(*p.document, p.scene(0), *empty));
}
