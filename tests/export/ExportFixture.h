#pragma once

#include "export/BatchExporter.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "support/GPUTest.h"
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

inline QImage decodedFile(const std::filesystem::path& path)
{
    return QImage(QString::fromStdString(path.string()), "PNG");
}

} // namespace tolvo::test
