#include "LinkedDocumentFixture.h"
#include "support/ChangeCounter.h"
#include "support/TestSupport.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Counts every notification of the layers' shown content across the document.
ChangeCounter observeLayerContent(const MockupDocument& document)
{
    return ChangeCounter([&document] {
        for (const auto& scene : document.scenes.peek()) {
            for (const auto& layer : scene->allLayers()) {
                if (const TextLayer* text = layer.textLayer())
                    text->content.get();
                else
                    layer.deviceLayer()->linkedScreenImage.get();
            }
        }
    });
}

ImageAsset makeImage()
{
    return ImageAsset { UUID(), nullptr, "image.png", nullptr, "png" };
}

} // namespace

TEST(LinkApplication, ACellEditReachesEveryLinkedLayerOnTheNextTurn)
{
    LinkedDocument d;
    d.setText("Hello", d.first, d.title);
    d.text(0, 0).link.set(d.link(d.title, d.first.id));
    d.text(1, 0).link.set(d.link(d.title));
    d.scene(1).rowLink.set(SceneRowLink { d.collection->id, d.first.id });
    const std::string unlinked = d.text(0, 1).content.peek().text;

    d.document->startLinkSync();
    EXPECT_TRUE(d.document->isSyncingLinks);
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hello");
    EXPECT_EQ(d.text(1, 0).content.peek().text, "Hello");

    d.document->startLinkSync(); // a second window: nothing more is armed
    d.setText("Hi", d.first, d.title);
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hello") << "applied on a later turn, not inside the edit";
    ChangeCounter changes = observeLayerContent(*d.document);
    drainEvents();
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hi");
    EXPECT_EQ(d.text(1, 0).content.peek().text, "Hi");
    EXPECT_EQ(d.text(0, 1).content.peek().text, unlinked);
    EXPECT_EQ(changes.count(), 2);

    // The next cycle is armed, and sees layers added since.
    auto added = d.scene(0).makeTextLayer();
    added->link.set(d.link(d.title, d.first.id));
    d.scene(0).insertLayer(SceneLayer(added));
    drainEvents();
    EXPECT_EQ(added->content.peek().text, "Hi");

    // Changing a scene's row link moves only the layers following it.
    d.setText("Second", d.second, d.title);
    drainEvents();
    d.scene(1).rowLink.set(SceneRowLink { d.collection->id, d.second.id });
    drainEvents();
    EXPECT_EQ(d.text(1, 0).content.peek().text, "Second");
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hi");
}

TEST(LinkApplication, BrokenOrEmptyLinksKeepTheLayersOwnText)
{
    LinkedDocument d;
    d.setText("Hello", d.first, d.title);
    d.text(0, 0).link.set(d.link(d.title, d.first.id));
    d.text(0, 1).link.set(DataLink { UUID(), d.title.id, d.first.id });
    const std::string own = d.text(0, 1).content.peek().text;
    d.document->startLinkSync();

    d.setText("", d.first, d.title);
    drainEvents();
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hello") << "an emptied cell leaves the last text shown";
    EXPECT_EQ(d.text(0, 1).content.peek().text, own);
}

TEST(LinkApplication, ApplyingTwiceChangesAndNotifiesNothing)
{
    LinkedDocument d;
    const ImageAsset image = makeImage();
    d.document->addAsset(image);
    d.collection->setValue(DataValue::image(image.id), d.first.id, d.image.id);
    d.setText("Hello", d.first, d.title);
    d.text(0, 0).link.set(d.link(d.title, d.first.id));
    auto device = MockupScene::makeDefaultDeviceLayer();
    device->screenLink.set(d.link(d.image, d.first.id));
    d.scene(0).insertLayer(SceneLayer(device));

    d.document->applyLinks();
    EXPECT_EQ(device->linkedScreenImage.peek(), image);
    ChangeCounter changes = observeLayerContent(*d.document);
    d.document->applyLinks();
    EXPECT_EQ(changes.count(), 0);
}

