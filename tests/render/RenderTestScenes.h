#pragma once

#include "model/DeviceFinish.h"
#include "model/DeviceSpec.h"
#include "render/OffscreenImage.h"
#include "render/RenderScene.h"
#include "render/ViewportRenderer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tolvo::test {

// The process's GPU device; null where no OpenGL context can be made.
std::shared_ptr<gpu::Device> renderDevice();

// A device layer of the catalog's model `identifier` in its first finish, standing at `position`.
RenderScene::Device deviceLayer(const std::string& identifier, glm::vec3 position = glm::vec3(0.0f),
                                glm::vec3 rotationDegrees = glm::vec3(0.0f));

// A screenshot-like picture: a flat colour, or (with `app`) a small app screen drawn for looking at.
ImageAsset solidScreenshot(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
ImageAsset appScreenshot(int width, int height);

// Renders the scene offscreen and waits for it; rethrows what the render throws.
OffscreenImage renderScene(const std::shared_ptr<ViewportRenderer>& renderer, int width, int height,
                           std::optional<Rect> region = std::nullopt, OffscreenRowsFinal rowsFinal = nullptr);
std::shared_ptr<ViewportRenderer> makeRenderer(const std::shared_ptr<RenderScene>& scene);

// (red, green, blue) of a pixel.
std::array<int, 3> rgbAt(const OffscreenImage& image, int x, int y);

void writePNG(const OffscreenImage& image, const std::filesystem::path& path);

} // namespace tolvo::test
