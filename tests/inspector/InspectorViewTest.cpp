#include "InspectorFixture.h"
#include "dataui/ModeEditGate.h"
#include "dataui/ModeLayerBanner.h"
#include "dataui/ModeSceneNote.h"
#include "inspector/ArrangeSection.h"
#include "export/ui/ExportSection.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneSection.h"
#include "inspector/SceneSizeSection.h"
#include "ui/PanelNumberField.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
using Kind = InspectorSectionKind;

TEST(InspectorView, FollowsTheSelectionAndKeepsASectionWhileItsSceneStaysSelected)
{
    InspectorProject p;
    auto* view = new InspectorView(p.document);
    ShownWidget shown(view);
    p.selectScene(1);
    drainEvents();
    auto* size = view->sectionAs<SceneSizeSection>(Kind::sceneSize);
    ASSERT_TRUE(size);
    EXPECT_TRUE(view->sectionAs<SceneSection>(Kind::scene));
    ASSERT_TRUE(view->exportSection());
    EXPECT_EQ(view->exportSection()->scene(), p.scenePointer(1));
    EXPECT_FALSE(view->summaryLabel()->isVisible());

    // A typed width is view state: it stays while the scene stays selected, even when several
    // scenes are then selected around it.
    QLineEdit* width = size->widthField()->lineEdit();
    width->setFocus();
    QTest::keyClicks(width, "7");
    p.document->selectScenes(p.document->scenes.get(), &p.scene(1));
    drainEvents();
    EXPECT_EQ(view->sectionAs<SceneSizeSection>(Kind::sceneSize), size);
    EXPECT_EQ(width->text(), "13207");
    EXPECT_TRUE(view->summaryLabel()->isVisible());
    EXPECT_EQ(view->summaryLabel()->text(), "3 scenes selected · showing Widgets");

    // Another scene starts fresh, with an export section of its own.
    ExportSection* exporter = view->exportSection();
    p.selectScene(2);
    drainEvents();
    EXPECT_NE(view->sectionAs<SceneSizeSection>(Kind::sceneSize), nullptr);
    EXPECT_EQ(view->sectionAs<SceneSizeSection>(Kind::sceneSize)->widthField()->lineEdit()->text(), "1320");
    EXPECT_EQ(view->exportSection()->scene(), p.scenePointer(2));
    EXPECT_NE(view->exportSection(), exporter);

    // In another mode the scene settings give way; with nothing selected the pane is empty.
    p.switchMode(p.de);
    drainEvents();
    EXPECT_FALSE(view->section(Kind::sceneSize));
    EXPECT_TRUE(view->section(Kind::scene));
    p.document->selectedSceneIDs.set({});
    p.document->selectedSceneID.set(std::nullopt);
    drainEvents();
    EXPECT_TRUE(view->shownSections().empty());
    EXPECT_FALSE(view->summaryLabel()->isVisible());
}

TEST(InspectorView, SectionsWriteToTheSceneAnUndoPutInPlace)
{
    InspectorProject p;
    auto* view = new InspectorView(p.document);
    ShownWidget shown(view);
    p.selectScene(0);
    drainEvents();
    auto* scene = view->sectionAs<SceneSection>(Kind::scene);
    ASSERT_TRUE(scene);
    QLineEdit* name = scene->nameField();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, " A");
    p.settle();
    const std::shared_ptr<MockupScene> before = p.scenePointer(0);

    p.undo->undo();
    p.settle();
    ASSERT_NE(p.scenePointer(0), before);
    EXPECT_EQ(p.scene(0).name.get(), "Hero");
    EXPECT_EQ(view->sectionAs<SceneSection>(Kind::scene), scene);
    EXPECT_EQ(view->exportSection()->scene(), p.scenePointer(0));

    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, " B");
    EXPECT_EQ(p.scene(0).name.get(), "Hero B");
    EXPECT_EQ(before->name.get(), "Hero A");
}

TEST(InspectorView, InAnotherModeTheLayerSectionsWaitBehindTheGateUntilCustomized)
{
    InspectorProject p;
    auto* view = new InspectorView(p.document);
    ShownWidget shown(view);
    p.selectScene(0);
    p.switchMode(p.de);
    drainEvents();
    EXPECT_TRUE(view->sectionAs<ModeSceneNote>(Kind::modeSceneNote));

    p.document->select(p.scene(0).id, p.text(0).id());
    drainEvents();
    auto* banner = view->sectionAs<ModeLayerBanner>(Kind::modeLayerBanner);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_FALSE(banner->isCustomized());
    auto* arrange = view->sectionAs<ArrangeSection>(Kind::arrange);
    ASSERT_TRUE(arrange);
    auto* gate = dynamic_cast<ModeEditGate*>(arrange->parentWidget()->parentWidget());
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate->isClosed());
    EXPECT_FALSE(arrange->isEnabled());

    // A click on the cover asks to customize; once confirmed the sections open in place.
    QTest::mouseClick(gate->cover(), Qt::LeftButton);
    ASSERT_TRUE(p.document->pendingFork.get());
    p.document->confirmPendingFork();
    drainEvents();
    EXPECT_TRUE(p.scene(0).hasFork(p.text(0).id(), p.de));
    EXPECT_FALSE(gate->isClosed());
    EXPECT_TRUE(arrange->isEnabled());
    EXPECT_EQ(view->sectionAs<ArrangeSection>(Kind::arrange), arrange);
    EXPECT_TRUE(banner->isCustomized());

    // In the default mode the banner takes no space and the gate stays open.
    p.switchMode(p.en);
    drainEvents();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(arrange->isEnabled());
    p.document->select(p.scene(1).id, p.text(1).id());
    drainEvents();
    ASSERT_TRUE(view->section(Kind::modeLayerBanner));
    EXPECT_FALSE(view->section(Kind::modeLayerBanner)->isVisible());
}

// The sections are taken out and put back when the stack changes; a field whose section stays
// keeps the keys (the scene's name while the mode switches and the size settings give way).
TEST(InspectorView, AFieldWhoseSectionStaysKeepsTheKeysWhenTheStackChanges)
{
    InspectorProject p;
    auto* view = new InspectorView(p.document);
    ShownWidget shown(view);
    p.selectScene(0);
    drainEvents();
    QLineEdit* name = view->sectionAs<SceneSection>(Kind::scene)->nameField();
    name->setFocus();
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), name);

    p.switchMode(p.de);
    drainEvents();
    ASSERT_FALSE(view->section(Kind::sceneSize));
    ASSERT_EQ(view->sectionAs<SceneSection>(Kind::scene)->nameField(), name);
    EXPECT_EQ(QApplication::focusWidget(), name);
}
