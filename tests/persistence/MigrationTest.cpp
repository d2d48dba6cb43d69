#include "RecordFixtures.h"
#include "persistence/DocumentRecord.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::fixedID;

namespace {

CollectionRecord collectionWith(int id, std::vector<DataMode> modes, std::optional<UUID> active, std::vector<DataField> fields, std::vector<DataRow> rows)
{
    return CollectionRecord { fixedID(id), "C" + std::to_string(id), std::move(modes), active, std::move(fields), std::move(rows) };
}

DataField field(int id, bool localized, DataFieldType type = DataFieldType::text) { return DataField { fixedID(id), "f" + std::to_string(id), type, localized }; }

DataValue text(const char* t) { return DataValue::text(t); }

} // namespace

TEST(Migration, GathersDocumentModesByNameIgnoringCaseAndMovesCellsToThem)
{
    const DataMode en { fixedID(1), "EN" }, de { fixedID(2), "DE" }, enB { fixedID(3), "en" }, fr { fixedID(4), "FR" };
    DocumentRecord record;
    record.formatVersion = 2;
    DataRow rowA { fixedID(50), { { fixedID(60), { { en.id, text("Hello") }, { de.id, text("Hallo") } } } } };
    DataRow rowB { fixedID(51), { { fixedID(61), { { enB.id, text("Hi") }, { fr.id, text("Salut") } } } } };
    record.collections = { collectionWith(10, { en, de }, de.id, { field(60, true) }, { rowA }),
        collectionWith(11, { enB, fr }, fr.id, { field(61, true) }, { rowB }) };

    const DocumentRecord migrated = record.migratingModes();
    EXPECT_EQ(migrated.formatVersion, 3);
    EXPECT_EQ(migrated.modes, (std::vector<DataMode> { en, de, fr }));
    // The first collection with several modes decides the active mode.
    EXPECT_EQ(migrated.activeModeID, de.id);
    for (const CollectionRecord& collection : migrated.collections) {
        EXPECT_FALSE(collection.modes);
        EXPECT_FALSE(collection.activeModeID);
    }
    EXPECT_EQ(migrated.collections[0].rows[0], rowA);
    const DataRow::ModeValues expectedB { { en.id, text("Hi") }, { fr.id, text("Salut") } };
    EXPECT_EQ(migrated.collections[1].rows[0].values.at(fixedID(61)), expectedB);
    EXPECT_EQ(migrated.scenes, record.scenes);

    // A record with modes is already current.
    EXPECT_EQ(migrated.migratingModes(), migrated);
}

TEST(Migration, ASingleModeCollectionMapsToTheBaseModeWhateverItsName)
{
    const DataMode en { fixedID(1), "EN" }, de { fixedID(2), "DE" }, solo { fixedID(3), "Japanese" };
    DocumentRecord record;
    DataRow soloRow { fixedID(50), { { fixedID(61), { { solo.id, text("こんにちは") } } } } };
    record.collections = { collectionWith(10, { en, de }, std::nullopt, { field(60, true) }, {}),
        collectionWith(11, { solo }, solo.id, { field(61, true) }, { soloRow }) };
    const DocumentRecord migrated = record.migratingModes();
    EXPECT_EQ(migrated.modes, (std::vector<DataMode> { en, de }));
    EXPECT_EQ(migrated.activeModeID, en.id); // no active mode recorded: the base
    EXPECT_EQ(migrated.collections[1].rows[0].values.at(fixedID(61)), (DataRow::ModeValues { { en.id, text("こんにちは") } }));

    // Only single-mode collections: the first collection's mode is the document's one mode.
    DocumentRecord onlySolo;
    onlySolo.collections = { collectionWith(11, { solo }, solo.id, { field(61, true) }, { soloRow }) };
    EXPECT_EQ(onlySolo.migratingModes().modes, (std::vector<DataMode> { solo }));
}

TEST(Migration, AFirstModeThatIsNotTheBaseFillsTheBaseByTheFieldsRules)
{
    const DataMode en { fixedID(1), "EN" }, de { fixedID(2), "DE" }, deB { fixedID(3), "de" }, enB { fixedID(4), "en" };
    // Collection B lists DE first, so its first mode maps to DE, not to the base EN.
    DataRow row { fixedID(50), {
        { fixedID(70), { { deB.id, text("nur deutsch") }, { enB.id, text("english") } } }, // shared field
        { fixedID(71), { { deB.id, text("Hallo") }, { enB.id, text("") } } },               // localized, base empty
        { fixedID(72), { { deB.id, text("Tschüss") }, { enB.id, text("Bye") } } },           // localized, base filled
        { fixedID(73), { { deB.id, text("unbekannt") } } },                                  // no such field: localized
        { fixedID(74), {} },
    } };
    DocumentRecord record;
    record.collections = { collectionWith(10, { en, de }, en.id, { field(60, true) }, {}),
        collectionWith(11, { deB, enB }, enB.id, { field(70, false), field(71, true), field(72, true) }, { row }) };

    const DocumentRecord migrated = record.migratingModes();
    const auto& values = migrated.collections[1].rows[0].values;
    EXPECT_EQ(values.at(fixedID(70)), (DataRow::ModeValues { { en.id, text("nur deutsch") } }));
    EXPECT_EQ(values.at(fixedID(71)), (DataRow::ModeValues { { en.id, text("Hallo") }, { de.id, text("Hallo") } }));
    EXPECT_EQ(values.at(fixedID(72)), (DataRow::ModeValues { { en.id, text("Bye") }, { de.id, text("Tschüss") } }));
    EXPECT_EQ(values.at(fixedID(73)), (DataRow::ModeValues { { en.id, text("unbekannt") }, { de.id, text("unbekannt") } }));
    EXPECT_TRUE(values.at(fixedID(74)).empty());
}

TEST(Migration, TheEarliestLayoutOpensWithTheFirstCollectionsDefaultMode)
{
    const std::string field = fixedID(60).toString();
    auto legacyCollection = [&](int id) {
        return "{\"id\":\"" + fixedID(id).toString() + "\",\"name\":\"C\",\"fields\":[{\"id\":\"" + field
            + "\",\"name\":\"title\",\"type\":\"text\"}],\"rows\":[{\"id\":\"" + fixedID(id + 100).toString() + "\",\"values\":[\"" + field
            + "\",{\"text\":\"Old " + std::to_string(id) + "\"}]}]}";
    };
    const DocumentRecord record = DocumentRecord::decodeJSON("{\"formatVersion\":1,\"scenes\":[],\"assets\":[],\"collections\":["
        + legacyCollection(10) + "," + legacyCollection(11) + "]}");
    const UUID firstDefault = record.collections[0].modes->front().id;

    const DocumentRecord migrated = record.migratingModes();
    ASSERT_EQ(migrated.modes->size(), 1u);
    EXPECT_EQ(migrated.modes->front(), (DataMode { firstDefault, "Default" }));
    EXPECT_EQ(migrated.activeModeID, firstDefault);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(migrated.collections[i].rows[0].values.at(fixedID(60)), (DataRow::ModeValues { { firstDefault, text(i == 0 ? "Old 10" : "Old 11") } }));

    // Nothing at all to gather from: one new "Default" mode.
    DocumentRecord empty;
    const DocumentRecord fresh = empty.migratingModes();
    ASSERT_EQ(fresh.modes->size(), 1u);
    EXPECT_EQ(fresh.modes->front().name, "Default");
    EXPECT_EQ(fresh.activeModeID, fresh.modes->front().id);
}
