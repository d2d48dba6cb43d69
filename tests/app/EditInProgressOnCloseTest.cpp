/*
 * Checks what becomes of text that is still being typed when a project is closed, the application
 * quits, or a termination signal arrives. A table pairs a function that opens a field, one that
 * reads the matching value from a document, and a way of ending. For each row a new project is
 * written to disk and opened, the text is typed, and the ending runs. The project is then read
 * back from the folder, so that the comparison is with what was saved and not with the model in
 * memory.
 */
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
#include "inspector/DegreeField.h"
#include "inspector/InspectorView.h"
#include "inspector/TransformSection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/FileWrapper.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"
#include "ui/PanelTabs.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// A scene with its device, a collection "FR" whose one field is "title", and the modes "EN"
// (shown) and "DE".
void writeProject(const fs::path& path)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    // The base mode is renamed and "DE" is added after it, so modes[1] is "DE". modeRename,
    // modeName and modeNameIn depend on that position.
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    document.addMode("DE", std::nullopt, UUID());
    // Set again after addMode, so that the project opens in "EN" whatever mode the calls above
    // left active.
    document.modes->activeModeID.set(document.modes->baseMode().id);
    auto collection = document.addCollection("FR", { DataField { UUID(), "title", DataFieldType::text, true } });
    collection->insertRow(DataRow { UUID(), {} });
    // The selection is cleared, so the helpers below have to click a row before an inspector has
    // something to show.
    document.selectedCollectionID.set(std::nullopt);
    document.selectedRowIDs.set({});
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

// Builds a new document from the folder, sharing nothing with the open window, so edits that were
// never saved cannot show up in it.
std::shared_ptr<MockupDocument> reopen(const fs::path& path)
{
    return TolvoPackage::read(FileWrapper::read(path)).makeDocument();
}

void clickCentre(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    test::drainEvents();
}

// Dereferences the result without a check, so the window must already have its sidebar.
SidebarView& sidebarOf(ProjectWindow& window) { return *window.findChild<SidebarView*>(); }

// Shows a sidebar tab by its button, as a click does.
void showTab(ProjectWindow& window, int tab) { clickCentre(sidebarOf(window).tabs()->tabButton(tab)); }

// The rename field of a sidebar row, opened by a double click on the row.
QLineEdit* renameByDoubleClick(TreeRow* row)
{
    // The helpers pass a missing row on as a null field. The test asserts the field before it
    // types, so a lookup that fails is reported for its case and does not crash.
    if (!row)
        return nullptr;
    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    test::drainEvents();
    return row->renameField();
}

QLineEdit* sceneRename(ProjectWindow& window)
{
    return renameByDoubleClick(sidebarOf(window).sceneTree()->row(window.document()->scenes.get()[0]->id));
}

// Finds the row of the first collection, or null without a list. Both callers show the
// collections' tab first, because the row has to be visible to take a click.
TreeRow* collectionRow(ProjectWindow& window)
{
    auto* list = window.findChild<CollectionListView*>();
    return list ? list->row(window.document()->collections.get()[0]->id) : nullptr;
}

QLineEdit* collectionRename(ProjectWindow& window)
{
    showTab(window, 1);
    return renameByDoubleClick(collectionRow(window));
}

QLineEdit* modeRename(ProjectWindow& window)
{
    showTab(window, 2);
    auto* list = window.findChild<ModeListView*>();
    return list ? renameByDoubleClick(list->row(window.document()->modes->modes.get()[1].id)) : nullptr;
}

// Clicking the row selects the collection, and the editor's data inspector then describes it. The
// cast gives null if the inspector is of another class, which callers have to check.
DataInspectorView* dataInspectorWithCollection(ProjectWindow& window)
{
    showTab(window, 1);
    TreeRow* row = collectionRow(window);
    if (!row)
        return nullptr;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    test::drainEvents();
    return qobject_cast<DataInspectorView*>(window.editor()->inspector(EditorMode::data));
}

QLineEdit* fieldName(ProjectWindow& window)
{
    DataInspectorView* inspector = dataInspectorWithCollection(window);
    if (!inspector || !inspector->fieldsSection() || inspector->fieldsSection()->rows().empty())
        return nullptr;
    return inspector->fieldsSection()->rows()[0]->nameField();
}

// Leads to the same model value as collectionRename, through the inspector's field and not the
// sidebar's. The two behave differently: this one commits at Return, so an ending drops its draft.
QLineEdit* collectionName(ProjectWindow& window)
{
    DataInspectorView* inspector = dataInspectorWithCollection(window);
    return inspector && inspector->collectionSection() ? inspector->collectionSection()->nameField() : nullptr;
}

QLineEdit* modeName(ProjectWindow& window)
{
    showTab(window, 2);
    auto* list = window.findChild<ModeListView*>();
    if (!list)
        return nullptr;
    QTest::mouseClick(list->row(window.document()->modes->modes.get()[1].id), Qt::LeftButton, {}, QPoint(30, 14));
    test::drainEvents();
    auto* inspector = qobject_cast<ModeInspectorView*>(window.editor()->inspector(EditorMode::modes));
    return inspector ? inspector->nameField() : nullptr;
}

// The device is the first layer of the scene, and selecting it brings up the transform section.
// Degree field 0 has to be the one that edits rotationDegrees.y, since yawIn reads that value
// back.
QLineEdit* yaw(ProjectWindow& window)
{
    TreeRow* row = sidebarOf(window).sceneTree()->row(window.document()->scenes.get()[0]->layers()[0].id());
    if (!row)
        return nullptr;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    test::drainEvents();
    // The cast is not checked at run time, so the object named "inspectorView" really has to be an
    // InspectorView.
    auto* inspector = static_cast<InspectorView*>(window.findChild<QWidget*>("inspectorView"));
    auto* transform = inspector ? inspector->sectionAs<TransformSection>(InspectorSectionKind::deviceTransform) : nullptr;
    return transform ? transform->degreeField(0)->lineEdit() : nullptr;
}

