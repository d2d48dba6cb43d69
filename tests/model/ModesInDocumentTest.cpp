/*
 * Checks how modes act across a whole document: on its scenes, its layers and its collection. A
 * layer has one base version and may have a fork for other modes, and a collection holds values by
 * mode, so adding, removing or reordering modes has to keep both in step. An edit outside the base
 * mode first passes a gate, which lets it through, forks the layers at once, or leaves a request
 * pending until it is confirmed. Later tests cover renaming, linked text and the count of texts
 * that overflow.
 */
#include "DocumentFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "support/ChangeCounter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// A document of two scenes with three text layers each and the modes A (base), B and C, with a
// collection whose one row holds a localized title and a shared note.
class ModesInDocument : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own preferences file, so tests running side by side never see
        // each other's answer to the fork question.
        UserDefaults::useFileForStandard(m_defaultsDir.path() / "defaults.ini");
        build();
    }

    // Replaces the document and every id kept here, so a test can start afresh inside a loop.
    // References from scene(), base() or fork() and ids copied earlier belong to the old document
    // and must not be used afterwards. The first mode, a, is the base mode, and adding b and c
    // leaves it active.
    void build()
    {
        doc = makeDocument(2, 3);
        a = doc->modes->baseMode().id;
        b = doc->addMode("B", std::nullopt, UUID()).id;
        c = doc->addMode("C", std::nullopt, UUID()).id;
        collection = doc->addCollection("Texts", { DataField { UUID(), "title", DataFieldType::text, true },
                                                     DataField { UUID(), "note", DataFieldType::text, false },
                                                     DataField { UUID(), "shot", DataFieldType::image, false } });
        title = collection->fields.peek()[0].id;
        note = collection->fields.peek()[1].id;
        shot = collection->fields.peek()[2].id;
        row = collection->rows.peek()[0].id;
    }

    MockupScene& scene(std::size_t index) const { return *doc->scenes.peek()[index]; }
    UUID layerID(std::size_t sceneIndex, std::size_t layerIndex) const { return scene(sceneIndex).baseLayers.peek()[layerIndex].id(); }
    TextLayer& base(std::size_t sceneIndex, std::size_t layerIndex) const { return *scene(sceneIndex).baseLayers.peek()[layerIndex].textLayer(); }
    // A fork is filed under the id of its base layer. Both at() calls throw when the mode or the
    // layer has no fork, so a missing fork ends the test with an exception.
    TextLayer& fork(std::size_t sceneIndex, std::size_t layerIndex, const UUID& modeID) const
    {
        return *scene(sceneIndex).forks.peek().at(modeID).at(layerID(sceneIndex, layerIndex)).textLayer();
    }
    // Selecting changes the mode list, and applying then brings the document's scenes in line with
    // it. Tests that look at what a scene shows need both steps, in this order.
    void activate(const UUID& modeID)
    {
        doc->modes->selectMode(modeID);
        doc->applyActiveMode();
    }
    void setSkipsConfirmation(bool skips) { UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, skips); }
    void setTitle(const std::string& text, const UUID& modeID) { collection->setValue(DataValue::text(text), row, title, modeID); }

    std::unique_ptr<MockupDocument> doc;
    UUID a, b, c;
    std::shared_ptr<DataCollection> collection;
    UUID title, note, shot, row;

private:
    TemporaryDirectory m_defaultsDir;
};

} // namespace

// In the base mode the edit goes to the base layers, so there is nothing to fork and the setting
// for the question does not matter.
TEST_F(ModesInDocument, TheGatePassesInTheBaseModeAndForCustomizedLayers)
{
    for (bool skips : { false, true }) {
        setSkipsConfirmation(skips);
        EXPECT_TRUE(doc->requestLayerEdit({ layerID(0, 0), layerID(0, 1) }, scene(0)));
    }
    EXPECT_FALSE(doc->pendingFork.peek());
    EXPECT_TRUE(scene(0).forks.peek().empty());

    activate(b);
    scene(0).forkLayer(layerID(0, 0), b);
    // With the question switched on, the gate can pass here only because the layer already has a
    // fork in b.
    setSkipsConfirmation(false);
    EXPECT_TRUE(doc->requestLayerEdit({ layerID(0, 0) }, scene(0)));
    EXPECT_FALSE(doc->pendingFork.peek());
}

