#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/CollectionListView.h"
#include "dataui/CollectionSection.h"
#include "dataui/DataInspectorView.h"
#include "dataui/FieldRow.h"
#include "dataui/FieldsSection.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/ModeListView.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneSection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/clock/ManualClock.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"
#include "ui/PanelTabs.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace tolvo;
namespace fs = std::filesystem;

namespace name_paste {

// A scene "Hero", a collection "Screens" with the field "title", and the modes "EN" and "DE".
void writeNamesProject(const fs::path& path)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    document.addMode("DE", std::nullopt, UUID());
    document.modes->activeModeID.set(document.modes->baseMode().id);
    document.addCollection("Screens", { DataField { UUID(), "title", DataFieldType::text, true } });
    document.selectedCollectionID.set(std::nullopt);
    document.selectedRowIDs.set({});
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

void clickAt(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    test::drainEvents();
}

SidebarView& sidebar(ProjectWindow& window) { return *window.findChild<SidebarView*>(); }
void showSidebarTab(ProjectWindow& window, int tab) { clickAt(sidebar(window).tabs()->tabButton(tab), sidebar(window).tabs()->tabButton(tab)->rect().center()); }

DataInspectorView* collectionInspector(ProjectWindow& window)
{
    showSidebarTab(window, 1);
    auto* list = window.findChild<CollectionListView*>();
    TreeRow* row = list ? list->row(window.document()->collections.get()[0]->id) : nullptr;
    if (!row)
        return nullptr;
    clickAt(row, QPoint(60, row->height() / 2));
    return qobject_cast<DataInspectorView*>(window.editor()->inspector(EditorMode::data));
}

QLineEdit* focusedByClick(QLineEdit* field)
{
    if (!field)
        return nullptr;
    clickAt(field, QPoint(6, field->height() / 2));
    return QApplication::focusWidget() == field ? field : nullptr;
}

struct NameField {
    const char* name;
    // The field with the keys, as a person gives them to it.
    std::function<QLineEdit*(ProjectWindow&)> open;
    std::function<std::string(const MockupDocument&)> stored;
};

std::vector<NameField> nameFields()
{
    const auto sceneName = [](const MockupDocument& d) { return d.scenes.get()[0]->name.get(); };
    const auto collectionName = [](const MockupDocument& d) { return d.collections.get()[0]->name.get(); };
    return {
        { "scene name in the inspector",
            [](ProjectWindow& window) -> QLineEdit* {
                window.document()->select(window.document()->scenes.get()[0]->id, std::nullopt);
                test::drainEvents();
                auto* inspector = static_cast<InspectorView*>(window.editor()->inspector(EditorMode::scenes));
                auto* section = inspector->sectionAs<SceneSection>(InspectorSectionKind::scene);
                return focusedByClick(section ? section->nameField() : nullptr);
            },
            sceneName },
        { "scene renamed in the sidebar",
            [](ProjectWindow& window) -> QLineEdit* {
                TreeRow* row = sidebar(window).sceneTree()->row(window.document()->scenes.get()[0]->id);
                if (!row)
                    return nullptr;
                QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
                test::drainEvents();
                return row->renameField();
            },
            sceneName },
        { "collection name",
            [](ProjectWindow& window) -> QLineEdit* {
                DataInspectorView* inspector = collectionInspector(window);
                return focusedByClick(inspector && inspector->collectionSection() ? inspector->collectionSection()->nameField() : nullptr);
            },
            collectionName },
        { "field name",
            [](ProjectWindow& window) -> QLineEdit* {
                DataInspectorView* inspector = collectionInspector(window);
                FieldsSection* fields = inspector ? inspector->fieldsSection() : nullptr;
                return focusedByClick(fields && !fields->rows().empty() ? fields->rows()[0]->nameField() : nullptr);
            },
            [](const MockupDocument& d) { return d.collections.get()[0]->fields.get()[0].name; } },
        { "mode name",
            [](ProjectWindow& window) -> QLineEdit* {
                showSidebarTab(window, 2);
                auto* list = window.findChild<ModeListView*>();
                if (!list)
                    return nullptr;
                clickAt(list->row(window.document()->modes->modes.get()[1].id), QPoint(30, 14));
                auto* inspector = qobject_cast<ModeInspectorView*>(window.editor()->inspector(EditorMode::modes));
                return focusedByClick(inspector ? inspector->nameField() : nullptr);
            },
            [](const MockupDocument& d) { return d.modes->modes.get()[1].name; } },
    };
}

} // namespace name_paste

// A name pasted with tabs, line breaks and other control characters is stored on one line, and
// the next letter typed lands after it.
TEST(NamePaste, APastedNameIsStoredOnOneLine)
{
    for (const name_paste::NameField& c : name_paste::nameFields()) {
        test::TemporaryDirectory temp;
        const fs::path path = temp.path() / "Names.tolvo";
        name_paste::writeNamesProject(path);
        DocumentController controller;
        QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
        ASSERT_TRUE(window) << c.name;
        QLineEdit* field = c.open(*window);
        ASSERT_TRUE(field) << c.name << ": the field did not take the keys";
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("Spring\tSale\r\nNow\x01\x07!"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("X"));
        QTest::keyClick(field, Qt::Key_Return);
        test::drainEvents();
        EXPECT_EQ(c.stored(*window->document()), "Spring Sale Now!X") << c.name;
        window->close();
        test::drainEvents();
    }
}

// A paste cleaned to one line is a step of the field's own typing, as any paste: Undo in the
// field takes back the paste alone, never a step of the project before the typing, and Return
// then stores the name as typed.
TEST(NamePaste, UndoAfterAPasteCleanedToOneLineTakesBackThePasteAlone)
{
    for (const name_paste::NameField& c : name_paste::nameFields()) {
        SCOPED_TRACE(c.name);
        test::TemporaryDirectory temp;
        const fs::path path = temp.path() / "Names.tolvo";
        name_paste::writeNamesProject(path);
        auto clock = std::make_shared<ManualClock>();
        DocumentController controller(clock);
        QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
        ASSERT_TRUE(window);
        MockupDocument& document = *window->document();
        // Ends a burst of edits: the next is an undo step of its own.
        const auto pause = [&] {
            test::drainEvents();
            clock->advance(std::chrono::seconds(1));
            return test::historySettled(*window);
        };
        QLineEdit* field = c.open(*window);
        ASSERT_TRUE(field) << "the field did not take the keys";
        ASSERT_TRUE(pause());
        // The project's step before the typing: the scene moved. An undo puts back a new scene
        // object, so the scene is looked up again each time.
        const auto scene = [&document]() -> MockupScene& { return *document.scenes.get()[0]; };
        scene().position.set({ 300, 200 });
        ASSERT_TRUE(pause());
        const QString shown = field->text();

        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "xy");
        ASSERT_TRUE(pause());
        QApplication::clipboard()->setText(QStringLiteral("Line one\nLine two"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(field->text(), shown + "xyLine one Line two");
        test::drainEvents();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        test::drainEvents();
        EXPECT_EQ(scene().position.get(), (Point { 300, 200 })) << "Undo went on into the project";
        EXPECT_EQ(field->text(), shown + "xy");
        QTest::keyClick(field, Qt::Key_Return);
        test::drainEvents();
        EXPECT_EQ(c.stored(document), (shown + "xy").toStdString());
        EXPECT_EQ(scene().position.get(), (Point { 300, 200 }));
        window->close();
        test::drainEvents();
    }
}
