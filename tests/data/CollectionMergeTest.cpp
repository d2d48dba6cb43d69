/*
 * Checks what planMerge works out before anything is changed, and how a plan describes itself.
 * Planning compares two collections and records field pairs, shared fields that need a value per
 * mode, row counts, and the layers and scenes linked to the source; summary() then turns names and
 * counts into sentences. The summary test fills its plans by hand, so it needs no document.
 */
#include "MergeFixture.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

using Strings = std::vector<std::string>;

} // namespace

TEST(CollectionMergePlan, NoPlanForACollectionAndItself)
{
    MergeFixture f;
    auto texts = f.add("Texts", DataCollection::defaultFields(), 1);
    EXPECT_FALSE(f.doc->planMerge(*texts, *texts));
}

TEST(CollectionMergePlan, PairsFieldsByIdThenByNameIgnoringCase)
{
    MergeFixture f;
    const DataField title = textField("title");
    const DataField caption = textField("caption");
    const DataField shot { UUID(), "shot", DataFieldType::image, false };
    const DataField note = textField("NOTE");
    auto target = f.add("Target", { title, caption, shot, note }, 1);
    // Only fields 0, 1 and 4 find a partner. "Title" claims title by name, "Other" claims the same
    // target by its id, and "Note" takes NOTE. Two source fields can therefore share one target
    // field when an id match is involved, while a target taken by name is closed to later name
    // matches.
    auto source = f.add("German", {
        textField("Title"), // by name, claiming target "title"
        DataField { title.id, "Other", DataFieldType::longText, true }, // by id, despite that claim
        textField("caption "), // a trailing space is not ignored
        textField("Shot"), // text never pairs with an image field
        textField("Note"),
        textField("note"), // the one target "NOTE" is taken already
    }, 1);
    const auto& fields = source->fields.peek();

    const auto plan = f.doc->planMerge(*source, *target);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->sourceID, source->id);
    EXPECT_EQ(plan->targetID, target->id);
    EXPECT_EQ(plan->modeNames, Strings { "German" });
    const CollectionMerge::FieldMap expected { { fields[0].id, title.id }, { fields[1].id, title.id }, { fields[4].id, note.id } };
    EXPECT_EQ(plan->fieldMap, expected);
    // Name matches are reported in the target's spelling, unmatched fields in the source's, both
    // in source order.
    EXPECT_EQ(plan->fieldsMatchedByName, (Strings { "title", "NOTE" }));
    EXPECT_EQ(plan->unmatchedFields, (Strings { "caption ", "Shot", "note" }));

    // A second target field of the same name takes the second source field.
    target->fields.mutate([](auto& list) { list.push_back(textField("note")); });
    // "Note" still takes NOTE, which leaves the new target field free for the last source field,
    // "note".
    const auto second = f.doc->planMerge(*source, *target);
    EXPECT_EQ(second->fieldsMatchedByName, (Strings { "title", "NOTE", "note" }));
    EXPECT_EQ(second->unmatchedFields, (Strings { "caption ", "Shot" }));
}

TEST(CollectionMergePlan, LocalizesSharedFieldsOnlyWhereSourceValuesDiffer)
{
    MergeFixture f;
    const DataField empty = textField("empty", false), same = textField("same", false), changed = textField("changed", false),
                    beyond = textField("beyond", false), localized = textField("localized", true);
    auto target = f.add("Target", { empty, same, changed, beyond, localized }, 2);
    // The source's "changed" keeps a value per mode; its shared fields show one value in every mode.
    DataField changedPerMode = changed;
    changedPerMode.isLocalized = true;
    auto source = f.add("Source", { empty, same, changedPerMode, beyond, localized }, 3);
    for (int r = 0; r < 2; ++r) {
        f.put(*target, "same", r, same, std::nullopt);
        f.put(*source, "same", r, same, std::nullopt);
        f.put(*target, "old", r, changed, std::nullopt);
        f.put(*target, "kept", r, beyond, std::nullopt);
        f.put(*source, "kept", r, beyond, f.mode(0));
    }
    // In row 1 the DE value "new" meets the target's shared "old", and one such cell is enough to
    // list the field.
    f.put(*source, "new", 1, changed, f.mode(1));
    // Rows 0 and 1 agree on "kept", but the target has no row 2, so "only here" counts as a
    // difference and the field beyond is listed.
    f.put(*source, "only here", 2, beyond, f.mode(0));
    // A field already localized in the target can hold a differing value per mode, so it is not
    // listed.
    f.put(*source, "anders", 0, localized, f.mode(1));

    const auto plan = f.doc->planMerge(*source, *target);
    EXPECT_EQ(plan->fieldsToLocalize, (std::vector<UUID> { changed.id, beyond.id }));
    EXPECT_EQ(plan->sourceRowCount, 3);
    EXPECT_EQ(plan->targetRowCount, 2);

    // A source without rows has nothing to localize.
    auto blank = f.add("Blank", { changed }, 0);
    EXPECT_TRUE(f.doc->planMerge(*blank, *target)->fieldsToLocalize.empty());
}

