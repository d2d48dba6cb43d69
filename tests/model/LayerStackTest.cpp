#include "model/MockupScene.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using tolvo::test::ChangeCounter;

namespace {

SceneLayer text(const char* name)
{
    auto layer = std::make_shared<TextLayer>(UUID(), TextContent::defaultValue(), glm::vec2());
    layer->customName.set(std::string(name));
    return SceneLayer(layer);
}

// A scene with base layers named by the letters given, bottom first.
struct Stack {
    explicit Stack(const std::string& letters)
    {
        MockupScene::LayerList list;
        for (char c : letters)
            list.push_back(text(std::string(1, c).c_str()));
        scene.setLayers(list);
    }
    MockupScene scene { UUID(), "S", SceneBackground::defaultValue(), LightSetup::softbox, {}, Point {}, SceneSize { 100, 100 } };

    UUID id(char letter) const
    {
        for (const SceneLayer& layer : scene.baseLayers.peek()) {
            if (*layer.model().customName.peek() == std::string(1, letter))
                return layer.id();
        }
        throw std::logic_error("no such layer");
    }
    std::unordered_set<UUID> ids(const std::string& letters) const
    {
        std::unordered_set<UUID> result;
        for (char c : letters)
            result.insert(id(c));
        return result;
    }
    static std::string names(const MockupScene::LayerList& list)
    {
        std::string result;
        for (const SceneLayer& layer : list)
            result += *layer.model().customName.peek();
        return result;
    }
};

} // namespace

TEST(LayerStack, ResolutionPutsCustomizedCopiesInPlace)
{
    Stack s("ABC");
    const UUID m;
    EXPECT_EQ(s.scene.layersForMode(m), s.scene.baseLayers.peek());
    s.scene.forks.set({ { m, {} } }); // an empty entry reads like none
    EXPECT_EQ(s.scene.layersForMode(m), s.scene.baseLayers.peek());

    const SceneLayer b = *s.scene.findBaseLayer(s.id('B'));
    const SceneLayer fork = *s.scene.forkLayer(s.id('B'), m);
    EXPECT_FALSE(fork == b);
    EXPECT_EQ(*s.scene.forkLayer(s.id('B'), m), fork); // the same instance again
    EXPECT_FALSE(s.scene.forkLayer(UUID(), m));

    s.scene.shownModeID.set(m);
    const auto resolved = s.scene.layers();
    EXPECT_EQ(resolved[1], fork);
    EXPECT_EQ(*s.scene.findLayer(s.id('B')), fork);
    EXPECT_EQ(*s.scene.findBaseLayer(s.id('B')), b);
    EXPECT_EQ(s.scene.indexOfLayer(s.id('C')), 2u);
    EXPECT_EQ(s.scene.layerVariants(s.id('B')), (MockupScene::LayerList { b, fork }));
    EXPECT_EQ(s.scene.allLayers().size(), 4u);

    // Writing the resolved list back keeps base instances and the fork, and still notifies.
    ChangeCounter baseChanges([&] { s.scene.baseLayers.get(); });
    s.scene.setLayers(resolved);
    EXPECT_EQ(baseChanges.count(), 1);
    EXPECT_EQ(s.scene.baseLayers.peek()[1], b);
    EXPECT_EQ(s.scene.forks.peek().at(m).at(s.id('B')), fork);

    // Leaving out B drops it and its fork, and with it M's entry.
    s.scene.setLayers({ resolved[0], resolved[2] });
    EXPECT_EQ(Stack::names(s.scene.baseLayers.peek()), "AC");
    EXPECT_FALSE(s.scene.forks.peek().contains(m));
}

TEST(LayerStack, InsertingAboveALayerOrOnTop)
{
    Stack s("AB");
    s.scene.insertLayer(text("X"), UUID());
    s.scene.insertLayer(text("Y"));
    s.scene.insertLayer(text("Z"), s.id('Y'));
    s.scene.insertLayer(text("W"), s.id('A'));
    EXPECT_EQ(Stack::names(s.scene.baseLayers.peek()), "AWBXYZ");
}

