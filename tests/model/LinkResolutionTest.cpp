/*
 * Checks how a data link resolves to a status in a document, and how statuses, link titles and row
 * links are worded for the user. The tests build a fresh LinkedDocument, store cell values through
 * its collection, pick a mode or a scene row, and then ask the document for the result. A link
 * names a collection and a field and either fixes a row or leaves it open, in which case the row
 * comes from the scene's row link. The last test counts the layers of a scene that depend on that
 * row link.
 */
#include "LinkedDocumentFixture.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::LinkedDocument;

// The lookup goes from collection to field to row, and the first one that fails names the status.
// A real collection with an unknown field and an unknown row therefore gives missingField, because
// the row is not reached.
TEST(LinkResolution, TheFirstMissingPieceDecidesTheStatus)
{
    LinkedDocument d;
    d.setText("Hello", d.first, d.title);
    MockupScene& scene = d.scene(0);
    using Kind = DataLinkStatus::Kind;
    struct Case {
        const char* what;
        DataLink link;
        std::optional<SceneRowLink> rowLink;
        Kind expected;
    } cases[] = {
        { "deleted collection, whatever else", DataLink { UUID(), UUID(), UUID() }, std::nullopt, Kind::missingCollection },
        { "missing field wins over missing row", DataLink { d.collection->id, UUID(), UUID() }, std::nullopt, Kind::missingField },
        { "fixed row without a scene row", d.link(d.title, d.first.id), std::nullopt, Kind::linked },
        { "following without a scene row", d.link(d.title), std::nullopt, Kind::noSceneRow },
        { "scene follows another collection", d.link(d.title), SceneRowLink { UUID(), d.first.id }, Kind::noSceneRow },
        { "scene follows a deleted row", d.link(d.title), SceneRowLink { d.collection->id, UUID() }, Kind::missingRow },
        { "fixed row that was deleted", d.link(d.title, UUID()), std::nullopt, Kind::missingRow },
        { "following the scene's row", d.link(d.title), SceneRowLink { d.collection->id, d.first.id }, Kind::linked },
    };
    for (const Case& c : cases) {
        // Set on every pass, also when the case has no row link, so that the link of the case
        // before cannot leak into this one.
        scene.rowLink.set(c.rowLink);
        EXPECT_EQ(d.document->linkStatus(c.link, scene).kind(), c.expected) << c.what;
    }
}

TEST(LinkResolution, EmptyCellsFallBackToTheBaseMode)
{
    LinkedDocument d;
    MockupScene& scene = d.scene(0);
    const DataLink title = d.link(d.title, d.first.id);
    d.document->modes->selectMode(d.de);

    EXPECT_EQ(d.document->linkStatus(title, scene), DataLinkStatus::empty());
    d.setText("Hello", d.first, d.title, d.en);
    // DE is active but has no title for this row, so the text comes from EN, the base mode, and
    // the second argument is true. Once DE has its own text below, the flag turns false.
    EXPECT_EQ(d.document->linkStatus(title, scene), DataLinkStatus::linked(DataValue::text("Hello"), true));
    d.setText("Hallo", d.first, d.title, d.de);
    EXPECT_EQ(d.document->linkStatus(title, scene), DataLinkStatus::linked(DataValue::text("Hallo"), false));

    // A space is a text; an image cell without image is empty; the base mode reads itself twice.
    d.setText(" ", d.second, d.title, d.de);
    EXPECT_EQ(d.document->linkStatus(d.link(d.title, d.second.id), scene), DataLinkStatus::linked(DataValue::text(" "), false));
    EXPECT_EQ(d.document->linkStatus(d.link(d.image, d.first.id), scene), DataLinkStatus::empty());
    d.document->modes->selectMode(d.en);
    // The second row has a title in DE only. The fallback leads to the base mode and not away from
    // it, so with EN active the cell is empty.
    EXPECT_EQ(d.document->linkStatus(d.link(d.title, d.second.id), scene), DataLinkStatus::empty());

    // The status does not look at the field's type.
    const UUID imageID;
    d.collection->setValue(DataValue::image(imageID), d.second.id, d.shared.id);
    EXPECT_EQ(d.document->linkStatus(d.link(d.shared, d.second.id), scene), DataLinkStatus::linked(DataValue::image(imageID), false));
}

