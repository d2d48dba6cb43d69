/*
 * Checks that a DataCollection keeps its fields, rows and per-mode values consistent while they
 * are edited. A test fills a small Table, calls editing methods on its collection, and then
 * compares the values a reader gets or the entries held in the row maps, since the two can differ.
 * Where the number of notifications matters, a ChangeCounter is created after the setup, so that
 * only the edits under test are counted. Order is compared through lists of row ids or field
 * names.
 */
#include "data/DataCollection.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

// Five empty rows, three modes and three fields, of which only `title` is localized. A row maps a
// field id to a second map, from mode id to value.
struct Table {
    // Comes before the fields and the collection, because members are initialised in the order
    // they are declared and the collection is built from these.
    std::shared_ptr<DocumentModes> modes = std::make_shared<DocumentModes>(
        std::vector<DataMode> { DataMode { UUID(), "EN" }, DataMode { UUID(), "DE" }, DataMode { UUID(), "FR" } });
    DataField title { UUID(), "title", DataFieldType::text, true };
    DataField shared { UUID(), "shared", DataFieldType::text, false };
    DataField image { UUID(), "image", DataFieldType::image, false };
    DataCollection collection { UUID(), "Table", modes, { title, shared, image },
        { DataRow { UUID(), {} }, DataRow { UUID(), {} }, DataRow { UUID(), {} }, DataRow { UUID(), {} }, DataRow { UUID(), {} } } };

    UUID mode(int i) const { return modes->modes.peek()[i].id; }
    UUID row(int i) const { return collection.rows.peek()[i].id; }
    // Reads through the collection, which answers for missing entries as well: a shared field
    // gives its base value in other modes too, and a missing localized text reads as empty.
    DataValue cell(int r, const DataField& f, int m) const { return collection.value(row(r), f.id, mode(m)); }
    void put(const std::string& text, int r, const DataField& f, int m) { collection.setValue(DataValue::text(text), row(r), f.id, mode(m)); }
    // Looks into the row's own maps, so it can tell a missing entry from one that holds an empty
    // value, which `cell` cannot.
    bool stored(int r, const DataField& f, const UUID& modeID) const
    {
        const auto& values = collection.rows.peek()[r].values;
        auto entry = values.find(f.id);
        return entry != values.end() && entry->second.contains(modeID);
    }
    std::vector<std::string> fieldNames() const
    {
        std::vector<std::string> names;
        for (const auto& f : collection.fields.peek())
            names.push_back(f.name);
        return names;
    }
};

std::vector<UUID> ids(const std::vector<DataRow>& rows)
{
    std::vector<UUID> result;
    for (const auto& row : rows)
        result.push_back(row.id);
    return result;
}

} // namespace

TEST(CollectionEditing, RetypingKeepsTextValuesAndDropsThemForImages)
{
    Table t;
    t.put("Hello", 0, t.title, 0);
    t.put("Hallo", 0, t.title, 1);
    t.collection.setFieldType(DataFieldType::longText, t.title.id);
    EXPECT_EQ(t.cell(0, t.title, 1), DataValue::text("Hallo"));
    EXPECT_FALSE(t.collection.fieldHasValues(t.image.id));

    ChangeCounter rowChanges([&] { t.collection.rows.get(); });
    t.collection.setFieldType(DataFieldType::image, t.title.id);
    EXPECT_EQ(rowChanges.count(), 5); // one edit per row
    EXPECT_FALSE(t.stored(0, t.title, t.mode(0)));
    // With the text dropped, the cell reads as an image without a picture, the empty value of the
    // new type.
    EXPECT_EQ(t.cell(0, t.title, 0), DataValue::image(std::nullopt));

    // An image field holding only empty values has no values to warn about; retyping removes them.
    t.collection.setValue(DataValue::image(std::nullopt), t.row(1), t.image.id);
    EXPECT_FALSE(t.collection.fieldHasValues(t.image.id));
    t.collection.setFieldType(DataFieldType::text, t.image.id);
    EXPECT_FALSE(t.stored(1, t.image, t.mode(0)));
}

