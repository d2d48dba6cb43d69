#include "model/DeviceLayer.h"

#include <algorithm>

namespace tolvo {

DeviceLayer::DeviceLayer(const UUID& id, DeviceSpec spec, DeviceTransform transform, DeviceAppearance appearance)
    : LayerModel(id)
    , spec(this, std::move(spec))
    , transform(this, transform)
    , appearance(this, appearance)
{
}

std::shared_ptr<DeviceLayer> DeviceLayer::copy(const UUID& newID) const
{
    auto layer = std::make_shared<DeviceLayer>(newID, spec.get(), transform.get(), appearance.get());
    layer->copyCommonFields(*this);
    layer->screenFinish.set(screenFinish.get());
    layer->screenSource.set(screenSource.get());
    layer->screenImage.set(screenImage.get());
    layer->screenLink.set(screenLink.get());
    layer->linkedScreenImage.set(linkedScreenImage.get());
    return layer;
}

void DeviceLayer::changeSpec(const DeviceSpec& newSpec)
{
    if (spec.get() == newSpec)
        return;
    if (const auto current = matching(appearance.get())) {
        const auto& offered = newSpec.finishes;
        if (std::find(offered.begin(), offered.end(), *current) == offered.end() && !offered.empty()) {
            const std::string name = tolvo::displayName(*current);
            auto chosen = std::find_if(offered.begin(), offered.end(), [&](DeviceFinish f) { return tolvo::displayName(f) == name; });
            appearance.set(tolvo::appearance(chosen != offered.end() ? *chosen : offered.front()));
        }
    }
    spec.set(newSpec);
}

void DeviceLayer::setScreenImage(const ImageAsset& asset)
{
    screenImage.set(asset);
    screenSource.set(ScreenSource::screenshot);
}

void DeviceLayer::clearScreenImage()
{
    screenImage.set(std::nullopt);
    screenSource.set(ScreenSource::wallpaper);
}

std::optional<ImageAsset> DeviceLayer::displayedScreenImage() const
{
    switch (screenSource.get()) {
    case ScreenSource::wallpaper:
        return std::nullopt;
    case ScreenSource::screenshot:
        return screenImage.get();
    case ScreenSource::linked:
        if (const auto& linked = linkedScreenImage.get())
            return linked;
        return screenImage.get();
    }
    return std::nullopt;
}

glm::mat4 DeviceLayer::modelMatrix() const
{
    return deviceModelMatrix(transform.get(), spec.get());
}

std::string DeviceLayer::displayName() const
{
    return spec.get().displayName;
}

} // namespace tolvo