TEST_F(ModesInDocument, TheGateAsksOnceAndKeepsTheFirstRequest)
{
    activate(b);
    scene(0).forkLayer(layerID(0, 0), b);
    const std::vector<UUID> ids { layerID(0, 2), layerID(0, 0), layerID(0, 1), layerID(0, 2) };
    EXPECT_FALSE(doc->requestLayerEdit(ids, scene(0)));
    const std::optional<ForkRequest> request = doc->pendingFork.peek();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->sceneID, scene(0).id);
    EXPECT_EQ(request->modeID, b);
    // The layer that is already forked is left out. The others keep the order they were given in,
    // and a repeated id stays repeated: 2, 0, 1, 2 becomes 2, 1, 2.
    EXPECT_EQ(request->layerIDs, (std::vector<UUID> { layerID(0, 2), layerID(0, 1), layerID(0, 2) }));
    EXPECT_EQ(scene(0).forks.peek().at(b).size(), 1u); // nothing customized while waiting

    // While a request waits, a second one is refused and does not replace it, so confirming later
    // forks what the user was first asked about.
    EXPECT_FALSE(doc->requestLayerEdit({ layerID(1, 0) }, scene(1)));
    EXPECT_EQ(doc->pendingFork.peek(), request);

    doc->confirmPendingFork();
    EXPECT_FALSE(doc->pendingFork.peek());
    EXPECT_EQ(scene(0).forkModeIDs(layerID(0, 1)), std::unordered_set<UUID> { b });
    // This id was in the request twice, and confirming still leaves it with the one fork.
    EXPECT_EQ(scene(0).forkModeIDs(layerID(0, 2)), std::unordered_set<UUID> { b });
    EXPECT_TRUE(scene(1).forks.peek().empty());
}

TEST_F(ModesInDocument, WithoutTheQuestionTheGateCustomizesAtOnce)
{
    setSkipsConfirmation(true);
    activate(c);
    EXPECT_TRUE(doc->requestLayerEdit({ layerID(1, 1), layerID(1, 2) }, scene(1)));
    EXPECT_FALSE(doc->pendingFork.peek());
    const auto& copies = scene(1).forks.peek().at(c);
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t i : { 1u, 2u }) {
        EXPECT_NE(&fork(1, i, c), &base(1, i));
        EXPECT_EQ(fork(1, i, c).content.peek(), base(1, i).content.peek());
    }
    // findLayer() returns the version that the scene shows, which is now the fork, so an edit
    // after the gate lands in c and not in the base.
    EXPECT_EQ(scene(1).findLayer(layerID(1, 1))->textLayer(), &fork(1, 1, c));
}

TEST_F(ModesInDocument, ARequestThatNoLongerAppliesIsDropped)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    // The lambdas capture this and read a and c when they run. That matters because build() gives
    // the modes new ids for each case.
    const Case cases[] = {
        { "another mode", [this] { activate(c); } },
        { "the base mode", [this] { activate(a); } },
        { "scene deleted", [this] { doc->deleteScenes({ doc->scenes.peek()[0] }); } },
    };
    for (const Case& test : cases) {
        build();
        activate(b);
        EXPECT_FALSE(doc->requestLayerEdit({ layerID(0, 0) }, scene(0)));
        // Holds on to the scene, so its forks can still be checked after the case that deletes it
        // from the document.
        const auto gone = doc->scenes.peek()[0];
        test.meanwhile();
        // A request remembers its scene and mode. When the active mode is another one by now, or
        // the scene is gone, confirming clears the request without forking.
        doc->confirmPendingFork();
        EXPECT_FALSE(doc->pendingFork.peek()) << test.name;
        EXPECT_TRUE(gone->forks.peek().empty()) << test.name;
    }
    doc->confirmPendingFork(); // nothing pending: nothing happens
}

TEST_F(ModesInDocument, SteppingWrapsAroundAndUpdatesTheScenes)
{
    struct Case {
        UUID from;
        std::int64_t offset;
        UUID to;
    };
    // The index wraps in both directions. From b, at index 1, a step of -7 gives -6, which is 0
    // modulo 3 and so a. From a, a step of -1 has to give the last mode, which a plain % on a
    // negative number would not.
    for (const Case& step : { Case { a, -1, c }, Case { c, 1, a }, Case { a, 1, b }, Case { b, -7, a }, Case { b, 5, a } }) {
        activate(step.from);
        doc->stepMode(step.offset);
        EXPECT_EQ(doc->modes->activeModeID.peek(), step.to);
        // A scene stores no mode id for the base mode, so an empty value means that the base
        // layers are shown.
        const std::optional<UUID> shown = step.to == a ? std::nullopt : std::optional<UUID>(step.to);
        EXPECT_EQ(scene(0).shownModeID.peek(), shown);
        EXPECT_EQ(scene(1).shownModeID.peek(), shown);
    }

    MockupDocument single(MockupDocument::SceneList {});
    const UUID only = single.modes->activeModeID.peek();
    single.stepMode(1);
    EXPECT_EQ(single.modes->activeModeID.peek(), only);
}

