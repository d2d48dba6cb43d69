#include "DocumentFixture.h"
#include "model/TypedTextGate.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

// Typing through a link that writes its cell needs no customized copy; typing into an unlinked
// layer, or through a link that cannot write (its row, column or collection gone), changes the
// layer and passes the fork gate.
TEST(TypedTextGate, OnlyALinkThatWritesItsCellSkipsTheForkGate)
{
    TemporaryDirectory folder;
    UserDefaults::useFileForStandard(folder.path() / "defaults.ini");
    auto document = makeDocument(1, 2);
    MockupScene& scene = *document->scenes.peek()[0];
    const UUID linked = scene.baseLayers.peek()[0].id();
    const UUID unlinked = scene.baseLayers.peek()[1].id();
    const auto collection = document->addCollection("Texts", { DataField { UUID(), "title", DataFieldType::text, true } });
    const UUID field = collection->fields.peek()[0].id;
    const UUID row = collection->rows.peek()[0].id;
    document->setTextLayerLink(DataLink { collection->id, field, row }, linked, scene);
    const UUID other = document->addMode("DE", std::nullopt, UUID()).id;
    EXPECT_TRUE(requestTypedTextEdit(*document, linked, scene));
    document->modes->selectMode(other);
    document->applyActiveMode();

    EXPECT_TRUE(requestTypedTextEdit(*document, linked, scene));
    EXPECT_FALSE(document->pendingFork.peek());
    EXPECT_FALSE(scene.hasFork(linked, other));

    collection->removeRows({ row });
    EXPECT_FALSE(requestTypedTextEdit(*document, linked, scene));
    ASSERT_TRUE(document->pendingFork.peek());
    EXPECT_EQ(document->pendingFork.peek()->layerIDs, std::vector<UUID> { linked });
    document->pendingFork.set(std::nullopt);

    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true);
    EXPECT_TRUE(requestTypedTextEdit(*document, unlinked, scene));
    EXPECT_TRUE(scene.hasFork(unlinked, other));
}
