#pragma once

#include "data/DataLink.h"
#include "model/DeviceAppearance.h"
#include "model/DeviceSpec.h"
#include "model/DeviceTransform.h"
#include "model/ImageAsset.h"
#include "model/LayerModel.h"
#include "model/ScreenFinish.h"
#include "model/ScreenSource.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <optional>

namespace tolvo {

// A device model in the studio with what its screen shows.
class DeviceLayer final : public LayerModel {
public:
    DeviceLayer(const UUID& id, DeviceSpec spec, DeviceTransform transform, DeviceAppearance appearance);

    Observed<DeviceSpec> spec;
    Observed<DeviceTransform> transform;
    Observed<DeviceAppearance> appearance;
    Observed<ScreenFinish> screenFinish { this, ScreenFinish::plain };
    Observed<ScreenSource> screenSource { this, ScreenSource::wallpaper };
    // Assets compare by id, so putting in another asset with the same id notifies nobody.
    Observed<std::optional<ImageAsset>> screenImage { this };
    Observed<std::optional<DataLink>> screenLink { this };
    // What the screen link supplies at the moment; kept by link application, never saved.
    Observed<std::optional<ImageAsset>> linkedScreenImage { this };

    // A copy of every stored field under `newID`, sharing no object with this layer.
    std::shared_ptr<DeviceLayer> copy(const UUID& newID) const;

    // Changes the device, carrying a factory finish over to the new device's finish of that
    // name; a custom colour stays.
    void changeSpec(const DeviceSpec& newSpec);
    void setScreenImage(const ImageAsset& asset);
    void clearScreenImage();
    std::optional<ImageAsset> displayedScreenImage() const;
    glm::mat4 modelMatrix() const;

    std::string displayName() const override;
};

} // namespace tolvo