TEST_F(ModesInDocument, AddingCopiesValuesOnlyFromAModeThatExists)
{
    setTitle("Bonjour", b);
    const DataMode copy = doc->addMode("B", b, UUID());
    // The name B is taken, so a number is added. The new mode goes to the end of the list and does
    // not become active.
    EXPECT_EQ(copy.name, "B 2");
    EXPECT_EQ(doc->modes->modes.peek().back(), copy);
    EXPECT_EQ(doc->modes->activeModeID.peek(), a);
    EXPECT_EQ(collection->value(row, title, copy.id), DataValue::text("Bonjour"));

    // The source id names no mode, so the mode is still added, but without values.
    const DataMode plain = doc->addMode("D", UUID(), UUID());
    EXPECT_EQ(doc->modes->modes.peek().size(), 5u);
    EXPECT_TRUE(collection->value(row, title, plain.id).isEmpty());
}

TEST_F(ModesInDocument, ModeContentIsValuesOrCustomizedLayers)
{
    EXPECT_FALSE(doc->modeHasContent(b));
    setTitle("Hallo", b);
    EXPECT_TRUE(doc->modeHasContent(b));
    scene(1).forkLayer(layerID(1, 0), c);
    EXPECT_TRUE(doc->modeHasContent(doc->modes->modes.peek()[2]));
    // Leaves an entry for c with no layers in it. Only actual forks count as content, not the
    // presence of the mode in the map.
    scene(1).forks.mutate([&](MockupScene::ForkMap& forks) { forks[c].clear(); });
    EXPECT_FALSE(doc->modeHasContent(c));
}

TEST_F(ModesInDocument, RemovingTheBaseModeRebasesOntoTheNextMode)
{
    for (const UUID& active : { a, b, c }) {
        build();
        setTitle("Hello", a);
        setTitle("Hallo", b);
        collection->setValue(DataValue::text("shared"), row, note, a);
        scene(0).forkLayer(layerID(0, 1), b);
        // The reference stays good through the rebase, since the layer object itself moves into
        // the base list and is not copied. The address check below relies on this.
        TextLayer& customized = fork(0, 1, b);
        scene(0).forkLayer(layerID(0, 2), a); // a stale entry for the base mode goes too
        activate(active);

        doc->removeMode(a);
        EXPECT_EQ(doc->modes->baseMode().id, b);
        EXPECT_EQ(doc->modes->modes.peek().size(), 2u);
        EXPECT_EQ(&base(0, 1), &customized);
        EXPECT_FALSE(scene(0).forks.peek().contains(a));
        // The fork for b is the base layer now, so keeping it in the map as well would leave two
        // owners for one version.
        EXPECT_FALSE(scene(0).forks.peek().contains(b));
        EXPECT_EQ(collection->value(row, title, b), DataValue::text("Hallo"));
        // The field is not localized, so its value belongs to all modes and must survive the mode
        // it was written in.
        EXPECT_EQ(collection->value(row, note, b), DataValue::text("shared"));
        EXPECT_FALSE(collection->hasValuesInMode(a));
        const std::optional<UUID> shown = active == c ? std::optional<UUID>(c) : std::nullopt;
        EXPECT_EQ(scene(0).shownModeID.peek(), shown);
        EXPECT_EQ(scene(1).shownModeID.peek(), shown);
    }
}

