/*
 * Runs an export in two stages: a coroutine renders the scene and checks the returned image's
 * shape, then a pool task turns those pixels into PNG bytes. Each stage reports failure by
 * throwing ExportError, so a caller gets either complete bytes or an exception. The image is the
 * only data passed between the stages.
 */
#include "export/SceneExporter.h"

#include "export/PngWriter.h"
#include "model/MockupScene.h"
#include "platform/async/ThreadPool.h"
#include "platform/gpu/Device.h"
#include "platform/localized/Localized.h"
#include "render/OffscreenRenderers.h"
#include "render/RenderScene.h"

namespace tolvo {

// The message is already localized when it gets here, and errorDescription later returns that same
// text through what().
SceneExporter::ExportError::ExportError(Case errorCase, std::int64_t width, std::int64_t height, std::int64_t limit,
                                        const std::string& message)
    : std::runtime_error(message), m_case(errorCase), m_width(width), m_height(height), m_limit(limit)
{
}

SceneExporter::ExportError SceneExporter::ExportError::tooLarge(std::int64_t width, std::int64_t height)
{
    return ExportError(Case::tooLarge, width, height, maximumSide,
                       localized("%lld × %lld px is larger than this computer can render (%lld px per side). Try a smaller scale.",
                                 width, height, std::int64_t(maximumSide)));
}

SceneExporter::ExportError SceneExporter::ExportError::noMetalDevice()
{
    return ExportError(Case::noMetalDevice, 0, 0, 0, localized("This computer has no OpenGL-capable GPU."));
}

SceneExporter::ExportError SceneExporter::ExportError::encodingFailed()
{
    return ExportError(Case::encodingFailed, 0, 0, 0, localized("Couldn\u2019t encode the PNG."));
}

Task<OffscreenImage> SceneExporter::renderPixels(const MockupScene& scene, ExportScale scale, PhaseCallback phase)
{
    // Reported before the device and size checks, so a caller sees this phase even when one of
    // them throws.
    if (phase)
        phase(Phase::rendering);
    std::shared_ptr<gpu::Device> device = gpu::Device::systemDefault();
    if (!device)
        throw ExportError::noMetalDevice();
    // Kept in 64 bits so the scaled sides can be compared with maximumSide before they are
    // narrowed to int for the renderer. A side of exactly 16384 passes; 16385 throws.
    const std::int64_t factor = pixelFactor(scale);
    const std::int64_t width = scene.size.get().width * factor;
    const std::int64_t height = scene.size.get().height * factor;
    if (std::max(width, height) > maximumSide)
        throw ExportError::tooLarge(width, height);

    // The scene as it is now; later edits do not reach a render already under way.
    OffscreenImage image = co_await OffscreenRenderers::render(
        std::move(device), std::make_shared<const RenderScene>(RenderScene::from(scene)), int(width), int(height));
    // Never pass on a picture of the wrong size as the scene.
    if (image.width != width || image.height != height || image.bytes.size() != image.bytesPerRow() * std::size_t(height))
        throw ExportError::encodingFailed();
    co_return image;
}

Task<std::vector<std::uint8_t>> SceneExporter::renderPNG(std::shared_ptr<const MockupScene> scene, ExportScale scale,
                                                         PhaseCallback phase, CancellationToken cancellation)
{
    // Shared with the pool task below, whose copy of the pointer keeps the pixels alive until
    // encoding ends.
    auto image = std::make_shared<OffscreenImage>(co_await renderPixels(*scene, scale, phase));
    // The one point where cancellation is looked at: once encoding has been handed to the pool, it
    // runs to its end.
    cancellation.throwIfCancelled();
    if (phase)
        phase(Phase::encoding);
    auto encoding = ThreadPool::shared().perform([image] { return encodePNG(image->bytes, image->width, image->height); });
    co_return co_await encoding;
}

std::vector<std::uint8_t> SceneExporter::encodePNG(const std::vector<std::uint8_t>& pixels, int width, int height)
{
    // This writer has been told of no rows, so finish deflates every band itself.
    PngWriter writer(width, height);
    return encodePNG(pixels, width, height, writer);
}

std::vector<std::uint8_t> SceneExporter::encodePNG(const std::vector<std::uint8_t>& pixels, int width, int height, PngWriter& writer)
{
    // Widening each side first keeps the product out of int arithmetic. A 100 × 50 picture must
    // hold exactly 20000 bytes.
    if (width < 1 || height < 1 || pixels.size() != std::size_t(width) * std::size_t(height) * 4)
        throw ExportError::encodingFailed();
    // The writer must have been built with this same width and height, because finish reads the
    // pixels by its own dimensions. It reports failure as an empty vector, which becomes an
    // exception here.
    std::vector<std::uint8_t> png = writer.finish(pixels.data());
    if (png.empty())
        throw ExportError::encodingFailed();
    return png;
}

} // namespace tolvo
