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
        friend bool operator==(const Device&, const Device&) = default;
    };

    struct Text {
        UUID id;
        TextContent content;
        // The box's centre in scene pixels.
        Point center;
        std::string displayName;
        friend bool operator==(const Text&, const Text&) = default;
    };

    struct Layer {
        std::variant<Device, Text> content;
        bool isVisible = true;
        friend bool operator==(const Layer&, const Layer&) = default;
    };

    // What becomes of a text layer that is being edited in place.
    enum class EditedText {
        // Drawn as it stands: an export or a preview shows every layer.
        drawn,
        // Left to the inline editor the canvas lays over the live picture.
        leftOut,
    };

    // What `scene` shows now: its resolved layers for the mode it shows, bottom to top.
    static RenderScene from(const MockupScene& scene, EditedText editedText = EditedText::drawn);

    Size size { 1320, 2868 };
    SceneBackground background = SceneBackground::defaultValue();
    LightSetup lighting = LightSetup::softbox;
    std::vector<Layer> layers;

    friend bool operator==(const RenderScene&, const RenderScene&) = default;
};

} // namespace tolvo