TEST(CollectionMergePlan, CountsLayersAndScenesLinkedToTheSource)
{
    MergeFixture f;
    auto source = f.add("Source", { textField("title") }, 1);
    auto target = f.add("Target", { textField("title") }, 1);
    const DataLink toSource { source->id, source->fields.peek()[0].id, std::nullopt };
    const DataLink toTarget { target->id, target->fields.peek()[0].id, std::nullopt };
    f.addText(0, toSource);
    f.addText(0, toTarget);
    f.addDevice(1, toSource, ScreenSource::linked);
    f.addDevice(1, toSource, ScreenSource::screenshot); // its screen shows its own screenshot
    f.scene(1).rowLink.set(SceneRowLink { source->id, f.row(*source, 0) });

    const auto plan = f.doc->planMerge(*source, *target);
    // The text layer and the linked device make 2. The layer linked to the target is left out, and
    // so is the second device, since its link counts only while the screen shows it.
    EXPECT_EQ(plan->layerCount, 2);
    EXPECT_EQ(plan->sceneCount, 1);
}

TEST(CollectionMergePlan, SummarySentences)
{
    struct Case {
        Strings modes;
        std::int64_t sourceRows, targetRows;
        Strings byName, unmatched;
        std::int64_t layers, scenes;
        std::string expected;
    };
    // The longer side decides the row sentence: 5 against 4 gives 1 extra row, 7 against 4 gives
    // 3, 3 against 4 leaves the last row without a value, and 0 against 4 the last 4. Equal counts
    // leave the sentence out. The sentence about links names both counts as soon as either is
    // above zero, as in "1 layer and 0 scenes".
    const Case cases[] = {
        { { "DE" }, 4, 4, {}, {}, 0, 0, "Adds “DE” as a mode, matching rows by position." },
        { { "DE", "FR" }, 5, 4, {}, {}, 0, 0, "Adds DE and FR as modes, matching rows by position. 1 extra row is added at the end." },
        { { "DE", "FR", "IT" }, 7, 4, {}, {}, 0, 0,
            "Adds DE, FR, and IT as modes, matching rows by position. 3 extra rows are added at the end." },
        { { "DE" }, 3, 4, {}, {}, 1, 0,
            "Adds “DE” as a mode, matching rows by position. The last row has no value in the new mode yet and shows the "
            "base mode. 1 layer and 0 scenes linked to it move over." },
        { { "DE" }, 4, 4, {}, {}, 2, 1, "Adds “DE” as a mode, matching rows by position. 2 layers and 1 scene linked to it move over." },
        { { "DE" }, 0, 4, { "title", "NOTE" }, { "Shot" }, 0, 2,
            "Adds “DE” as a mode, matching rows by position. The last 4 rows have no values in the new mode yet and show "
            "the base mode. Matched by name: title and NOTE. No matching field, so not merged: Shot. 0 layers and 2 scenes "
            "linked to it move over." },
    };
    for (const Case& c : cases) {
        CollectionMerge plan;
        plan.modeNames = c.modes;
        plan.sourceRowCount = c.sourceRows;
        plan.targetRowCount = c.targetRows;
        plan.fieldsMatchedByName = c.byName;
        plan.unmatchedFields = c.unmatched;
        plan.layerCount = c.layers;
        plan.sceneCount = c.scenes;
        EXPECT_EQ(plan.summary(), c.expected);
    }
}
