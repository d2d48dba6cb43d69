#include "model/TypedTextGate.h"

#include "model/MockupDocument.h"
#include "model/TextLayer.h"

namespace tolvo {

bool requestTypedTextEdit(MockupDocument& document, const UUID& layerID, MockupScene& scene)
{
    const auto layer = scene.findLayer(layerID);
    const TextLayer* text = layer ? layer->textLayer() : nullptr;
    if (text && document.canWriteLinkedText(*text, scene))
        return true;
    return document.requestLayerEdit({ layerID }, scene);
}

} // namespace tolvo
