#include "model/SceneLayer.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

std::shared_ptr<DeviceLayer> makeDevice(const DeviceSpec& spec = DeviceSpec::all().front())
{
    return std::make_shared<DeviceLayer>(UUID(), spec, DeviceTransform {}, appearance(spec.finishes.front()));
}

ImageAsset asset(const UUID& id = UUID(), std::string name = "shot.png")
{
    return ImageAsset { id, nullptr, std::move(name), nullptr, "png" };
}

DeviceSpec specOfFamily(DeviceSpec::Family family)
{
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        if (spec.family() == family)
            return spec;
    }
    throw std::logic_error("no such device");
}

} // namespace

TEST(Layers, SettersNotifyOnlyOnRealChanges)
{
    auto device = makeDevice();
    TextLayer text(UUID(), TextContent::defaultValue(), glm::vec2(10, 20));
    ChangeCounter deviceChanges([&] {
        device->isVisible.get(), device->screenImage.get(), device->transform.get(), device->spec.get();
    });
    ChangeCounter textChanges([&] { text.content.get(), text.center.get(), text.customName.get(); });

    const UUID imageID;
    device->isVisible.set(true);
    device->screenImage.set(std::nullopt);
    device->spec.set(DeviceSpec::all().front());
    text.content.set(TextContent::defaultValue());
    text.customName.set(std::nullopt);
    EXPECT_EQ(deviceChanges.count(), 0);
    EXPECT_EQ(textChanges.count(), 0);

    device->screenImage.set(asset(imageID, "first.png"));
    device->screenImage.set(asset(imageID, "same id, other file.png"));
    EXPECT_EQ(deviceChanges.count(), 1);
    EXPECT_EQ(device->screenImage.peek()->name, "same id, other file.png"); // stored silently

    text.center.set(glm::vec2(NAN, 20));
    text.center.set(glm::vec2(NAN, 20));
    EXPECT_EQ(textChanges.count(), 2);
}

TEST(Layers, CopiesCarryEveryStoredFieldButIdentityAndEditing)
{
    auto device = makeDevice();
    device->customName.set("Hero");
    device->isLocked.set(true);
    device->screenFinish.set(ScreenFinish::matte);
    device->setScreenImage(asset());
    device->screenLink.set(DataLink { UUID(), UUID(), std::nullopt });
    device->linkedScreenImage.set(asset());
    const UUID newID;
    auto copy = device->copy(newID);
    EXPECT_EQ(copy->id, newID);
    EXPECT_EQ(copy->customName.peek(), device->customName.peek());
    EXPECT_EQ(copy->isLocked.peek(), true);
    EXPECT_EQ(copy->spec.peek(), device->spec.peek());
    EXPECT_EQ(copy->screenFinish.peek(), ScreenFinish::matte);
    EXPECT_EQ(copy->screenSource.peek(), ScreenSource::screenshot);
    EXPECT_EQ(copy->screenImage.peek(), device->screenImage.peek());
    EXPECT_EQ(copy->screenLink.peek(), device->screenLink.peek());
    EXPECT_EQ(copy->linkedScreenImage.peek(), device->linkedScreenImage.peek());
    copy->isVisible.set(false);
    EXPECT_TRUE(device->isVisible.peek());

    TextLayer text(UUID(), TextContent::defaultValue(), glm::vec2(1, 2));
    text.isEditing.set(true);
    text.link.set(DataLink { UUID(), UUID(), UUID() });
    auto textCopy = text.copy(UUID());
    EXPECT_FALSE(textCopy->isEditing.peek());
    EXPECT_EQ(textCopy->link.peek(), text.link.peek());
    EXPECT_EQ(textCopy->content.peek(), text.content.peek());
    EXPECT_EQ(textCopy->center.peek(), text.center.peek());
}

TEST(Layers, ChangingTheDeviceCarriesTheFinishOverByName)
{
    const DeviceSpec phone = DeviceSpec::all().front();
    const DeviceSpec tablet = specOfFamily(DeviceSpec::Family::iPad);
    ASSERT_FALSE(std::find(tablet.finishes.begin(), tablet.finishes.end(), DeviceFinish::silver) != tablet.finishes.end());

    auto silver = makeDevice(phone);
    silver->appearance.set(appearance(DeviceFinish::silver));
    silver->changeSpec(tablet);
    EXPECT_EQ(silver->spec.peek(), tablet);
    EXPECT_EQ(silver->appearance.peek(), appearance(DeviceFinish::iPadSilver));

    auto custom = makeDevice(phone);
    DeviceAppearance colours = appearance(DeviceFinish::burgundy);
    colours.frameColor = Color(0.1f, 0.2f, 0.3f);
    custom->appearance.set(colours);
    custom->changeSpec(tablet);
    EXPECT_EQ(custom->appearance.peek(), colours);

    auto same = makeDevice(phone);
    ChangeCounter changes([&] { same->spec.get(), same->appearance.get(); });
    same->changeSpec(phone);
    EXPECT_EQ(changes.count(), 0);
}

TEST(Layers, ModelMatrixShrinksOnlyDevicesLargerThanTheLargestPhone)
{
    auto layer = makeDevice();
    DeviceSpec small = layer->spec.peek();
    small.widthMM = 71.5f;
    small.heightMM = 149.6f;
    layer->spec.set(small);
    EXPECT_FLOAT_EQ(layer->modelMatrix()[0][0], 1.0f);
    DeviceSpec large = small;
    large.widthMM = 215;
    large.heightMM = 281;
    layer->spec.set(large);
    EXPECT_FLOAT_EQ(layer->modelMatrix()[1][1], 110.0f / 215.0f);
}

TEST(Layers, ScreenShowsWhatItsSourceSays)
{
    auto device = makeDevice();
    const ImageAsset shot = asset(), linkedImage = asset();
    const DataLink link { UUID(), UUID(), std::nullopt };
    device->screenLink.set(link);
    device->screenSource.set(ScreenSource::linked);
    EXPECT_EQ(SceneLayer(device).link(), link);
    EXPECT_FALSE(device->displayedScreenImage());
    device->linkedScreenImage.set(linkedImage);
    EXPECT_EQ(device->displayedScreenImage(), linkedImage);

    device->setScreenImage(shot);
    EXPECT_FALSE(SceneLayer(device).link());
    EXPECT_EQ(device->screenLink.peek(), link);
    EXPECT_EQ(device->displayedScreenImage(), shot);

    device->screenSource.set(ScreenSource::linked);
    device->linkedScreenImage.set(std::nullopt);
    EXPECT_EQ(device->displayedScreenImage(), shot);

    device->clearScreenImage();
    EXPECT_EQ(device->screenSource.peek(), ScreenSource::wallpaper);
    device->screenImage.set(shot);
    EXPECT_FALSE(device->displayedScreenImage());
}

TEST(Layers, TextLayerNames)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "Hello\nWorld", "Hello" },
        { "   \nWord", "Text" },
        { "\n\n  *Fast* edits\t\nmore", "*Fast* edits" },
        { "\r\n\u2028Line", "Line" },
        { "", "Text" },
        { "\u00A0 Spaced \u00A0", "Spaced" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextLayer::displayName(text), expected) << text;

    TextContent content = TextContent::defaultValue();
    content.text = "Title";
    auto layer = std::make_shared<TextLayer>(UUID(), content, glm::vec2());
    EXPECT_EQ(SceneLayer(layer).model().displayName(), "Title");
    EXPECT_EQ(SceneLayer(makeDevice()).model().displayName(), "iPhone 18 Pro Max");
}
