/*
 * Checks how a collection stores and reads cells by row, field and mode, and what it derives from
 * them: fallback state, row titles, unique field names and referenced images. Tests that need
 * cells start from a fresh Table with three empty rows and two modes. A shared field keeps one
 * value under the base mode, a localized one has a value per mode, and the active mode stands in
 * when no known mode is given.
 */
#include "data/DataCollection.h"
#include "data/UniqueName.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

// Members are initialized in declaration order, so the modes, fields and rows have to stay above
// collection, which is built from them.
struct Table {
    std::shared_ptr<DocumentModes> modes = std::make_shared<DocumentModes>(
        std::vector<DataMode> { DataMode { UUID(), "EN" }, DataMode { UUID(), "DE" } });
    DataField title { UUID(), "title", DataFieldType::text, true };
    DataField shared { UUID(), "shared", DataFieldType::text, false };
    DataField image { UUID(), "image", DataFieldType::image, false };
    std::vector<DataRow> rows { DataRow { UUID(), {} }, DataRow { UUID(), {} }, DataRow { UUID(), {} } };
    DataCollection collection { UUID(), "Table", modes, { image, title, shared }, rows };

    UUID en() const { return modes->modes.peek()[0].id; }
    UUID de() const { return modes->modes.peek()[1].id; }
    UUID row(int i) const { return rows[i].id; }
};

} // namespace

TEST(DataCollection, SharedFieldsLiveUnderTheBaseModeAndLocalizedOnesPerMode)
{
    Table t;
    // Written through DE but stored under EN, the base mode, so reading through another mode gives
    // the same value.
    t.collection.setValue(DataValue::text("shared"), t.row(0), t.shared.id, t.de());
    EXPECT_EQ(t.collection.rows.peek()[0].values.at(t.shared.id).count(t.en()), 1u);
    EXPECT_EQ(t.collection.value(t.row(0), t.shared.id, t.de()), DataValue::text("shared"));
    EXPECT_EQ(t.collection.value(t.row(0), t.shared.id, UUID()), DataValue::text("shared"));

    // An unknown mode id stands for the active mode.
    t.modes->selectMode(t.de());
    t.collection.setValue(DataValue::text("Hallo"), t.row(0), t.title.id, UUID());
    EXPECT_EQ(t.collection.value(t.row(0), t.title.id, t.de()), DataValue::text("Hallo"));
    // value() does not borrow from another mode: "Hallo" is in DE only, so EN reads empty.
    EXPECT_EQ(t.collection.value(t.row(0), t.title.id, t.en()), DataValue::text(""));
    EXPECT_EQ(t.collection.value(t.row(0), t.title.id), DataValue::text("Hallo"));

    // Empty values by field type; an unknown field reads as empty text.
    EXPECT_EQ(t.collection.value(t.row(1), t.image.id), DataValue::image(std::nullopt));
    EXPECT_EQ(t.collection.value(t.row(1), UUID()), DataValue::text(""));
    EXPECT_EQ(t.collection.value(UUID(), t.title.id), DataValue::text(""));
}

TEST(DataCollection, SetValueNotifiesOnEveryStoreButNotForUnknownIds)
{
    Table t;
    ChangeCounter changes([&] { t.collection.rows.get(); });
    t.collection.setValue(DataValue::text("a"), t.row(0), t.title.id);
    // Storing an equal value still counts as a change, hence 2 after two writes of "a".
    t.collection.setValue(DataValue::text("a"), t.row(0), t.title.id);
    EXPECT_EQ(changes.count(), 2);
    t.collection.setValue(DataValue::text("a"), UUID(), t.title.id);
    t.collection.setValue(DataValue::text("a"), t.row(0), UUID());
    EXPECT_EQ(changes.count(), 2);
}

TEST(DataCollection, FallbackAndEmptiness)
{
    Table t;
    t.collection.setValue(DataValue::text("Hello"), t.row(0), t.title.id, t.en());
    // A cell is a fallback when it is empty in the given mode while the base mode has a value. EN
    // is the base mode itself, and row 1 has nothing to fall back to.
    EXPECT_TRUE(t.collection.isFallback(t.row(0), t.title.id, t.de()));
    EXPECT_FALSE(t.collection.isFallback(t.row(0), t.title.id, t.en()));
    EXPECT_FALSE(t.collection.isFallback(t.row(1), t.title.id, t.de()));
    t.collection.setValue(DataValue::text("   "), t.row(0), t.title.id, t.de());
    EXPECT_FALSE(t.collection.value(t.row(0), t.title.id, t.de()).isEmpty());
    EXPECT_FALSE(t.collection.isFallback(t.row(0), t.title.id, t.de()));
    t.collection.setValue(DataValue::text("x"), t.row(1), t.shared.id);
    EXPECT_FALSE(t.collection.isFallback(t.row(1), t.shared.id, t.de()));
    EXPECT_TRUE(DataValue::image(std::nullopt).isEmpty());
    EXPECT_FALSE(DataValue::image(UUID()).isEmpty());
}

