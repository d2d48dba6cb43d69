#pragma once

#include "data/DataLink.h"
#include "model/LayerModel.h"
#include "model/TextContent.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// A text box: its content and style, centred at a point of the scene (scene pixels).
class TextLayer final : public LayerModel {
public:
    TextLayer(const UUID& id, TextContent content, glm::vec2 center);

    Observed<std::optional<DataLink>> link { this };
    // True while the canvas edits the text in place; never saved or copied.
    Observed<bool> isEditing { this, false };
    Observed<TextContent> content;
    Observed<glm::vec2> center;

    std::shared_ptr<TextLayer> copy(const UUID& newID) const;

    // The first non-empty line of the text, trimmed, or "Text".
    std::string displayName() const override;
    static std::string displayName(std::string_view text);
};

} // namespace tolvo
