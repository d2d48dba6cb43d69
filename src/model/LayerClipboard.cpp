/*
 * Holds copied layers in memory and uses the system clipboard's change count to tell whether they
 * are still current. write() stores the copies, publishes names and texts, then notes the count;
 * canRead() compares that count with the present one, and read() makes fresh copies only while
 * they match.
 */
#include "model/LayerClipboard.h"

#include "model/MockupScene.h"
#include "model/StringFunctions.h"
#include "platform/pasteboard/Pasteboard.h"

namespace tolvo {

LayerClipboard& LayerClipboard::shared()
{
    static LayerClipboard clipboard(Pasteboard::general());
    return clipboard;
}

void LayerClipboard::write(const std::vector<SceneLayer>& copied, const MockupScene& source)
{
    // Returning here leaves the earlier copy and the system clipboard untouched.
    if (copied.empty())
        return;
    layers.clear();
    for (const SceneLayer& layer : copied)
        layers.push_back(layer.copy(UUID()));
    const SceneSize size = source.size.get();
    sourceCanvas = Size { static_cast<double>(size.width), static_cast<double>(size.height) };

    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const SceneLayer& layer : copied) {
        const LayerModel& model = layer.model();
        names.push_back(model.customName.get().value_or(model.displayName()));
        if (const TextLayer* text = layer.textLayer())
            texts.push_back(text->content.get().text);
    }
    Pasteboard::Items items { { std::string(pasteboardType), joined(names, "\n") } };
    if (!texts.empty())
        items.emplace_back(std::string(Pasteboard::plainTextType), joined(texts, "\n"));
    pasteboard.setStrings(items);
    // Taken after setStrings(), so the noted count already includes this write; an earlier reading
    // could make canRead() reject our own copy.
    changeCount = pasteboard.changeCount();
}

bool LayerClipboard::canRead() const
{
    return !layers.empty() && changeCount == pasteboard.changeCount();
}

std::vector<SceneLayer> LayerClipboard::read(const MockupScene& target) const
{
    if (!canRead())
        return {};
    glm::vec2 scale(1.0f);
    // Without a positive source size the scale stays 1, which also avoids dividing by zero.
    if (sourceCanvas.width > 0 && sourceCanvas.height > 0) {
        const SceneSize size = target.size.get();
        // Each axis scales separately: from 1000 × 2000 to 2000 × 2000 the scale is (2, 1), and a
        // text centred at (500, 500) lands at (1000, 500).
        scale = { static_cast<float>(static_cast<double>(size.width) / sourceCanvas.width),
            static_cast<float>(static_cast<double>(size.height) / sourceCanvas.height) };
    }
    std::vector<SceneLayer> copies;
    for (const SceneLayer& layer : layers) {
        // Copying again gives each paste its own ids, so the same layers can be pasted repeatedly.
        SceneLayer copy = layer.copy(UUID());
        // Texts keep their place relative to the scene; their type and box keep their size.
        if (TextLayer* text = copy.textLayer())
            text->center.set(text->center.get() * scale);
        copies.push_back(copy);
    }
    return copies;
}

} // namespace tolvo
