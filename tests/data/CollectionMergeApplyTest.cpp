/*
 * Checks how a merge plan is carried out on a document. Each test fills a fixture with
 * collections, gets a plan from planMerge or builds one by hand, passes it to applyMerge and reads
 * the document back. The source's base-mode values move into a mode named after the source, rows
 * pair by position, links are redirected and the source is removed. A plan can be older than the
 * document, so two tests change the document between planning and applying.
 */
#include "MergeFixture.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

std::vector<std::string> modeNames(const MockupDocument& doc)
{
    std::vector<std::string> names;
    for (const DataMode& mode : doc.modes->modes.peek())
        names.push_back(mode.name);
    return names;
}

} // namespace

TEST(CollectionMergeApply, AStalePlanChangesNothing)
{
    // A plan goes stale when either of its collections is deleted first, so both cases run on a
    // fresh fixture.
    for (const bool deleteTarget : { false, true }) {
        MergeFixture f;
        auto source = f.add("German", { textField("title") }, 2);
        auto target = f.add("Texts", { textField("title") }, 1);
        const auto plan = f.doc->planMerge(*source, *target);
        f.doc->deleteCollection(deleteTarget ? target->id : source->id);
        // Copied after the deletion, so the comparison below shows only what applyMerge did.
        const auto collectionsBefore = f.doc->collections.peek();

        f.doc->applyMerge(*plan);
        EXPECT_EQ(f.doc->collections.peek(), collectionsBefore);
        EXPECT_EQ(modeNames(*f.doc).size(), 2u);
        EXPECT_EQ((deleteTarget ? source : target)->rows.peek().size(), deleteTarget ? 2u : 1u);
    }

    // A plan that names one collection as both source and target (only a hand-made one can)
    // would delete the collection it merged into; it does nothing.
    MergeFixture f;
    auto texts = f.add("Texts", { textField("title") }, 1);
    CollectionMerge self;
    self.sourceID = self.targetID = texts->id;
    self.modeNames = { "Texts" };
    f.doc->applyMerge(self);
    EXPECT_EQ(f.doc->collections.peek(), (MockupDocument::CollectionList { texts }));
    EXPECT_EQ(modeNames(*f.doc).size(), 2u);
}