TEST(CollectionEditing, LocalizationOffKeepsTheBaseValueAndOnLeavesOtherModesEmpty)
{
    Table t;
    t.put("Hello", 0, t.title, 0);
    t.put("Hallo", 0, t.title, 1);
    t.put("Salut", 0, t.title, 2);
    EXPECT_TRUE(t.collection.hasTranslatedValues(t.title.id));
    t.collection.setFieldLocalized(false, t.title.id);
    // Only the entry of the base mode survives, so "Salut" is gone and the third mode reads
    // "Hello" below.
    EXPECT_EQ(t.collection.rows.peek()[0].values.at(t.title.id).size(), 1u);
    EXPECT_EQ(t.cell(0, t.title, 2), DataValue::text("Hello"));
    EXPECT_FALSE(t.stored(1, t.title, t.mode(0))); // rows without an entry stay without one

    t.collection.setFieldLocalized(true, t.title.id);
    EXPECT_EQ(t.cell(0, t.title, 0), DataValue::text("Hello"));
    // Switching localization back on does not restore "Hallo", which was dropped when it went off.
    EXPECT_EQ(t.cell(0, t.title, 1), DataValue::text(""));

    // Stray values of a shared field under other modes are not translations.
    t.collection.rows.mutate([&](auto& rows) { rows[2].values[t.shared.id][t.mode(1)] = DataValue::text("stray"); });
    EXPECT_FALSE(t.collection.hasTranslatedValues(t.shared.id));
    // The stray text still counts as a value of the field, even though it is no translation.
    EXPECT_TRUE(t.collection.fieldHasValues(t.shared.id));
}

