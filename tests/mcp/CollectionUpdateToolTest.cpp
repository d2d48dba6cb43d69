#include "DataToolsFixture.h"

namespace tolvo {
namespace {

class CollectionUpdateToolTest : public test::DataToolsFixture {
protected:
    JSONValue update(JSONValue::Object arguments)
    {
        arguments.insert_or_assign("collection_id", tableID());
        return call("update_collection", JSONValue(std::move(arguments)));
    }
    std::vector<std::string> modeNames() const
    {
        std::vector<std::string> names;
        for (const DataMode& mode : document().modes->modes.get())
            names.push_back(mode.name);
        return names;
    }
};

TEST_F(CollectionUpdateToolTest, FieldsAreResolvedBeforeAnyChangeThenRenamedRemovedAddedAndLocalized)
{
    const DocumentRecord before = record();
    EXPECT_EQ(update({}), call("get_collection", JSONValue::object({ { "collection_id", tableID() } })));
    EXPECT_TRUE(record() == before);

    const JSONValue result = update({
        { "name", "Table" },
        { "rename_fields", JSONValue::array({ JSONValue::object({ { "field", "title" }, { "name", " shared " } }) }) },
        { "remove_fields", JSONValue::array({ "image", "IMAGE", "title" }) },
        { "add_fields", JSONValue::array({ JSONValue::object({ { "name", "shared" }, { "type", "image" } }) }) },
        { "localize_fields", JSONValue::array({ JSONValue::object({ { "field", linked.shared.id.toString() }, { "localized", true } }) }) },
    });
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(*result.member("name"), JSONValue("Table"));
    const std::vector<DataField>& fields = table().fields.get();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].id, linked.shared.id);
    EXPECT_TRUE(fields[0].isLocalized);
    EXPECT_EQ(fields[1].name, "shared 2");
    EXPECT_EQ(fields[1].type, DataFieldType::image);
    EXPECT_FALSE(fields[1].isLocalized);

    document().addCollection("Other", {});
    EXPECT_EQ(*update({ { "name", "Other" } }).member("name"), JSONValue("Other 2"));
}

TEST_F(CollectionUpdateToolTest, UnlocalizingKeepsTheBaseValueAndDropsImagesOnlyOtherModesUsed)
{
    update({ { "localize_fields", JSONValue::array({ JSONValue::object({ { "field", "image" }, { "localized", true } }) }) } });
    const ImageAsset german { UUID(), nullptr, "de.png", nullptr, "png" };
    document().addAsset(german);
    table().setValue(DataValue::image(german.id), linked.first.id, linked.image.id, linked.de);
    linked.setText("Hello", linked.first, linked.title, linked.en);
    linked.setText("Hallo", linked.first, linked.title, linked.de);

    update({ { "localize_fields", JSONValue::array({
        JSONValue::object({ { "field", "image" }, { "localized", false } }),
        JSONValue::object({ { "field", "title" }, { "localized", false } }),
    }) } });
    EXPECT_FALSE(document().asset(german.id).has_value());
    EXPECT_TRUE(document().assetIncludingArchive(german.id).has_value());
    EXPECT_EQ(text(linked.first, linked.title, linked.de), "Hello");
}

TEST_F(CollectionUpdateToolTest, ModesAreAddedRenamedRemovedAndTheNewBaseAndActiveModesNamedByTheirFinalNames)
{
    linked.setText("Hello", linked.first, linked.title, linked.en);
    const JSONValue result = update({
        { "add_modes", JSONValue::array({
            JSONValue::object({ { "name", " FR " }, { "copy_from", "en" } }),
            JSONValue::object({ { "name", "EN" } }),
            JSONValue::object({ { "name", "de" } }),
        }) },
        { "rename_modes", JSONValue::array({ JSONValue::object({ { "mode", linked.de.toString() }, { "name", "German" } }) }) },
        { "remove_modes", JSONValue::array({ "EN", "en" }) },
        { "base_mode", "fr" },
        { "active_mode", "german" },
    });
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(modeNames(), (std::vector<std::string> { "FR", "German", "EN 2", "de" }));
    EXPECT_EQ(document().modes->activeModeID.get(), linked.de);
    EXPECT_EQ(*result.member("active_mode"), JSONValue("German"));
    EXPECT_EQ(text(linked.first, linked.title, document().modes->baseMode().id), "Hello");
}

