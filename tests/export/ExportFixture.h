#pragma once

#include "export/BatchExporter.h"
#include "export/SceneExporter.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "support/GPUTest.h"
#include "support/PngPixelCheck.h"
#include "support/TestSupport.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvo::test {

// A small scene of a flat colour with one headline in its middle, quick to render.
inline std::shared_ptr<MockupScene> smallScene(const std::string& name, SceneSize size = { 48, 64 }, Color color = { 0.2f, 0.5f, 0.8f })
{
    TextContent content = TextContent::defaultValue();
    content.text = name;
    MockupScene::LayerList layers { SceneLayer(std::make_shared<TextLayer>(UUID(), content, glm::vec2(size.width / 2.0, size.height / 2.0))) };
    return std::make_shared<MockupScene>(UUID(), name, SceneBackground::color(color), LightSetup::softbox, std::move(layers), Point {}, size);
}

// Runs a task to its end on the event loop; the returned thunk gives its value or rethrows.
template <class T>
std::function<T()> finish(Task<T> task)
{
    std::optional<std::function<T()>> outcome;
    std::move(task).start([&](std::function<T()> result) { outcome = std::move(result); });
    EXPECT_TRUE(spinUntil([&] { return outcome.has_value(); }, 60000)) << "the task did not end";
    if (!outcome)
        return [] () -> T { throw std::runtime_error("timed out"); };
    return *outcome;
}

inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An exported file decoded strictly (PngPixelCheck.h); a null image, and a failure, when it is
// damaged.
inline QImage decodedFile(const std::filesystem::path& path)
{
    return decodedPngFile(path);
}

// Checks that the exported file at `path` holds exactly the picture the renderer draws of
// `scene` at `scale`.
inline void expectFileShowsScene(const std::filesystem::path& path, const MockupScene& scene, ExportScale scale)
{
    const QImage file = decodedPngFile(path);
    ASSERT_FALSE(file.isNull()) << path;
    const OffscreenImage rendered = finish(SceneExporter::renderPixels(scene, scale))();
    ASSERT_EQ(file.size(), QSize(rendered.width, rendered.height)) << path;
    for (int y = 0; y < rendered.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(file.constScanLine(y));
        for (int x = 0; x < rendered.width; ++x) {
            const std::uint8_t* p = rendered.pixel(x, y);
            ASSERT_EQ(line[x] & 0xFFFFFF, qRgb(p[2], p[1], p[0]) & 0xFFFFFF) << path << " at " << x << ", " << y;
        }
    }
}

} // namespace tolvo::test
