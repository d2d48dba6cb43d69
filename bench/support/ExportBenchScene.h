#pragma once

#include "model/DeviceFinish.h"
#include "model/DeviceLayer.h"
#include "model/DeviceSpec.h"
#include "model/ImageAsset.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"

#include <cstring>
#include <memory>
#include <string>

namespace tolvo::bench {

// A store screenshot as users export it: 1290 × 2796, a gradient, one phone showing a
// screenshot, and a two-line headline. `seed` varies the screenshot, so each scene uploads its own;
// `yaw` turns the phone.
inline std::shared_ptr<MockupScene> exportScene(const std::string& name, int seed, float yaw = -22)
{
    auto image = std::make_shared<RGBAImage>();
    image->width = 1290;
    image->height = 2796;
    image->bytes.assign(image->bytesPerRow() * std::size_t(image->height), 0);
    for (std::size_t i = 0; i < image->bytes.size(); i += 4) {
        image->bytes[i] = std::uint8_t(i / 4 % 1290 / 6 + seed);
        image->bytes[i + 1] = std::uint8_t(i / 4 / 1290 / 12);
        image->bytes[i + 2] = 180;
        image->bytes[i + 3] = 255;
    }
    const DeviceSpec spec = *DeviceSpec::withIdentifier("iphone-18-pro-max");
    DeviceTransform transform;
    transform.rotationDegrees = { -6, yaw, 0 };
    auto device = std::make_shared<DeviceLayer>(UUID(), spec, transform, appearance(spec.finishes.front()));
    device->screenSource.set(ScreenSource::screenshot);
    device->screenImage.set(ImageAsset { UUID(), image, "screenshot.png", std::make_shared<const ImageBytes>(), "png" });

    TextContent content = TextContent::defaultValue();
    content.text = "Track every *run*\nin one glance";
    auto headline = std::make_shared<TextLayer>(UUID(), content, glm::vec2(645, 320));

    BackgroundGradient gradient;
    gradient.stops = { { { 1.0f, 0.84f, 0.67f }, 0 }, { { 0.77f, 0.36f, 0.63f }, 1 } };
    gradient.angle = 160;
    return std::make_shared<MockupScene>(UUID(), name, SceneBackground::gradient(gradient), LightSetup::softbox,
                                         MockupScene::LayerList { SceneLayer(device), SceneLayer(headline) }, Point {},
                                         SceneSize { 1290, 2796 });
}

} // namespace tolvo::bench