TEST(CollectionEditing, RenameRemoveAndMoveFields)
{
    Table t;
    ChangeCounter fieldChanges([&] { t.collection.fields.get(); });
    // A blank name, a name that is unchanged once trimmed, and an unknown field id must each leave
    // the fields alone, without a notification.
    t.collection.renameField(t.title.id, "  ");
    t.collection.renameField(t.title.id, " title\n");
    t.collection.renameField(UUID(), "x");
    EXPECT_EQ(fieldChanges.count(), 0);
    t.collection.renameField(t.title.id, " shared ");
    // The new name is trimmed to "shared", which another field already has, so a number is added
    // to keep the two apart.
    EXPECT_EQ(t.fieldNames(), (std::vector<std::string> { "shared 2", "shared", "image" }));

    // The first field cannot go further left nor the last further right, and neither call may
    // notify.
    t.collection.moveField(t.title.id, -1);
    t.collection.moveField(t.image.id, 1);
    EXPECT_EQ(fieldChanges.count(), 1);
    t.collection.moveField(t.title.id, 1000);
    EXPECT_EQ(t.fieldNames(), (std::vector<std::string> { "shared", "image", "shared 2" }));
    // A move that takes effect counts as two changes, so the count goes from 1 to 3. The offset of
    // 1000 is cut to the end of the list.
    EXPECT_EQ(fieldChanges.count(), 3);
    // Offsets at the ends of the 64-bit range neither overflow nor wrap.
    t.collection.moveField(t.title.id, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(t.fieldNames().front(), "shared 2");
    t.collection.moveField(t.title.id, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(t.fieldNames().back(), "shared 2");

    t.put("x", 0, t.shared, 0);
    ChangeCounter rowChanges([&] { t.collection.rows.get(); });
    const int before = fieldChanges.count();
    t.collection.removeField(UUID()); // notifies even when nothing matches
    EXPECT_EQ(fieldChanges.count(), before + 1);
    t.collection.removeField(t.shared.id);
    EXPECT_EQ(t.fieldNames(), (std::vector<std::string> { "image", "shared 2" }));
    EXPECT_FALSE(t.stored(0, t.shared, t.mode(0)));
    // Both removals edit all five rows, the one with the unknown id included, whether or not a row
    // held a value: 2 times 5 is 10.
    EXPECT_EQ(rowChanges.count(), 10);
}

TEST(CollectionEditing, InsertDuplicateRemoveAndMoveRows)
{
    Table t;
    const auto original = ids(t.collection.rows.peek());
    const DataRow appended { UUID(), {} };
    // When no row has the id to insert after, the new row goes to the end.
    t.collection.insertRow(appended, UUID());
    EXPECT_EQ(t.collection.rows.peek().back().id, appended.id);
    const DataRow afterFirst { UUID(), {} };
    t.collection.insertRow(afterFirst, original[0]);
    EXPECT_EQ(t.row(1), afterFirst.id);

    t.put("Hello", 0, t.title, 0);
    const auto copy = t.collection.duplicateRow(original[0]);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, original[0]);
    // The copy goes right after its source and pushes the row inserted earlier to index 2.
    EXPECT_EQ(t.row(1), copy->id);
    EXPECT_EQ(t.cell(1, t.title, 0), DataValue::text("Hello"));
    EXPECT_FALSE(t.collection.duplicateRow(UUID()));

    // Takes out the three added rows in one call; the id that no row has is ignored.
    t.collection.removeRows({ copy->id, afterFirst.id, appended.id, UUID() });
    EXPECT_EQ(ids(t.collection.rows.peek()), original);

    t.collection.moveRow(original[0], -3);
    EXPECT_EQ(ids(t.collection.rows.peek()), original);
    t.collection.moveRow(original[0], 1);
    EXPECT_EQ(t.row(1), original[0]);
    // Index 1 plus this offset would not fit in 64 bits; the row must still land on the last
    // index, 4.
    t.collection.moveRow(original[0], std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(t.row(4), original[0]);
    t.collection.moveRow(original[0], std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ids(t.collection.rows.peek()), original);
}

TEST(CollectionEditing, MoveRowsUsesGapsAndKeepsOrder)
{
    struct Case {
        std::vector<int> moving;
        // A gap counted before any row is taken out: 0 lies before the first row and 5 after the
        // last, and values beyond are cut to that range. For { 1, 3 } and gap 4, both moving rows
        // lie before the gap, so they go in at index 2 of the three rows that remain.
        std::int64_t destination;
        std::vector<int> expected;
    };
    const std::vector<Case> cases {
        { { 1, 3 }, 4, { 0, 2, 1, 3, 4 } }, // B, D before E: A C B D E
        { { 3 }, 0, { 3, 0, 1, 2, 4 } },
        { { 0, 4 }, 99, { 1, 2, 3, 0, 4 } },
        { { 4, 0 }, -7, { 0, 4, 1, 2, 3 } },
        { {}, 2, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        Table t;
        const auto original = ids(t.collection.rows.peek());
        // A set carries no order, so the moved rows must keep the one they have in the table: { 4,
        // 0 } puts 0 before 4.
        std::unordered_set<UUID> moving;
        for (int i : c.moving)
            moving.insert(original[i]);
        // The case without rows runs with an id that no row has, which must move nothing.
        if (c.moving.empty())
            moving.insert(UUID());
        t.collection.moveRows(moving, c.destination);
        std::vector<UUID> expected;
        for (int i : c.expected)
            expected.push_back(original[i]);
        EXPECT_EQ(ids(t.collection.rows.peek()), expected) << "destination " << c.destination;
    }
}

TEST(CollectionEditing, ModeValuesAreCopiedRemovedAndRebased)
{
    Table t;
    t.put("Hello", 0, t.title, 0);
    t.put("Keep", 1, t.title, 2);
    t.put("shared", 0, t.shared, 0);
    ChangeCounter rowChanges([&] { t.collection.rows.get(); });
    t.collection.copyModeValues(t.mode(0), t.mode(2));
    EXPECT_EQ(rowChanges.count(), 1); // one copied cell; the shared field is skipped
    EXPECT_EQ(t.cell(0, t.title, 2), DataValue::text("Hello"));
    EXPECT_EQ(t.cell(1, t.title, 2), DataValue::text("Keep")); // empty source leaves the target
    EXPECT_FALSE(t.stored(0, t.shared, t.mode(2)));

    // The mode now holds two texts, the copied "Hello" and the "Keep" it had before.
    EXPECT_TRUE(t.collection.hasValuesInMode(t.mode(2)));
    t.collection.removeModeValues(t.mode(2));
    EXPECT_FALSE(t.collection.hasValuesInMode(t.mode(2)));
    EXPECT_TRUE(t.collection.rows.peek()[1].values.contains(t.title.id)); // the entry stays, empty

    // Rebasing moves shared values and fills only empty localized cells of the new base.
    t.put("Hallo", 0, t.title, 1);
    t.put("Only base", 1, t.title, 0);
    // The first argument is the old base mode and the second the new one.
    t.collection.rebaseValues(t.mode(0), t.mode(1));
    EXPECT_EQ(t.collection.rows.peek()[0].values.at(t.shared.id).count(t.mode(0)), 0u);
    EXPECT_EQ(t.collection.rows.peek()[0].values.at(t.shared.id).at(t.mode(1)), DataValue::text("shared"));
    // The new base already had a text here, so the old base's "Hello" does not replace it.
    EXPECT_EQ(t.cell(0, t.title, 1), DataValue::text("Hallo"));
    EXPECT_EQ(t.cell(0, t.title, 0), DataValue::text("Hello"));
    EXPECT_EQ(t.cell(1, t.title, 1), DataValue::text("Only base"));
    // Filling an empty cell is a copy, so the old base keeps its text, whereas the shared value
    // above was moved.
    EXPECT_EQ(t.cell(1, t.title, 0), DataValue::text("Only base"));
}

TEST(CollectionEditing, CountUntranslatedIgnoresEmptyBasesImagesAndSharedFields)
{
    Table t;
    const DataField longText { UUID(), "body", DataFieldType::longText, true };
    const DataField localizedImage { UUID(), "shot", DataFieldType::image, true };
    t.collection.fields.mutate([&](auto& fields) { fields.push_back(longText), fields.push_back(localizedImage); });
    t.put("a", 0, t.title, 0);
    t.put("b", 1, t.title, 0);
    t.put("b", 1, t.title, 1);
    t.put("", 2, t.title, 0);
    t.put("c", 3, longText, 0);
    t.put("", 3, longText, 1);
    t.put("shared", 0, t.shared, 0);
    t.collection.setValue(DataValue::image(UUID()), t.row(0), localizedImage.id, t.mode(0));
    // The mode to check comes first, then the base. Row 0 counts for "a", which has no entry in
    // the second mode, and row 3 for "c", whose translation is empty. Row 1 is translated and row
    // 2 has an empty base; the shared text and the image are left out.
    EXPECT_EQ(t.collection.countUntranslated(t.mode(1), t.mode(0)), 2);
}

TEST(CollectionEditing, DuplicateKeepsFieldIdsAndCopiesRowsUnderNewIds)
{
    Table t;
    // Written straight into the list, because renameField ignores a blank name.
    t.collection.fields.mutate([](auto& fields) { fields.push_back(DataField { UUID(), "  ", DataFieldType::text, true }); });
    t.put("Hello", 0, t.title, 1);
    const auto copy = t.collection.duplicate("Table Copy");
    EXPECT_EQ(copy->name.peek(), "Table Copy");
    EXPECT_NE(copy->id, t.collection.id);
    // The copy uses the same set of modes, so mode ids mean the same in both collections.
    EXPECT_EQ(copy->modeSet.peek(), t.modes);
    ASSERT_EQ(copy->fields.peek().size(), 4u);
    EXPECT_EQ(copy->fields.peek()[0], t.title);
    // duplicate replaces the blank name with a usable one.
    EXPECT_EQ(copy->fields.peek()[3].name, "field");
    ASSERT_EQ(copy->rows.peek().size(), 5u);
    EXPECT_NE(copy->rows.peek()[0].id, t.row(0));
    // The original field and mode ids still find the value in the copy; only the row id is new.
    EXPECT_EQ(copy->value(copy->rows.peek()[0].id, t.title.id, t.mode(1)), DataValue::text("Hello"));
}