TEST(LinkApplication, DevicesShowTheLinkedImageOnlyWhileItResolves)
{
    LinkedDocument d;
    const ImageAsset image = makeImage();
    d.document->addAsset(image);
    d.collection->setValue(DataValue::image(image.id), d.first.id, d.image.id);
    auto device = MockupScene::makeDefaultDeviceLayer();
    device->screenLink.set(d.link(d.image, d.first.id));
    device->screenSource.set(ScreenSource::wallpaper); // what the screen shows plays no part
    d.scene(0).insertLayer(SceneLayer(device));
    d.document->startLinkSync();
    EXPECT_EQ(device->linkedScreenImage.peek(), image);

    d.collection->setValue(DataValue::image(std::nullopt), d.first.id, d.image.id);
    drainEvents();
    EXPECT_EQ(device->linkedScreenImage.peek(), std::nullopt) << "a cleared cell";

    d.collection->setValue(DataValue::image(UUID()), d.first.id, d.image.id);
    drainEvents();
    EXPECT_EQ(device->linkedScreenImage.peek(), std::nullopt) << "an image missing from the store";

    d.collection->setValue(DataValue::image(image.id), d.first.id, d.image.id);
    drainEvents();
    EXPECT_EQ(device->linkedScreenImage.peek(), image);
    device->screenLink.set(std::nullopt);
    drainEvents();
    EXPECT_EQ(device->linkedScreenImage.peek(), std::nullopt) << "an unlinked screen";
}

TEST(LinkApplication, AModeSwitchShowsTheNewModesValuesOrTheBaseModes)
{
    LinkedDocument d;
    d.setText("Hello", d.first, d.title, d.en);
    d.setText("Hallo", d.first, d.title, d.de);
    d.setText("World", d.second, d.title, d.en);
    d.text(0, 0).link.set(d.link(d.title, d.first.id));
    d.text(0, 1).link.set(d.link(d.title, d.second.id));
    d.document->startLinkSync();

    d.document->modes->selectMode(d.de);
    d.document->applyActiveMode();
    drainEvents();
    EXPECT_EQ(d.text(0, 0).content.peek().text, "Hallo");
    EXPECT_EQ(d.text(0, 1).content.peek().text, "World");
}

TEST(LinkApplication, TypedTextGoesIntoTheLayerAndItsTextCell)
{
    LinkedDocument d;
    d.document->modes->selectMode(d.de);
    TextLayer& layer = d.text(0, 0);
    MockupScene& scene = d.scene(0);
    ChangeCounter changes([&] { layer.content.get(); });

    struct Case {
        const char* what;
        std::optional<DataLink> link;
        bool stored;
    } cases[] = {
        { "no link", std::nullopt, false },
        { "an image field", d.link(d.image, d.first.id), false },
        { "following without a scene row", d.link(d.title), false },
        { "a deleted row", d.link(d.title, UUID()), false },
        { "a localized text cell", d.link(d.title, d.first.id), true },
    };
    int expectedChanges = 0;
    for (const Case& c : cases) {
        layer.link.set(c.link);
        EXPECT_EQ(d.document->setLinkedText(c.what, layer, scene), c.stored) << c.what;
        EXPECT_EQ(layer.content.peek().text, c.what);
        EXPECT_EQ(changes.count(), ++expectedChanges) << c.what;
    }
    EXPECT_EQ(d.collection->value(d.first.id, d.title.id, d.de), DataValue::text("a localized text cell"));
    EXPECT_TRUE(d.collection->value(d.first.id, d.title.id, d.en).isEmpty());

    // The same text again still notifies; a shared field is written under the base mode.
    layer.link.set(d.link(d.shared, d.first.id));
    EXPECT_TRUE(d.document->setLinkedText("a localized text cell", layer, scene));
    EXPECT_EQ(changes.count(), expectedChanges + 1);
    EXPECT_EQ(d.collection->value(d.first.id, d.shared.id, d.en), DataValue::text("a localized text cell"));
}