TEST(CollectionMergeApply, MovesRowsAndValuesIntoTheMergeMode)
{
    MergeFixture f;
    const UUID en = f.mode(0), de = f.mode(1);
    // Putting the same DataField in both collections gives them the same field id, so they pair by
    // id; PERMODE below gets its own id and pairs with perMode by name.
    const DataField title = textField("title"), note = textField("note", false), perMode = textField("perMode", true),
                    subtitle = textField("subtitle", false);
    auto target = f.add("Texts", { title, note, perMode, subtitle }, 2);
    auto source = f.add("French", { title, note, textField("PERMODE", false), subtitle }, 3);
    const DataField& sharedSource = source->fields.peek()[2];
    for (int r = 0; r < 3; ++r)
        f.put(*source, "titre " + std::to_string(r), r, title, en);
    f.put(*source, "Titel 0", 0, title, de); // a mode that existed before the merge keeps its values
    for (int r = 0; r < 2; ++r) {
        f.put(*target, "note " + std::to_string(r), r, note, std::nullopt);
        f.put(*source, "note " + std::to_string(r), r, note, std::nullopt);
    }
    f.put(*source, "everywhere", 0, sharedSource, std::nullopt);
    f.put(*target, "title 0", 0, title, en);
    // "old" against "neu" is the one shared-field difference at planning time, which is why
    // subtitle alone ends up in fieldsToLocalize.
    f.put(*target, "old", 0, subtitle, std::nullopt);
    f.put(*source, "neu", 0, subtitle, std::nullopt);
    const UUID firstTargetRow = f.row(*target, 0);
    const auto plan = f.doc->planMerge(*source, *target);
    ASSERT_EQ(plan->fieldsToLocalize, std::vector<UUID> { subtitle.id });
    // The shared target cells change while the user reads the summary.
    f.put(*target, "edited", 0, note, std::nullopt);
    // Row 0 now differs from the source and row 1 is empty. The plan still treats note as shared,
    // so applying it keeps "edited" in row 0 and fills row 1 with "note 1".
    f.put(*target, "", 1, note, std::nullopt);

    f.doc->applyMerge(*plan);
    EXPECT_EQ(modeNames(*f.doc), (std::vector<std::string> { f.doc->modes->baseMode().name, "DE", "French" }));
    const UUID fr = f.mode(2);
    EXPECT_EQ(f.doc->collections.peek(), (MockupDocument::CollectionList { target }));
    EXPECT_EQ(f.doc->selectedCollectionID.peek(), target->id);
    // Nothing was linked, so the active mode stays.
    EXPECT_TRUE(f.doc->modes->isBaseModeActive());

    // Three source rows meet two target rows: the first two pair by position and one row is
    // appended, while row 0 keeps its id.
    ASSERT_EQ(target->rows.peek().size(), 3u);
    EXPECT_EQ(f.row(*target, 0), firstTargetRow);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(f.text(*target, r, title, fr), "titre " + std::to_string(r));
    // The source's base value "titre 0" went to French, so the target's own base value is not
    // overwritten. The DE cell, empty in the target, takes the source's DE value.
    EXPECT_EQ(f.text(*target, 0, title, en), "title 0");
    EXPECT_EQ(f.text(*target, 0, title, de), "Titel 0");
    // A shared field whose values differ becomes localized, keeping its value in the base mode.
    EXPECT_TRUE(target->field(subtitle.id)->isLocalized);
    EXPECT_EQ(f.text(*target, 0, subtitle, en), "old");
    EXPECT_EQ(f.text(*target, 0, subtitle, fr), "neu");
    // A shared target cell takes a value only while it is empty.
    EXPECT_FALSE(target->field(note.id)->isLocalized);
    EXPECT_EQ(f.text(*target, 0, note, std::nullopt), "edited");
    EXPECT_EQ(f.text(*target, 1, note, std::nullopt), "note 1");
    // A shared source value reaches every mode but the base mode.
    EXPECT_EQ(f.text(*target, 0, perMode, fr), "everywhere");
    EXPECT_EQ(f.text(*target, 0, perMode, de), "everywhere");
    EXPECT_EQ(f.text(*target, 0, perMode, en), "");
}

TEST(CollectionMergeApply, ReusesAModeOfTheSameNameIgnoringCase)
{
    MergeFixture f;
    const DataField title = textField("title");
    auto target = f.add("Texts", { title }, 1);
    // The name "de" matches the mode DE when case is ignored, so the merge writes into that mode
    // and the count stays at 2.
    auto source = f.add("de", { title }, 1);
    f.put(*source, "Hallo", 0, title, f.mode(0));
    f.doc->applyMerge(*f.doc->planMerge(*source, *target));
    EXPECT_EQ(modeNames(*f.doc).size(), 2u);
    EXPECT_EQ(f.text(*target, 0, title, f.mode(1)), "Hallo");

    // Named like the base mode: the values land in the base mode.
    auto base = f.add(f.doc->modes->baseMode().name, { title }, 1);
    // Here the values stay in the mode they came from, and the target's base cell is still empty
    // because the first merge only filled DE.
    f.put(*base, "Hello", 0, title, f.mode(0));
    f.doc->applyMerge(*f.doc->planMerge(*base, *target));
    EXPECT_EQ(modeNames(*f.doc).size(), 2u);
    EXPECT_EQ(f.text(*target, 0, title, f.mode(0)), "Hello");
}