TEST(LinkResolution, SentencesAndTitlesForTheUser)
{
    EXPECT_EQ(DataLinkStatus::linked(DataValue::text("x"), false).message(), std::nullopt);
    EXPECT_EQ(DataLinkStatus::empty().message(), "The linked cell is empty, so the layer keeps its own content.");
    EXPECT_EQ(DataLinkStatus::missingCollection().message(), "The linked collection was deleted.");
    EXPECT_EQ(DataLinkStatus::missingField().message(), "The linked column was deleted.");
    EXPECT_EQ(DataLinkStatus::noSceneRow().message(), "This scene isn\u2019t linked to a row of this collection.");
    EXPECT_EQ(DataLinkStatus::missingRow().message(), "The linked row was deleted.");
    EXPECT_NE(DataLinkStatus::missingRow(), DataLinkStatus::noSceneRow());
    EXPECT_NE(DataLinkStatus::linked(DataValue::text("x"), false), DataLinkStatus::linked(DataValue::text("x"), true));

    LinkedDocument d;
    // The row id matches nothing, yet the title is complete, since it is made from the collection
    // and the field alone.
    EXPECT_EQ(d.document->linkTitle(d.link(d.title, UUID())), "Table \u203A title");
    EXPECT_EQ(d.document->linkTitle(DataLink { d.collection->id, UUID(), std::nullopt }), "Table \u203A missing");
    // The field id is a real one, but fields are looked up inside their collection, so without the
    // collection both parts are missing.
    EXPECT_EQ(d.document->linkTitle(DataLink { UUID(), d.title.id, std::nullopt }), "Missing \u203A missing");

    EXPECT_EQ(d.document->rowLinkMessage(SceneRowLink { d.collection->id, d.first.id }), std::nullopt);
    EXPECT_EQ(d.document->rowLinkMessage(SceneRowLink { d.collection->id, UUID() }),
        "The linked row was deleted, so layers that follow the scene keep their own content.");
    EXPECT_EQ(d.document->rowLinkMessage(SceneRowLink { UUID(), d.first.id }),
        "The linked collection was deleted, so layers that follow the scene keep their own content.");
}

TEST(LinkResolution, CountsTheShownLayersThatFollowTheSceneRow)
{
    LinkedDocument d;
    MockupScene& scene = d.scene(0);
    EXPECT_EQ(scene.countLayersFollowingRow(), 0);

    d.text(0, 0).link.set(d.link(d.title));
    d.text(0, 1).link.set(d.link(d.title, d.first.id)); // a fixed row does not follow
    auto device = MockupScene::makeDefaultDeviceLayer();
    // The link leaves its row open, so it would follow the scene, but it counts only while
    // screenSource is linked.
    device->screenLink.set(d.link(d.image));
    device->screenSource.set(ScreenSource::screenshot);
    scene.insertLayer(SceneLayer(device));
    EXPECT_EQ(scene.countLayersFollowingRow(), 0) << "no row link yet";

    scene.rowLink.set(SceneRowLink { d.collection->id, d.first.id });
    EXPECT_EQ(scene.countLayersFollowingRow(), 1) << "a device showing a screenshot does not count";
    device->screenSource.set(ScreenSource::linked);
    EXPECT_EQ(scene.countLayersFollowingRow(), 2);
    // The row id is still real and both layers still follow, but their links name a collection
    // that the scene's row link no longer names.
    scene.rowLink.set(SceneRowLink { UUID(), d.first.id });
    EXPECT_EQ(scene.countLayersFollowingRow(), 0) << "the row link names another collection";
}