TEST(LinkApplication, OverflowingCellsAreListedPerRowAndMode)
{
    LinkedDocument d;
    TextLayer& layer = d.text(0, 0);
    layer.content.mutate([](TextContent& content) { content.maxLines = 1; });
    layer.link.set(d.link(d.title));
    const std::string tooLong = "one\ntwo";
    d.setText("fits", d.first, d.title, d.en);
    d.setText(tooLong, d.second, d.title, d.en);
    // DE has its own long text in the first row only; in the second row it looks like EN.
    d.setText(tooLong, d.first, d.title, d.de);

    const std::string first = d.collection->rowTitle(d.first.id);
    const std::string second = d.collection->rowTitle(d.second.id);
    EXPECT_EQ(d.document->overflowingCells(layer), (std::vector<std::string> { first + " \u00B7 DE", second + " \u00B7 EN" }));

    // A customized copy for DE is measured in DE even without own values.
    d.scene(0).forkLayer(layer.id, d.de);
    EXPECT_EQ(d.document->overflowingCells(layer),
        (std::vector<std::string> { first + " \u00B7 DE", second + " \u00B7 EN", second + " \u00B7 DE" }));

    // With one mode, plain row titles.
    d.document->modes->removeMode(d.de);
    EXPECT_EQ(d.document->overflowingCells(layer), (std::vector<std::string> { second }));

    layer.link.set(d.link(d.image));
    EXPECT_TRUE(d.document->overflowingCells(layer).empty());
}

TEST(LinkApplication, ImportingACellImage)
{
    LinkedDocument d;
    TemporaryDirectory dir;
    auto writePNG = [&](const std::string& name) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(QString::fromStdString((dir.path() / name).string()), "PNG"));
        return (dir.path() / name).string();
    };

    d.document->importCellImage(writePNG("Shot.PNG"), *d.collection, d.first.id, d.image.id);
    const auto firstID = d.collection->value(d.first.id, d.image.id).imageID();
    ASSERT_TRUE(firstID);
    const auto first = d.document->asset(*firstID);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "Shot.PNG");
    EXPECT_EQ(first->fileExtension, "png");

    d.document->importCellImage(writePNG("shot"), *d.collection, d.first.id, d.image.id);
    const auto secondID = d.collection->value(d.first.id, d.image.id).imageID();
    ASSERT_TRUE(secondID);
    EXPECT_EQ(d.document->asset(*secondID)->fileExtension, "png");
    EXPECT_FALSE(d.document->asset(*firstID)) << "the replaced image leaves the store";
    EXPECT_TRUE(d.document->assetIncludingArchive(*firstID)) << "but stays in the archive";

    const auto text = dir.path() / "notes.txt";
    std::ofstream(text) << "not an image";
    try {
        d.document->importCellImage(text.string(), *d.collection, d.first.id, d.image.id);
        ADD_FAILURE() << "a text file was imported";
    } catch (const ImageAsset::LoadError& error) {
        EXPECT_EQ(error.name(), "notes.txt");
        EXPECT_NE(std::string(error.what()).find("notes.txt"), std::string::npos);
    }
    EXPECT_EQ(d.collection->value(d.first.id, d.image.id).imageID(), secondID);
}

TEST(LinkApplication, TheObservationEndsWithTheDocument)
{
    LinkedDocument d;
    d.text(0, 0).link.set(d.link(d.title, d.first.id));
    d.document->startLinkSync();
    // The scenes and the collection outlive the document here, as they may in a snapshot.
    const auto scenes = d.document->scenes.peek();
    d.document.reset();
    d.setText("after", d.first, d.title);
    drainEvents();
    EXPECT_NE(scenes[0]->baseLayers.peek()[0].textLayer()->content.peek().text, "after");
}
