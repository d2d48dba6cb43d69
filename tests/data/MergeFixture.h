/*
 * Builds a small document for merge tests and offers short calls to fill and read it. A test adds
 * collections with empty rows, puts texts into cells by row index and mode, and adds text or
 * device layers whose links point at those collections. The helpers turn indexes into ids at the
 * moment of the call, so an index means whatever stands there then.
 */
#pragma once

#include "model/DocumentFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvo::test {

// A document of two scenes with modes EN (base) and DE, to which collections are added.
struct MergeFixture {
    std::unique_ptr<MockupDocument> doc = makeDocument(2, 0);

    MergeFixture() { doc->modes->addMode("DE", UUID()); }

    UUID mode(int i) const { return doc->modes->modes.peek()[i].id; }
    MockupScene& scene(int i) const { return *doc->scenes.peek()[i]; }

    std::shared_ptr<DataCollection> add(const std::string& name, std::vector<DataField> fields, int rows)
    {
        std::vector<DataRow> list;
        for (int i = 0; i < rows; ++i)
            list.push_back(DataRow { UUID(), {} });
        // The collection shares the document's own modes object, so mode ids from mode() hold for
        // its cells too.
        auto collection = std::make_shared<DataCollection>(UUID(), name, doc->modes, std::move(fields), std::move(list));
        doc->collections.mutate([&](auto& collections) { collections.push_back(collection); });
        return collection;
    }

    static UUID row(const DataCollection& c, int i) { return c.rows.peek()[i].id; }
    static void put(DataCollection& c, const std::string& text, int row, const DataField& field, std::optional<UUID> mode)
    {
        // The parameter `row` hides the function of that name, so the call has to be qualified.
        c.setValue(DataValue::text(text), MergeFixture::row(c, row), field.id, mode);
    }
    static std::string text(const DataCollection& c, int row, const DataField& field, std::optional<UUID> mode)
    {
        const DataValue value = c.value(MergeFixture::row(c, row), field.id, mode);
        // A value without text reads as "<image>", which lets a test compare either kind as a
        // string.
        return value.asText() ? *value.asText() : "<image>";
    }

    std::shared_ptr<TextLayer> addText(int sceneIndex, std::optional<DataLink> link)
    {
        auto layer = std::make_shared<TextLayer>(UUID(), TextContent::defaultValue(), glm::vec2());
        layer->link.set(link);
        scene(sceneIndex).baseLayers.mutate([&](auto& layers) { layers.push_back(SceneLayer(layer)); });
        return layer;
    }
    std::shared_ptr<DeviceLayer> addDevice(int sceneIndex, std::optional<DataLink> link, ScreenSource source)
    {
        auto layer = MockupScene::makeDefaultDeviceLayer();
        layer->screenLink.set(link);
        layer->screenSource.set(source);
        scene(sceneIndex).baseLayers.mutate([&](auto& layers) { layers.push_back(SceneLayer(layer)); });
        return layer;
    }
};

inline DataField textField(const std::string& name, bool localized = true, UUID id = UUID())
{
    // The default id is made anew on each call; pass one to give two collections the same field.
    return DataField { id, name, DataFieldType::text, localized };
}

} // namespace tolvo::test
