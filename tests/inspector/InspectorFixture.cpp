/*
 * Builds the project the inspector tests share and shows a widget in a real window. The project is
 * filled first, then its undo history is attached and settled, so a test begins with no posted
 * work from the setup waiting. A test environment registered during static initialization sets the
 * look before the first test runs.
 */
#include "InspectorFixture.h"

#include "model/DeviceLayer.h"
#include "model/TextLayer.h"
#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tolvo::test {

InspectorProject::InspectorProject()
{
    MockupDocument::SceneList scenes;
    const char* names[] = { "Hero", "Widgets", "Privacy" };
    for (int i = 0; i < 3; ++i) {
        auto scene = std::make_shared<MockupScene>(names[i], Point { i * 1500.0, 0 });
        auto text = scene->makeTextLayer();
        TextContent content = text->content.get();
        content.text = std::string(names[i]) + " headline";
        text->content.set(content);
        scene->insertLayer(SceneLayer(text));
        scenes.push_back(scene);
    }
    document = std::make_shared<MockupDocument>(std::move(scenes));
    en = UUID();
    de = UUID();
    document->modes->restore({ { en, "EN" }, { de, "DE" } }, en);
    auto collection = document->addCollection("Headlines", DataCollection::defaultFields());
    // A new collection starts with one row.
    while (collection->rows.get().size() < 3)
        collection->insertRow(DataRow { UUID(), {} });
    selectScene(0);
    // The undo manager and the clock come from member initializers, so only the document has to be
    // built before this.
    history = std::make_unique<DocumentHistory>(document, undo, clock);
    settle();
}

ShownWidget::ShownWidget(QWidget* content, int width)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(content);
    // The stretch takes the spare height, so the content sits at the top; at width 300 the margins
    // leave it 280.
    layout->addStretch(1);
    window.resize(width, 700);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

namespace {

// Sections are drawn in the light theme with animations off, so tests see end states at once.
class InspectorSuiteEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        qputenv("TOLVO_APPEARANCE", "light");
        WindowTheme::install();
        setPanelAnimationsEnabled(false);
    }
};

// The call is what matters: GoogleTest takes ownership of the object and runs its SetUp from
// RUN_ALL_TESTS.
const testing::Environment* const inspectorEnvironment = testing::AddGlobalTestEnvironment(new InspectorSuiteEnvironment);

} // namespace

} // namespace tolvo::test
