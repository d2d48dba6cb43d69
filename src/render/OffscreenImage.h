#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tolvo {

// A rendered picture read back from the GPU: 8-bit sRGB, bytes blue, green, red, alpha per
// pixel with alpha 255 everywhere, rows of exactly 4 × width bytes, top row first.
struct OffscreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::size_t bytesPerRow() const { return std::size_t(width) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return bytes.data() + std::size_t(y) * bytesPerRow() + std::size_t(x) * 4; }
};

// Told, while a picture is being read back, that its rows [first, end) are in `image` and will
// not change; their bytes may be read during the call only.
using OffscreenRowsFinal = std::function<void(const OffscreenImage& image, int first, int end)>;

// How long each phase of an offscreen render took, when asked for; measuring runs the phases
// one after another, each waited for, and splits the scene pass into its parts (each a pass of
// its own that keeps the attachments), so the sum is a little above an unmeasured render.
struct OffscreenTimings {
    double shadowMapMs = 0;
    double backdropShadowMs = 0;
    // The single-sampled picture around the devices: backdrop and texts.
    double flatMs = 0;
    // Clearing the multisampled attachments.
    double clearMs = 0;
    // The devices' solid parts but their screens.
    double deviceMs = 0;
    double screenMs = 0;
    double backdropMs = 0;
    double textMs = 0;
    double glassMs = 0;
    double resolveMs = 0;
    double readbackMs = 0;

    double shadowMs() const { return shadowMapMs + backdropShadowMs; }
    double scenePassMs() const { return flatMs + clearMs + deviceMs + screenMs + backdropMs + textMs + glassMs; }
    double totalMs() const { return shadowMs() + scenePassMs() + resolveMs + readbackMs; }
};

} // namespace tolvo
