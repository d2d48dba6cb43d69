#pragma once

#include "model/DocumentFixture.h"

#include <memory>

namespace tolvo::test {

// A document of two scenes with two text layers each, two modes (EN, the base mode, and DE) and
// one collection "Table" with a localized text field, a shared text field, an image field and
// two rows. Nothing is linked yet.
struct LinkedDocument {
    std::shared_ptr<MockupDocument> document { makeDocument(2, 2).release() };
    UUID en, de;
    DataField title { UUID(), "title", DataFieldType::text, true };
    DataField shared { UUID(), "shared", DataFieldType::text, false };
    DataField image { UUID(), "image", DataFieldType::image, false };
    DataRow first { UUID(), {} };
    DataRow second { UUID(), {} };
    std::shared_ptr<DataCollection> collection;

    LinkedDocument()
    {
        document->modes->restore({ DataMode { en, "EN" }, DataMode { de, "DE" } }, en);
        collection = std::make_shared<DataCollection>(UUID(), "Table", document->modes,
            std::vector<DataField> { title, shared, image }, std::vector<DataRow> { first, second });
        document->collections.set({ collection });
    }

    MockupScene& scene(int index) const { return *document->scenes.peek()[index]; }
    TextLayer& text(int sceneIndex, int layerIndex) const
    {
        return *scene(sceneIndex).baseLayers.peek()[layerIndex].textLayer();
    }
    DataLink link(const DataField& field, std::optional<UUID> row = std::nullopt) const
    {
        return DataLink { collection->id, field.id, row };
    }
    void setText(const std::string& text, const DataRow& row, const DataField& field, std::optional<UUID> mode = std::nullopt)
    {
        collection->setValue(DataValue::text(text), row.id, field.id, mode);
    }
};

} // namespace tolvo::test