TEST(DataCollection, RowTitles)
{
    Table t;
    t.modes->selectMode(t.de());
    const std::string forty(40, 'x');
    struct Case {
        std::string en;
        std::string de;
        std::string expected;
    };
    // The title limit is 40 visible characters: 40 stay whole, and 41 are cut to 40 plus an
    // ellipsis. In the last case 39 letters and an e with a combining accent make 40, so only the
    // z is cut and the accent stays with its letter.
    const std::vector<Case> cases {
        { "First line\nSecond", "", "First line" },
        { "\n  Padded line  \r\nmore", "", "Padded line  " }, // only the whole text is trimmed
        { "Base", "Eigen", "Eigen" },
        { forty, "", forty },
        { forty + "y", "", forty + "\u2026" },
        { std::string(39, 'a') + "e\u0301z", "", std::string(39, 'a') + "e\u0301\u2026" },
    };
    for (const Case& c : cases) {
        t.collection.setValue(DataValue::text(c.en), t.row(0), t.title.id, t.en());
        t.collection.setValue(DataValue::text(c.de), t.row(0), t.title.id, t.de());
        EXPECT_EQ(t.collection.rowTitle(t.row(0)), c.expected) << c.en;
    }

    // Spaces in the active mode are not empty, so the base value is not read; the next field is.
    t.collection.setValue(DataValue::text("   "), t.row(1), t.title.id, t.de());
    t.collection.setValue(DataValue::text("Base"), t.row(1), t.title.id, t.en());
    t.collection.setValue(DataValue::text("Shared"), t.row(1), t.shared.id);
    EXPECT_EQ(t.collection.rowTitle(t.row(1)), "Shared");

    // A row with no text is named by its position, here index 2 plus 1.
    EXPECT_EQ(t.collection.rowTitle(t.row(2)), "Row 3");
    EXPECT_EQ(t.collection.rowTitle(UUID()), "Row 1");
}

TEST(DataCollection, UniqueNames)
{
    const std::unordered_set<std::string> taken { "Title", "Title 2", "field" };
    // "Title" and "Title 2" are both taken, so counting goes on to 3. A blank name is replaced by
    // "field", which is taken too and becomes "field 2". A trailing space or different case makes
    // a different name, so the last two are free.
    EXPECT_EQ(uniqueName("Title", "field", taken), "Title 3");
    EXPECT_EQ(uniqueName(" \n", "field", taken), "field 2");
    EXPECT_EQ(uniqueName("Title ", "field", taken), "Title ");
    EXPECT_EQ(uniqueName("title", "field", taken), "title");

    Table t;
    EXPECT_EQ(t.collection.uniqueFieldName("title"), "title 2");
    // Passing the field's own id leaves its current name out of the taken ones, so keeping the
    // name adds no number.
    EXPECT_EQ(t.collection.uniqueFieldName("title", t.title.id), "title");
    EXPECT_EQ(t.collection.uniqueFieldName(""), "field");
}

TEST(DataCollection, ReferencedImagesIncludeValuesOfRemovedModes)
{
    Table t;
    const UUID kept = UUID(), stray = UUID();
    t.collection.setValue(DataValue::image(kept), t.row(0), t.image.id);
    // setValue would store the value under a known mode instead of this unknown id, so the stray
    // value is written into the rows directly.
    t.collection.rows.mutate([&](auto& rows) { rows[1].values[t.image.id][UUID()] = DataValue::image(stray); });
    t.collection.setValue(DataValue::image(std::nullopt), t.row(2), t.image.id);
    EXPECT_EQ(t.collection.referencedImageIDs(), (std::unordered_set<UUID> { kept, stray }));
}

TEST(DataCollection, DefaultFields)
{
    const auto fields = DataCollection::defaultFields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "title");
    EXPECT_EQ(fields[0].type, DataFieldType::text);
    EXPECT_TRUE(fields[0].isLocalized);
    EXPECT_EQ(fields[1].name, "excerpt");
    EXPECT_EQ(fields[1].type, DataFieldType::longText);
    EXPECT_EQ(fields[2].name, "screenshot");
    EXPECT_EQ(fields[2].type, DataFieldType::image);
    EXPECT_FALSE(fields[2].isLocalized);
    // Each call makes new ids, so two collections built from the defaults do not share field ids.
    EXPECT_NE(fields[0].id, DataCollection::defaultFields()[0].id);
}