TEST(CollectionMergeApply, RepointsLinksAndShowsTheMergeModeWhenTheTargetWasUnused)
{
    MergeFixture f;
    const DataField title = textField("title");
    const DataField shot { UUID(), "shot", DataFieldType::image, false };
    auto target = f.add("Texts", { title }, 2);
    auto source = f.add("German", { title, shot }, 2);
    const UUID goneRow = UUID();
    const UUID sourceRow1 = f.row(*source, 1);
    auto fixedRow = f.addText(0, DataLink { source->id, title.id, sourceRow1 });
    auto lostRow = f.addText(0, DataLink { source->id, title.id, goneRow });
    // The image field shot has no partner in the target, so links to it cannot be moved and are
    // removed instead.
    auto unmerged = f.addText(0, DataLink { source->id, shot.id, std::nullopt });
    unmerged->content.mutate([](TextContent& content) { content.text = "Shown"; });
    auto wallpaper = f.addDevice(0, DataLink { source->id, shot.id, std::nullopt }, ScreenSource::linked);
    auto screenshot = f.addDevice(0, DataLink { source->id, shot.id, std::nullopt }, ScreenSource::linked);
    // The two devices differ only in this image: once its link is gone, this one falls back to its
    // own screenshot and the other to the wallpaper.
    screenshot->screenImage.set(ImageAsset { UUID(), nullptr, "shot.png", nullptr, "png" });
    f.scene(0).rowLink.set(SceneRowLink { source->id, sourceRow1 });
    f.scene(1).rowLink.set(SceneRowLink { source->id, goneRow });
    // A layer hidden behind its customized copy in the shown mode is not visited.
    auto hidden = f.addText(1, DataLink { source->id, title.id, std::nullopt });
    // The copy keeps the layer's id, so findLayer returns it only once mode 1 is the shown mode.
    // Its link is then cleared, which leaves the source link on the hidden original alone.
    f.scene(1).setFork(SceneLayer(hidden->copy(hidden->id)), f.mode(1));
    f.scene(1).shownModeID.set(f.mode(1));
    f.scene(1).findLayer(hidden->id)->textLayer()->link.set(std::nullopt);

    f.doc->applyMerge(*f.doc->planMerge(*source, *target));
    const UUID targetRow1 = f.row(*target, 1);
    EXPECT_EQ(fixedRow->link.get(), (DataLink { target->id, title.id, targetRow1 }));
    EXPECT_EQ(lostRow->link.get(), (DataLink { target->id, title.id, std::nullopt }));
    EXPECT_EQ(unmerged->link.get(), std::nullopt);
    EXPECT_EQ(unmerged->content.get().text, "Shown");
    EXPECT_EQ(wallpaper->screenLink.get(), std::nullopt);
    EXPECT_EQ(wallpaper->screenSource.get(), ScreenSource::wallpaper);
    EXPECT_EQ(screenshot->screenSource.get(), ScreenSource::screenshot);
    EXPECT_EQ(f.scene(0).rowLink.get(), (SceneRowLink { target->id, targetRow1 }));
    // A scene row link needs a row, so unlike a layer link it cannot be left open and is cleared.
    EXPECT_EQ(f.scene(1).rowLink.get(), std::nullopt);
    EXPECT_EQ(hidden->link.get()->collectionID, source->id);
    // Nothing used the target before, and layers followed: the new mode is shown.
    EXPECT_EQ(f.doc->modes->activeMode().name, "German");
    EXPECT_EQ(f.scene(0).shownModeID.get(), f.doc->modes->activeModeID.get());
}

TEST(CollectionMergeApply, KeepsTheActiveModeWhenTheTargetIsAlreadyInUse)
{
    MergeFixture f;
    const DataField title = textField("title");
    auto target = f.add("Texts", { title }, 1);
    auto source = f.add("German", { title }, 1);
    // This one link counts as prior use of the target. The source is linked too, so a layer does
    // follow the merge, yet the base mode stays active.
    f.addText(0, DataLink { target->id, title.id, std::nullopt });
    f.addText(1, DataLink { source->id, title.id, std::nullopt });
    f.doc->applyMerge(*f.doc->planMerge(*source, *target));
    EXPECT_TRUE(f.doc->modes->isBaseModeActive());
}
