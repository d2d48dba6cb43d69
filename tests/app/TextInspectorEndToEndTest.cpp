/*
 * Drives a project window through the text inspector with synthetic clicks and keys, then checks
 * the saved file against a second document that took the same edits through the model. The second
 * document is copied from the opened one before the first edit, so scene and layer ids match in
 * both and lead to the same headline. What the test can't know beforehand, such as the slider's
 * font size, is read back from the widgets and put into the expected content. The result is
 * compared after saving and once more after reopening.
 */
#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "inspector/FontFamilyPicker.h"
#include "inspector/InspectorView.h"
#include "inspector/TextColorSection.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextFrameSection.h"
#include "inspector/TextInputSection.h"
#include "inspector/TextParagraphSection.h"
#include "model/FontStyle.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "model/TextSwatches.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/TreeRow.h"
#include "support/PanelMenuChoice.h"
#include "support/TestSupport.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelTabs.h"
#include "ui/PanelTextArea.h"
#include "ui/PresetSwatch.h"
#include "ui/ValueSlider.h"

#include <QListView>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Two scenes, each a device under a headline.
void writeTextInspectorProject(const fs::path& path)
{
    MockupDocument::SceneList scenes;
    for (const char* name : { "Hero", "Widgets" }) {
        // The x position comes from the number of scenes already in the list: 0 * 1500 = 0 for
        // "Hero", then 1 * 1500 = 1500 for "Widgets".
        auto scene = std::make_shared<MockupScene>(name, Point { scenes.size() * 1500.0, 0 });
        auto text = scene->makeTextLayer();
        TextContent content = text->content.get();
        content.text = std::string(name) + " headline";
        text->content.set(content);
        text->center.set({ 300, 400 });
        // The headline goes in after the device the scene starts with, which is why the test finds
        // it at index 1 of the layers.
        scene->insertLayer(SceneLayer(text));
        scenes.push_back(scene);
    }
    MockupDocument document(std::move(scenes));
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

void clickFamilyRow(FontFamilyPicker* picker, const QString& title)
{
    for (int i = 0; i < int(picker->rows().size()); ++i) {
        if (picker->rows()[std::size_t(i)].title != title)
            continue;
        const QModelIndex index = picker->list()->model()->index(i, 0);
        // visualRect() gives a usable click point only for a row in view, so the list is scrolled
        // before the point is taken.
        picker->list()->scrollTo(index);
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->visualRect(index).center());
        test::drainEvents();
        return;
    }
    ADD_FAILURE() << "no family " << title.toStdString();
}

} // namespace

// A user picks the second scene's headline in the sidebar and restyles it in the inspector
// alone; the saved project holds exactly those changes and opens again with them.
TEST(TextInspectorEndToEnd, RestylingAHeadlineReachesTheSavedProject)
{
    test::TemporaryDirectory temp;
    // Done before the controller exists, so that defaults read or written later go to a file in
    // the temporary folder and not to the user's own.
    UserDefaults::useFileForStandard(temp.path() / "defaults.ini");
    const fs::path path = temp.path() / "Launch.tolvo";
    writeTextInspectorProject(path);

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    // A round trip through a record gives an independent document with the same ids. It has to be
    // taken before the first edit, or the expected project would start out with the changes under
    // test.
    const std::shared_ptr<MockupDocument> expected = fromRecord(makeRecord(document), {});
    const UUID sceneID = document.scenes.get()[1]->id;
    const UUID layerID = document.scenes.get()[1]->baseLayers.get()[1].id();
    auto* inspector = static_cast<InspectorView*>(window->findChild<QWidget*>("inspectorView"));
    ASSERT_TRUE(inspector);

    SceneTreeView* tree = window->findChild<SceneTreeView*>();
    ASSERT_TRUE(tree && tree->row(layerID));
    QTest::mouseClick(tree->row(layerID), Qt::LeftButton, {}, QPoint(90, 13));
    test::drainEvents();
    ASSERT_EQ(document.selectedLayerID.get(), layerID);

    // The text.
    auto* input = inspector->sectionAs<TextInputSection>(InspectorSectionKind::textInput);
    ASSERT_TRUE(input);
    QTextEdit* editor = input->field()->editor();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(4, 8));
    // The click puts the cursor near the start of the text, so Ctrl+End moves it to the end before
    // typing; otherwise " *today*" could land inside the headline.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, " *today*");
    test::drainEvents();

    // Family, style and size.
    auto* font = inspector->sectionAs<TextFontSection>(InspectorSectionKind::textFont);
    ASSERT_TRUE(font);
    QTest::mouseClick(font->familyField()->face(), Qt::LeftButton);
    ASSERT_TRUE(font->familyPicker());
    clickFamilyRow(font->familyPicker(), "DejaVu Serif");
    const std::vector<FontStyle> faces = FontStyle::members("DejaVu Serif");
    // The second face is used below, once by its menu name and once by its PostScript name, so the
    // installed family needs at least two.
    ASSERT_GE(faces.size(), 2u);
    test::choosePanelMenuItem(font->styleField(), QString::fromStdString(faces[1].name));
    FloatSlider* size = font->sizeSlider()->slider();
    QTest::mouseClick(size, Qt::LeftButton, {}, size->knobCentre(200).toPoint());
    test::drainEvents();
    // toPoint() rounds the knob's centre to a whole pixel, so the click may give a size slightly
    // off 200. The value reached is kept for the expected document and just has to lie within 2 of
    // 200.
    const float fontSize = size->value();
    EXPECT_NEAR(fontSize, 200, 2);

    // The highlight colour, the alignment, the line limit, and the box centred.
    auto* color = inspector->sectionAs<TextColorSection>(InspectorSectionKind::textColor);
    ASSERT_TRUE(color);
    QTest::mouseClick(color->roleSwitch()->tabButton(1), Qt::LeftButton);
    test::drainEvents();
    QTest::mouseClick(color->highlightPicker()->swatch(6), Qt::LeftButton);
    test::drainEvents();
    auto* paragraph = inspector->sectionAs<TextParagraphSection>(InspectorSectionKind::textParagraph);
    ASSERT_TRUE(paragraph);
    QTest::mouseClick(paragraph->alignmentTabs()->tabButton(0), Qt::LeftButton);
    test::drainEvents();
    test::choosePanelMenuItem(paragraph->lineLimitField(), "2 lines");
    auto* frame = inspector->sectionAs<TextFrameSection>(InspectorSectionKind::textFrame);
    ASSERT_TRUE(frame);
    QTest::mouseClick(frame->centerButton(), Qt::LeftButton);
    test::drainEvents();

    ASSERT_FALSE(window->save());
    window->close();
    test::drainEvents();

    // The same steps through the model give the saved project exactly.
    MockupScene& scene = *expected->scene(sceneID);
    TextLayer& layer = *scene.findLayer(layerID)->textLayer();
    TextContent content = layer.content.get();
    content.text = "Widgets headline *today*";
    content.fontFamily = "DejaVu Serif";
    content.fontFace = faces[1].postScriptName;
    content.fontSize = fontSize;
    content.highlightColor = textAccentColors()[6].color;
    content.alignment = TextAlignmentOption::leading;
    content.maxLines = 2;
    layer.content.set(content);
    // Centring moves the box across the scene only: x becomes half the scene's width, y stays at
    // the 400 the project was written with.
    layer.center.set({ float(scene.size.get().width) / 2, 400 });

    test::expectSavedAs(path, *expected, temp.path());

    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(makeRecord(*reopened->document()), makeRecord(*expected));
    reopened->close();
    test::drainEvents();
}
