#pragma once

#include "export/ExportScale.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "render/OffscreenImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvo {

class MockupScene;
class PngWriter;

// Turns one scene into the bytes of a PNG file: renders it offscreen at its size times the
// scale, reads the pixels back and encodes them on the worker pool. Keeps nothing between calls;
// each render builds its own renderer.
class SceneExporter {
public:
    // How far one exported file has come, in this order.
    enum class Phase { preparingMode, rendering, encoding, writing, done };
    using PhaseCallback = std::function<void(Phase)>;

    class ExportError : public std::runtime_error {
    public:
        enum class Case { tooLarge, noMetalDevice, encodingFailed };

        static ExportError tooLarge(std::int64_t width, std::int64_t height);
        static ExportError noMetalDevice();
        static ExportError encodingFailed();

        Case errorCase() const { return m_case; }
        std::int64_t width() const { return m_width; }
        std::int64_t height() const { return m_height; }
        std::int64_t limit() const { return m_limit; }
        // The user-facing description, in the current locale.
        std::string errorDescription() const { return what(); }

    private:
        ExportError(Case errorCase, std::int64_t width, std::int64_t height, std::int64_t limit, const std::string& message);

        Case m_case;
        std::int64_t m_width = 0;
        std::int64_t m_height = 0;
        std::int64_t m_limit = 0;
    };

    // The largest side, in pixels, that an export renders.
    static constexpr int maximumSide = 16384;

    // The PNG of `scene` at its size times `scale`. Reports `rendering` at once and `encoding`
    // once the pixels are back; throws ExportError, the renderer's RenderError as it is, or
    // CancellationError when `cancellation` fired by the time the pixels were read back.
    // Main thread.
    static Task<std::vector<std::uint8_t>> renderPNG(std::shared_ptr<const MockupScene> scene, ExportScale scale,
                                                      PhaseCallback phase = {}, CancellationToken cancellation = {});

    // The first half of `renderPNG`: reports `rendering`, checks the device and the size, and
    // renders the scene as it is now into tightly packed blue-green-red-x pixels.
    static Task<OffscreenImage> renderPixels(const MockupScene& scene, ExportScale scale, PhaseCallback phase = {});

    // The PNG of pixels laid out as `renderPixels` returns them: 8-bit sRGB without alpha and
    // without metadata. Throws ExportError::encodingFailed. Any thread.
    static std::vector<std::uint8_t> encodePNG(const std::vector<std::uint8_t>& pixels, int width, int height);
    // The same, finishing an encoding that `writer` began while the pixels were read back (it
    // was told of their rows as they came).
    static std::vector<std::uint8_t> encodePNG(const std::vector<std::uint8_t>& pixels, int width, int height, PngWriter& writer);
};

} // namespace tolvo