TEST_F(CollectionUpdateToolTest, ABadBaseOrActiveModeFailsBeforeAnythingChanges)
{
    const DocumentRecord before = record();
    const struct {
        JSONValue::Object arguments;
        std::string message;
    } cases[] = {
        { { { "name", "Renamed" }, { "add_modes", JSONValue::array({ JSONValue::object({ { "name", "FR" } }) }) }, { "base_mode", "XX" } },
            "The document has no mode XX. Its modes: EN, DE, FR." },
        { { { "remove_fields", JSONValue::array({ "title" }) }, { "remove_modes", JSONValue::array({ "DE" }) }, { "active_mode", "DE" } },
            "The document has no mode DE. Its modes: EN." },
        { { { "rename_modes", JSONValue::array({ JSONValue::object({ { "mode", "DE" }, { "name", "German" } }) }) }, { "base_mode", nullptr } },
            "Give a mode name or id. The document has: EN, German." },
        { { { "remove_modes", JSONValue::array({ "EN", "DE" }) } }, "A document keeps at least one mode; remove_modes would remove them all." },
        { { { "rename_fields", JSONValue::array({ JSONValue::object({ { "field", "title" } }) }) } }, "Each renamed field needs a name." },
        { { { "rename_fields", JSONValue::array({ "title" }) } }, "Give a field name or id. Table has: title (text), shared (text), image (image)." },
        { { { "remove_fields", JSONValue::array({ 3 }) } }, "Give a field name or id. Table has: title (text), shared (text), image (image)." },
        { { { "remove_fields", JSONValue::array({ "nope" }) } }, "Table has no field nope. Its fields: title (text), shared (text), image (image)." },
        { { { "localize_fields", JSONValue::array({ JSONValue::object({ { "field", "title" }, { "localized", "no" } }) }) } },
            "Each localize_fields entry needs localized: true or false." },
        { { { "add_modes", JSONValue::array({ "FR" }) } }, "Each added mode needs a name." },
        { { { "add_modes", JSONValue::array({ JSONValue::object({ { "name", " " } }) }) } }, "name can't be empty." },
        { { { "add_modes", JSONValue::array({ JSONValue::object({ { "name", "FR" }, { "copy_from", "FR" } }) }) } },
            "The document has no mode FR. Its modes: EN, DE." },
        { { { "rename_modes", JSONValue::array({ JSONValue::object({ { "mode", "DE" }, { "name", 1 } }) }) } }, "Each renamed mode needs a name." },
        { { { "add_fields", "title" } }, "add_fields must be a list." },
        { { { "name", "" } }, "name can't be empty." },
    };
    for (const auto& c : cases) {
        JSONValue::Object arguments = c.arguments;
        EXPECT_EQ(failure("update_collection", [&] {
            arguments.insert_or_assign("collection_id", tableID());
            return JSONValue(arguments);
        }()), c.message) << JSONValue(c.arguments).encodedData();
        EXPECT_TRUE(record() == before) << JSONValue(c.arguments).encodedData();
    }
}

TEST_F(CollectionUpdateToolTest, EveryModeMayGoWhenOneIsAdded)
{
    update({ { "remove_modes", JSONValue::array({ "EN", "DE" }) }, { "add_modes", JSONValue::array({ JSONValue::object({ { "name", "FR" } }) }) } });
    ASSERT_FALSE(lastWasError);
    EXPECT_EQ(modeNames(), std::vector<std::string> { "FR" });
}

} // namespace
} // namespace tolvo