std::string sceneNameIn(const MockupDocument& document) { return document.scenes.get()[0]->name.get(); }
std::string collectionNameIn(const MockupDocument& document) { return document.collections.get()[0]->name.get(); }
std::string fieldNameIn(const MockupDocument& document) { return document.collections.get()[0]->fields.get()[0].name; }
std::string modeNameIn(const MockupDocument& document) { return document.modes->modes.get()[1].name; }
std::string yawIn(const MockupDocument& document)
{
    const float degrees = document.scenes.get()[0]->layers()[0].deviceLayer()->transform.get().rotationDegrees.y;
    // Rounded to a whole number, so that a float such as 29.9999 still compares equal to the typed
    // "30".
    return std::to_string(std::lround(degrees));
}

enum class Ending {
    closeKeys, // Ctrl+W at the field
    quitKeys, // Ctrl+Q at the field
    signal, // what a SIGTERM runs
    signalInBackground, // the same while another window is active
};

const char* describe(Ending ending)
{
    switch (ending) {
    case Ending::closeKeys: return "Ctrl+W";
    case Ending::quitKeys: return "Ctrl+Q";
    case Ending::signal: return "SIGTERM";
    case Ending::signalInBackground: return "SIGTERM in the background";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new ending has no text.
    return "";
}

// open brings the field on screen and may leave the focus to the test, and read takes the value
// from the reopened project. typed and saved are separate because a field that commits at Return
// must leave the old value in the file.
struct Case {
    const char* field;
    std::function<QLineEdit*(ProjectWindow&)> open;
    std::function<std::string(const MockupDocument&)> read;
    Ending ending;
    // What is typed over the field's text, and what the saved project then holds.
    std::string typed;
    std::string saved;
};

} // namespace

// A name or number typed into a field that commits when it loses the focus is kept when the
// window closes, the application quits or is terminated right after the typing; one that commits
// only at Return keeps its draft out of the project.
TEST(EditInProgressOnClose, TheFieldEndsItsEditBeforeTheProjectIsSaved)
{
    // The scene rename goes through all four endings, and the other fields through some of them.
    // In the last two rows the typed text is lost on purpose: "French" is typed and "FR" stays,
    // "Deutsch" is typed and "DE" stays.
    const Case cases[] = {
        { "scene rename", sceneRename, sceneNameIn, Ending::closeKeys, "Closing", "Closing" },
        { "scene rename", sceneRename, sceneNameIn, Ending::quitKeys, "Closing", "Closing" },
        { "scene rename", sceneRename, sceneNameIn, Ending::signal, "Closing", "Closing" },
        { "scene rename", sceneRename, sceneNameIn, Ending::signalInBackground, "Closing", "Closing" },
        { "field name", fieldName, fieldNameIn, Ending::closeKeys, "headline", "headline" },
        { "field name", fieldName, fieldNameIn, Ending::signal, "headline", "headline" },
        { "collection rename", collectionRename, collectionNameIn, Ending::quitKeys, "French", "French" },
        { "mode rename", modeRename, modeNameIn, Ending::signalInBackground, "Deutsch", "Deutsch" },
        { "yaw", yaw, yawIn, Ending::closeKeys, "30", "30" },
        { "collection name", collectionName, collectionNameIn, Ending::closeKeys, "French", "FR" },
        { "mode name", modeName, modeNameIn, Ending::quitKeys, "Deutsch", "DE" },
    };
    QCursor::setPos(QPoint(5000, 5000));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " × " + describe(c.ending));
        test::TemporaryDirectory temp;
        const fs::path path = temp.path() / "Trips.tolvo";
        writeProject(path);
        ScriptedDialogs dialogs;
        // Nothing advances this clock, so no autosave can come due. What the file holds at the end
        // was written by the ending under test.
        DocumentController controller(std::make_shared<ManualClock>());
        int quits = 0;
        controller.setQuitHandler([&quits] { ++quits; });
        QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
        ASSERT_TRUE(window);

        QLineEdit* field = c.open(*window);
        ASSERT_TRUE(field && field->isVisible());
        // A rename field may open with the focus already in it, while a field in an inspector
        // needs a click first.
        if (!field->hasFocus())
            QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        // Selects the old text so that typing replaces it. Otherwise the field could end up
        // holding both, which the assertion on its text would catch.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromStdString(c.typed));
        ASSERT_EQ(field->text().toStdString(), c.typed);

        // Declared before the switch so that it stays on screen while the project is saved, and
        // because C++ does not allow a jump to a case label past its initialisation.
        QWidget elsewhere;
        switch (c.ending) {
        case Ending::closeKeys:
            QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
            EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
            break;
        case Ending::quitKeys:
            QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
            EXPECT_EQ(quits, 1);
            EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
            break;
        case Ending::signalInBackground:
            elsewhere.show();
            elsewhere.activateWindow();
            // The other window has to be active before the save starts, otherwise this case would
            // be the same as the plain signal one that it falls through to.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
            [[fallthrough]];
        case Ending::signal:
            // This saves and calls the quit handler but leaves the window open, unlike the two key
            // endings, which wait for it to go.
            controller.saveAllAndQuit();
            EXPECT_EQ(quits, 1);
            break;
        }
        EXPECT_FALSE(dialogs.hasPending());
        EXPECT_EQ(c.read(*reopen(path)), c.saved);
        // After a signal the window still exists and is deleted here. After the key endings the
        // pointer is null, and deleting null does nothing.
        delete window.data();
        test::drainEvents();
    }
}