TEST_F(ModesInDocument, RemovingAnotherModeDropsItsValuesAndForks)
{
    setTitle("Ciao", c);
    scene(1).forkLayer(layerID(1, 0), c);
    scene(0).forkLayer(layerID(0, 0), b);
    activate(c);
    // The first scene has a fork for b but none for c, so removing c must not write to its map or
    // wake its observers.
    ChangeCounter untouched([&] { scene(0).forks.get(); });

    doc->removeMode(UUID()); // names no mode
    EXPECT_EQ(doc->modes->modes.peek().size(), 3u);
    doc->removeMode(doc->modes->modes.peek()[2]);
    EXPECT_EQ(doc->modes->modes.peek().size(), 2u);
    // The removed mode was the active one, so the document goes back to the base mode and the
    // scenes follow.
    EXPECT_EQ(doc->modes->activeModeID.peek(), a);
    EXPECT_FALSE(scene(0).shownModeID.peek());
    EXPECT_TRUE(scene(1).forks.peek().empty());
    EXPECT_FALSE(collection->hasValuesInMode(c));
    EXPECT_EQ(untouched.count(), 0);

    doc->removeMode(b);
    doc->removeMode(a); // the only mode stays
    EXPECT_EQ(doc->modes->modes.peek().size(), 1u);
}

TEST_F(ModesInDocument, MovingAModeToTheFrontMakesItTheBase)
{
    setTitle("Hello", a);
    scene(0).forkLayer(layerID(0, 0), c);
    TextLayer& customized = fork(0, 0, c);
    TextLayer& original = base(0, 0);
    activate(c);

    // The order becomes a, c, b. The base mode is the one in front, and that has not changed, so
    // layers and values stay where they are.
    doc->moveMode(b, 2); // between other positions: no rebase
    EXPECT_EQ(doc->modes->modes.peek()[2].id, b);
    EXPECT_EQ(&base(0, 0), &original);
    EXPECT_EQ(scene(0).shownModeID.peek(), c);

    doc->moveMode(c, 0);
    EXPECT_EQ(doc->modes->baseMode().id, c);
    // The two versions trade places: the fork for c becomes the base layer, and the old base layer
    // becomes the fork for a, so each mode goes on showing what it showed before.
    EXPECT_EQ(&base(0, 0), &customized);
    EXPECT_EQ(&fork(0, 0, a), &original);
    // c had no title of its own and showed the one from a by fallback. As the base mode it has
    // nothing to fall back to, so the text is copied into it.
    EXPECT_EQ(collection->value(row, title, c), DataValue::text("Hello"));
    EXPECT_FALSE(scene(0).shownModeID.peek());
}

TEST_F(ModesInDocument, RenamingAndLinkingReachEveryVersion)
{
    scene(0).forkLayer(layerID(0, 0), b);
    scene(0).forkLayer(layerID(0, 0), c);
    // Gives the fork for c a text that differs from the base, so that the name derived from the
    // text differs between versions too.
    fork(0, 0, c).content.mutate([](TextContent& content) { content.text = "Anders"; });

    struct Case {
        std::string name;
        std::optional<std::string> base, inC;
    };
    // Names are trimmed, and an empty one clears the custom name. A name equal to a version's own
    // text is not stored for that version: "S0 layer 0" is dropped for the base and b but kept for
    // c, whose text is "Anders", and the name "Anders" works the other way round.
    for (const Case& rename : { Case { "  Title \n", "Title", "Title" }, Case { " \n ", std::nullopt, std::nullopt },
                                Case { "S0 layer 0", std::nullopt, "S0 layer 0" }, Case { "Anders", "Anders", std::nullopt } }) {
        doc->renameLayer(layerID(0, 0), scene(0), rename.name);
        EXPECT_EQ(base(0, 0).customName.peek(), rename.base) << rename.name;
        EXPECT_EQ(fork(0, 0, b).customName.peek(), rename.base) << rename.name;
        EXPECT_EQ(fork(0, 0, c).customName.peek(), rename.inC) << rename.name;
    }

    const DataLink link { collection->id, title, std::nullopt };
    doc->setTextLayerLink(link, layerID(0, 0), scene(0));
    for (const TextLayer* version : { &base(0, 0), &fork(0, 0, b), &fork(0, 0, c) })
        EXPECT_EQ(version->link.peek(), link);
    EXPECT_FALSE(base(0, 1).link.peek());
    doc->setTextLayerLink(std::nullopt, layerID(0, 0), scene(0));
    for (const TextLayer* version : { &base(0, 0), &fork(0, 0, b), &fork(0, 0, c) })
        EXPECT_FALSE(version->link.peek());
}