TEST(LayerStack, ForksAreSetAndRemovedOnlyForBaseLayers)
{
    Stack s("AB");
    const UUID m;
    s.scene.setFork(text("stranger"), m);
    EXPECT_TRUE(s.scene.forks.peek().empty());

    const SceneLayer own = s.scene.findBaseLayer(s.id('A'))->copy(s.id('A'));
    s.scene.setFork(own, m);
    EXPECT_EQ(s.scene.forks.peek().at(m).at(s.id('A')), own);
    EXPECT_EQ(s.scene.forkModeIDs(s.id('A')), std::unordered_set<UUID> { m });

    ChangeCounter forkChanges([&] { s.scene.forks.get(); });
    s.scene.removeFork(s.id('B'), m);
    EXPECT_EQ(forkChanges.count(), 0);
    s.scene.removeFork(s.id('A'), m);
    EXPECT_EQ(forkChanges.count(), 2); // the fork, then the emptied entry
    EXPECT_TRUE(s.scene.forkModeIDs(s.id('A')).empty());
    EXPECT_FALSE(s.scene.hasFork(s.id('A'), m));
    EXPECT_FALSE(s.scene.hasFork(s.id('A'), std::nullopt));
}

TEST(LayerStack, PromotingForksKeepsWhatEveryModeShowed)
{
    Stack s("AB");
    const UUID newBase, oldBase, third;
    const SceneLayer a = *s.scene.findBaseLayer(s.id('A'));
    const SceneLayer b = *s.scene.findBaseLayer(s.id('B'));
    const SceneLayer bPrime = *s.scene.forkLayer(s.id('B'), newBase);
    const SceneLayer aThird = *s.scene.forkLayer(s.id('A'), third);
    s.scene.promoteForks(newBase, oldBase);
    EXPECT_EQ(s.scene.baseLayers.peek(), (MockupScene::LayerList { a, bPrime }));
    EXPECT_EQ(s.scene.forks.peek().at(oldBase).at(s.id('B')), b);
    EXPECT_FALSE(s.scene.forks.peek().contains(newBase));
    EXPECT_EQ(s.scene.layersForMode(third), (MockupScene::LayerList { aThird, bPrime }));

    // Without forks for the new base, the stack stays but observers are still told.
    ChangeCounter baseChanges([&] { s.scene.baseLayers.get(); });
    ChangeCounter forkChanges([&] { s.scene.forks.get(); });
    s.scene.promoteForks(UUID(), newBase);
    EXPECT_EQ(baseChanges.count(), 0);
    EXPECT_EQ(forkChanges.count(), 1);
}

TEST(LayerStack, Restacking)
{
    struct Case {
        std::string stack;
        std::string selected;
        LayerMove move;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "AXBYC", "XY", LayerMove::forward, "ABXCY" },
        { "AXYB", "XY", LayerMove::forward, "ABXY" },
        { "AXBY", "XY", LayerMove::backward, "XAYB" },
        { "XAYB", "XY", LayerMove::toFront, "ABXY" },
        { "AXBY", "XY", LayerMove::toBack, "XYAB" },
        { "ABX", "X", LayerMove::forward, "ABX" },
        { "XAB", "X", LayerMove::backward, "XAB" },
        { "XY", "XY", LayerMove::toFront, "XY" },
        { "X", "X", LayerMove::toBack, "X" },
    };
    for (const Case& c : cases) {
        Stack s(c.stack);
        auto ids = s.ids(c.selected);
        ids.insert(UUID()); // ids that name nothing are ignored
        EXPECT_EQ(Stack::names(s.scene.reorderedLayers(ids, c.move)), c.expected) << c.stack << " " << c.selected;
        EXPECT_EQ(s.scene.canMoveLayers(ids, c.move), c.expected != c.stack);
        ChangeCounter changes([&] { s.scene.baseLayers.get(); });
        s.scene.moveLayers(ids, c.move);
        EXPECT_EQ(Stack::names(s.scene.baseLayers.peek()), c.expected);
        EXPECT_EQ(changes.count(), c.expected != c.stack ? 1 : 0);
    }
}

TEST(LayerStack, RestackingInAModeMovesBaseLayersAndKeepsForks)
{
    Stack s("ABC");
    const UUID m;
    const SceneLayer fork = *s.scene.forkLayer(s.id('A'), m);
    s.scene.shownModeID.set(m);
    s.scene.moveLayers({ s.id('A') }, LayerMove::toFront);
    EXPECT_EQ(Stack::names(s.scene.baseLayers.peek()), "BCA");
    EXPECT_EQ(s.scene.layers().back(), fork);
    EXPECT_EQ(s.scene.forks.peek().at(m).size(), 1u);
}
