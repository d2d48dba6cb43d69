#include "model/TextLayer.h"

#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"

namespace tolvo {

TextLayer::TextLayer(const UUID& id, TextContent content, glm::vec2 center)
    : LayerModel(id)
    , content(this, std::move(content))
    , center(this, center)
{
}

std::shared_ptr<TextLayer> TextLayer::copy(const UUID& newID) const
{
    auto layer = std::make_shared<TextLayer>(newID, content.get(), center.get());
    layer->copyCommonFields(*this);
    layer->link.set(link.get());
    return layer;
}

std::string TextLayer::displayName() const
{
    return displayName(content.get().text);
}

std::string TextLayer::displayName(std::string_view text)
{
    // The first piece between line breaks that is not empty; a piece of blanks still counts.
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view line = firstLine(rest);
        if (!line.empty()) {
            const std::string name = trimmingWhitespace(line);
            return name.empty() ? localized("Text") : name;
        }
        // Skip the one break that ends the empty piece.
        std::size_t breakLength = 1;
        const auto lead = static_cast<unsigned char>(rest[0]);
        if (lead >= 0xC0)
            breakLength = lead >= 0xE0 ? 3 : 2;
        rest.remove_prefix(std::min(breakLength, rest.size()));
    }
    return localized("Text");
}

} // namespace tolvo