TEST_F(ModesInDocument, LinkedTextFallsBackToTheBaseModeAndSkipsImages)
{
    scene(0).rowLink.set(SceneRowLink { collection->id, row });
    const DataLink followsRow { collection->id, title, std::nullopt };
    // No mode has a value yet, so the result is empty and not an empty string. This lets the
    // caller keep the layer's own text.
    EXPECT_FALSE(doc->linkedText(followsRow, scene(0), b)); // empty everywhere
    setTitle("Hello", a);
    EXPECT_EQ(doc->linkedText(followsRow, scene(0), b), "Hello");
    setTitle("Hallo", b);
    EXPECT_EQ(doc->linkedText(followsRow, scene(0), b), "Hallo");
    EXPECT_EQ(doc->linkedText(followsRow, scene(0), a), "Hello");

    EXPECT_FALSE(doc->linkedText(followsRow, scene(1), b)); // follows no row
    // A fixed row needs nothing from the scene, so it resolves even here, where the scene has no
    // row link.
    EXPECT_EQ(doc->linkedText(DataLink { collection->id, title, row }, scene(1), b), "Hallo");
    EXPECT_FALSE(doc->linkedText(DataLink { collection->id, title, UUID() }, scene(1), b));
    EXPECT_FALSE(doc->linkedText(DataLink { UUID(), title, row }, scene(1), b));
    EXPECT_FALSE(doc->linkedText(DataLink { collection->id, UUID(), row }, scene(1), b));
    collection->setValue(DataValue::text("not an image"), row, shot, a);
    // Here the type of the field decides. Text stored in an image column gives no linked text,
    // although linkStatus() does not look at the type.
    EXPECT_FALSE(doc->linkedText(DataLink { collection->id, shot, row }, scene(1), b));
}

TEST_F(ModesInDocument, HealthCountsWhatOverflowsInEachMode)
{
    // One line per text fits; a second line overflows.
    for (std::size_t s : { 0u, 1u }) {
        // With one line allowed, a line break in the text is enough to make it overflow.
        for (std::size_t l : { 0u, 1u, 2u })
            base(s, l).content.mutate([](TextContent& content) { content.maxLines = 1; });
    }
    EXPECT_EQ(doc->modeHealth(a), (ModeHealth { 0, 0 }));
    EXPECT_FALSE(doc->hasOverflowingText());

    // Linked: overflows only in B, whose translation has two lines.
    setTitle("Hello", a);
    setTitle("Guten\nTag", b);
    doc->setTextLayerLink(DataLink { collection->id, title, row }, layerID(0, 0), scene(0));
    EXPECT_EQ(doc->modeHealth(a), (ModeHealth { 0, 0 }));
    EXPECT_EQ(doc->modeHealth(b), (ModeHealth { 1, 0 }));
    // c has no title of its own. It falls back to "Hello", which fits, so the first number stays
    // 0, and the second counts the linked cell that has no value in this mode.
    EXPECT_EQ(doc->modeHealth(c), (ModeHealth { 0, 1 }));
    // The active mode is still a, where nothing overflows, so this has to look at the other modes
    // too.
    EXPECT_TRUE(doc->hasOverflowingText());

    // Unlinked and uncustomized: only the base mode counts it.
    base(0, 1).content.mutate([](TextContent& content) { content.text = "One\nTwo"; });
    EXPECT_EQ(doc->overflowingTextCount(a, false), 1);
    // c shows this same text, but without a fork it is the base mode's text. Counting it in each
    // mode would report one problem several times.
    EXPECT_EQ(doc->overflowingTextCount(c, false), 0);
    // Customized: the copy's own text counts in its mode.
    scene(1).forkLayer(layerID(1, 2), c);
    // The fork took over maxLines = 1 from its base layer, so two lines overflow in c while the
    // base version still fits.
    fork(1, 2, c).content.mutate([](TextContent& content) { content.text = "Eins\nZwei"; });
    EXPECT_EQ(doc->overflowingTextCount(c, false), 1);
    EXPECT_EQ(doc->overflowingTextCount(a, false), 1);
    EXPECT_EQ(doc->overflowingTextCount(b, true), 1);

    // Hidden scenes and hidden layers never count.
    scene(1).isVisible.set(false);
    base(0, 1).isVisible.set(false);
    scene(0).forkLayer(layerID(0, 0), b);
    // Visibility is read from the version a mode shows. Hiding the fork takes the translation out
    // of the count for b, although the base layer is still visible.
    fork(0, 0, b).isVisible.set(false);
    EXPECT_EQ(doc->overflowingTextCount(a, false), 0);
    EXPECT_EQ(doc->overflowingTextCount(b, false), 0);
    EXPECT_EQ(doc->overflowingTextCount(c, false), 0);
    EXPECT_FALSE(doc->hasOverflowingText());
}
