#pragma once

#include "model/DeviceAppearance.h"
#include "model/DeviceSpec.h"
#include "model/DeviceTransform.h"
#include "model/ImageAsset.h"
#include "model/LightSetup.h"
#include "model/SceneBackground.h"
#include "model/TextContent.h"
#include "model/ScreenFinish.h"
#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvo {

class MockupScene;

// What the renderer draws of a scene: the layers the document resolved for the mode the scene
// shows, bottom to top, with only the values that reach the image. The renderer never reads
// the document itself, so a live view, an export and a test all hand it the same thing.
struct RenderScene {
    struct Device {
        UUID id;
        DeviceSpec spec;
        DeviceTransform transform;
        DeviceAppearance appearance;
        ScreenFinish screenFinish = ScreenFinish::plain;
        // The image the screen shows; none shows the dark screen.
        std::optional<ImageAsset> screenImage;
    };

    struct Text {
        UUID id;
        TextContent content;
        // The box's centre in scene pixels.
        Point center;
        // Drawn by the canvas while it is edited in place.
        bool isEditing = false;
        std::string displayName;
    };

    struct Layer {
        std::variant<Device, Text> content;
        bool isVisible = true;
    };

    // What `scene` shows now: its resolved layers for the mode it shows, bottom to top.
    static RenderScene from(const MockupScene& scene);

    Size size { 1320, 2868 };
    SceneBackground background = SceneBackground::defaultValue();
    LightSetup lighting = LightSetup::softbox;
    std::vector<Layer> layers;
};

} // namespace tolvo
