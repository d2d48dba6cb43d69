#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasView.h"
#include "canvas/InlineTextEditor.h"
#include "canvas/ViewportInputView.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionSection.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/DataInspectorView.h"
#include "dataui/FieldRow.h"
#include "dataui/FieldsSection.h"
#include "dataui/ModeInspectorView.h"
#include "dataui/RowSection.h"
#include "inspector/InspectorView.h"
#include "inspector/SceneSection.h"
#include "inspector/SceneSizeSection.h"
#include "inspector/TextInputSection.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "platform/clock/ManualClock.h"
#include "support/TestSupport.h"
#include "ui/FieldUndo.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelNumberField.h"
#include "ui/PanelTextArea.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>

using namespace tolvo;
namespace fs = std::filesystem;

// Failures show the fields' texts as text. (Beside QString, where the printer looks for it.)
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A scene with an unlinked headline and one linked to the "title" of the one row of "Screens",
// which also has a long "body"; modes EN and DE, with the row's DE values.
void writeHistoryProject(const fs::path& path)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    auto screens = document.addCollection("Screens",
        { DataField { UUID(), "title", DataFieldType::text, true }, DataField { UUID(), "body", DataFieldType::longText, true } });
    const UUID title = screens->fields.peek()[0].id;
    const UUID body = screens->fields.peek()[1].id;
    const UUID row = screens->rows.peek()[0].id;
    screens->setValue(DataValue::text("Share"), row, title);
    screens->setValue(DataValue::text("Plan together"), row, body);
    const DataMode german = document.modes->addMode("DE", UUID());
    screens->setValue(DataValue::text("Teilen"), row, title, german.id);
    screens->setValue(DataValue::text("Gemeinsam planen"), row, body, german.id);

    MockupScene& scene = *document.scenes.peek()[0];
    auto headline = scene.makeTextLayer();
    TextContent content = headline->content.get();
    content.text = "Share with everyone";
    headline->content.set(content);
    headline->center.set({ 400, 500 });
    scene.insertLayer(SceneLayer(headline));
    auto linked = scene.makeTextLayer();
    linked->center.set({ 400, 1200 });
    linked->link.set(DataLink { screens->id, title, row });
    scene.insertLayer(SceneLayer(linked));
    document.applyLinks();
    document.selectedCollectionID.set(std::nullopt);
    document.selectedRowIDs.set({});
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

QString shownText(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->toPlainText();
    return QStringLiteral("<no field>");
}

// The project open in its window, with a clock the test moves on to end each burst of typing.
struct HistoryFixture {
    HistoryFixture()
    {
        writeHistoryProject(path);
        window = test::openActiveProjectWindow(controller, path);
        document = window ? window->document().get() : nullptr;
    }
    ~HistoryFixture()
    {
        if (window)
            window->close();
        test::drainEvents();
    }

    MockupScene& scene() const { return *document->scenes.get()[0]; }
    // The scene's text layers in stack order: the plain headline, then the linked one.
    TextLayer& headline(std::size_t index) const
    {
        std::vector<TextLayer*> texts;
        for (const SceneLayer& layer : scene().layers()) {
            if (TextLayer* text = layer.textLayer())
                texts.push_back(text);
        }
        return *texts.at(index);
    }
    DataCollection& screens() const { return *document->collections.get()[0]; }
    const DataField& field(std::size_t index) const { return screens().fields.get()[index]; }
    std::string cell(std::size_t field) const
    {
        const auto& rows = screens().rows.get();
        return rows.empty() ? "<no row>" : rowValue(rows.back().id, field);
    }
    std::string rowValue(const UUID& row, std::size_t field) const
    {
        if (!screens().hasRow(row))
            return "<no row>";
        const DataValue value = screens().value(row, this->field(field).id);
        return value.asText() ? *value.asText() : "<image>";
    }

    InspectorView& sceneInspector() const { return *static_cast<InspectorView*>(window->editor()->inspector(EditorMode::scenes)); }
    DataInspectorView& dataInspector() const { return *qobject_cast<DataInspectorView*>(window->editor()->inspector(EditorMode::data)); }
    CollectionTable* table() const
    {
        auto* editor = window->findChild<CollectionEditorView*>();
        return editor ? editor->table() : nullptr;
    }

    void showData()
    {
        window->editor()->setMode(EditorMode::data);
        document->selectedCollectionID.set(screens().id);
        document->selectedRowIDs.set({ screens().rows.get()[0].id });
        test::drainEvents();
    }
    // The focus given to a field with a click, as a user gives it.
    static QWidget* focusByClick(QWidget* field)
    {
        QWidget* target = field;
        if (auto* text = qobject_cast<QTextEdit*>(field))
            target = text->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
        test::drainEvents();
        return QApplication::focusWidget() == field ? field : nullptr;
    }
    // Double-clicks a cell of the table and gives back its editor.
    QWidget* editCell(int row, int column)
    {
        CollectionRowsView& rows = *table()->rows();
        const QPoint at = rows.visualRect(table()->model().index(row, column)).center();
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(rows.viewport(), Qt::LeftButton, {}, at);
        test::drainEvents();
        QWidget* editor = QApplication::focusWidget();
        return editor && editor != &rows ? editor : nullptr;
    }

    // Ends a burst of edits: the next is an undo step of its own.
    bool endBurst()
    {
        test::drainEvents();
        clock->advance(std::chrono::seconds(1));
        return test::historySettled(*window);
    }

    test::TemporaryDirectory temp;
    fs::path path = temp.path() / "History.tolvo";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    DocumentController controller { clock };
    QPointer<ProjectWindow> window;
    MockupDocument* document = nullptr;
};

struct FieldCase {
    const char* name;
    // Focuses the field as a user does and gives it back; null when it cannot be had.
    std::function<QWidget*(HistoryFixture&)> open;
    // What the document holds where the field writes.
    std::function<std::string(HistoryFixture&)> stored;
    // The field commits only at Return: each burst is committed with it, and typing not yet
    // committed is the field's own to undo.
    bool commitsAtReturn = false;
    // Each burst replaces the field's text rather than adding to it.
    bool replaces = false;
    std::vector<QString> bursts { QStringLiteral(" Again"), QStringLiteral(" More") };
};

// Test names and failures name the field, not the bytes of its case.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

int caretOf(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->cursorPosition();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->textCursor().position();
    return -1;
}

void pressHistoryKey(bool redo)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    test::drainEvents();
}

std::vector<FieldCase> fieldCases()
{
    std::vector<FieldCase> cases;
    // Fields that write to the document as they are typed in.
    cases.push_back({ "headline Input",
        [](HistoryFixture& f) -> QWidget* {
            f.document->select(f.scene().id, f.headline(0).id);
            test::drainEvents();
            auto* input = f.sceneInspector().sectionAs<TextInputSection>(InspectorSectionKind::textInput);
            return input ? HistoryFixture::focusByClick(input->field()->editor()) : nullptr;
        },
        [](HistoryFixture& f) { return f.headline(0).content.get().text; } });
    cases.push_back({ "linked headline Input in DE",
        [](HistoryFixture& f) -> QWidget* {
            f.document->modes->selectMode(f.document->modes->modes.get()[1].id);
            f.document->select(f.scene().id, f.headline(1).id);
            test::drainEvents();
            auto* input = f.sceneInspector().sectionAs<TextInputSection>(InspectorSectionKind::textInput);
            return input ? HistoryFixture::focusByClick(input->field()->editor()) : nullptr;
        },
        [](HistoryFixture& f) { return f.cell(0) + " | " + f.headline(1).content.get().text; } });
    cases.push_back({ "headline edited in place",
        [](HistoryFixture& f) -> QWidget* {
            ArtboardView* artboard = f.window->canvas()->artboard(f.scene().id);
            const auto center = f.headline(0).center.get();
            const QPoint at(int(center.x * artboard->zoom()), int(center.y * artboard->zoom()));
            QTest::mouseDClick(artboard->input(), Qt::LeftButton, {}, at);
            test::drainEvents();
            InlineTextEditor* editor = artboard->inlineEditor(f.headline(0).id);
            if (!editor || !test::spinUntil([&] { return editor->field()->hasFocus(); }))
                return nullptr;
            QTest::keyClick(editor->field(), Qt::Key_End, Qt::ControlModifier);
            return editor->field();
        },
        [](HistoryFixture& f) { return f.headline(0).content.get().text; } });
    cases.push_back({ "scene name",
        [](HistoryFixture& f) -> QWidget* {
            f.document->select(f.scene().id, std::nullopt);
            test::drainEvents();
            auto* section = f.sceneInspector().sectionAs<SceneSection>(InspectorSectionKind::scene);
            QWidget* field = section ? HistoryFixture::focusByClick(section->nameField()) : nullptr;
            if (field)
                QTest::keyClick(field, Qt::Key_End);
            return field;
        },
        [](HistoryFixture& f) { return f.scene().name.get(); } });
    cases.push_back({ "row text in the data inspector",
        [](HistoryFixture& f) -> QWidget* {
            f.showData();
            RowSection* row = f.dataInspector().rowSection();
            QWidget* field = row ? HistoryFixture::focusByClick(row->editors()[0].line) : nullptr;
            if (field)
                QTest::keyClick(field, Qt::Key_End);
            return field;
        },
        [](HistoryFixture& f) { return f.cell(0); } });
    cases.push_back({ "row long text in the data inspector",
        [](HistoryFixture& f) -> QWidget* {
            f.showData();
            RowSection* row = f.dataInspector().rowSection();
            QWidget* field = row ? HistoryFixture::focusByClick(row->editors()[1].area->editor()) : nullptr;
            if (field)
                QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            return field;
        },
        [](HistoryFixture& f) { return f.cell(1); } });
    cases.push_back({ "table cell",
        [](HistoryFixture& f) -> QWidget* {
            f.showData();
            QWidget* editor = f.editCell(0, 1);
            if (editor)
                QTest::keyClick(editor, Qt::Key_End);
            return editor;
        },
        [](HistoryFixture& f) { return f.cell(0); } });
    cases.push_back({ "long text cell of a row just added",
        [](HistoryFixture& f) -> QWidget* {
            f.showData();
            QTest::mouseClick(f.table()->header()->addRowButton(), Qt::LeftButton);
            if (!f.endBurst() || f.screens().rows.get().size() != 2)
                return nullptr;
            return f.editCell(1, 2);
        },
        [](HistoryFixture& f) { return f.cell(1); } });

    // Fields that commit at Return.
    FieldCase width { "scene width",
        [](HistoryFixture& f) -> QWidget* {
            f.document->select(f.scene().id, std::nullopt);
            test::drainEvents();
            auto* size = f.sceneInspector().sectionAs<SceneSizeSection>(InspectorSectionKind::sceneSize);
            return size ? HistoryFixture::focusByClick(size->widthField()->lineEdit()) : nullptr;
        },
        [](HistoryFixture& f) { return std::to_string(f.scene().size.get().width); }, true, true, { "1000", "1200" } };
    cases.push_back(width);
    cases.push_back({ "collection name",
        [](HistoryFixture& f) -> QWidget* {
            f.showData();
            CollectionSection* section = f.dataInspector().collectionSection();
            return section ? HistoryFixture::focusByClick(section->nameField()) : nullptr;
        },
        [](HistoryFixture& f) { return f.screens().name.get(); }, true, true, { "Pages", "Texts" } });
    cases.push_back({ "field name",
        [](HistoryFixture& f) -> QWidget* {
            f.showData();
            FieldsSection* fields = f.dataInspector().fieldsSection();
            return fields ? HistoryFixture::focusByClick(fields->rows()[0]->nameField()) : nullptr;
        },
        [](HistoryFixture& f) { return f.field(0).name; }, true, true, { "headline", "heading" } });
    cases.push_back({ "mode name",
        [](HistoryFixture& f) -> QWidget* {
            f.window->editor()->setMode(EditorMode::modes);
            test::drainEvents();
            auto* modes = qobject_cast<ModeInspectorView*>(f.window->editor()->inspector(EditorMode::modes));
            return modes ? HistoryFixture::focusByClick(modes->nameField()) : nullptr;
        },
        [](HistoryFixture& f) { return f.document->modes->activeMode().name; }, true, true, { "English", "British" } });
    return cases;
}

// The case's field in its project's window, focused as a user focuses it, with what the
// opening changed settled as a step of its own; null (and a failure) when it cannot be had.
QWidget* openSettled(HistoryFixture& f, const FieldCase& c)
{
    if (!f.window) {
        ADD_FAILURE() << "the project did not open";
        return nullptr;
    }
    QWidget* field = c.open(f);
    if (!field) {
        ADD_FAILURE() << "the field did not take the focus";
        return nullptr;
    }
    if (!f.endBurst()) {
        ADD_FAILURE() << "the history did not settle";
        return nullptr;
    }
    return field;
}

std::string fieldCaseName(const testing::TestParamInfo<FieldCase>& info)
{
    std::string name;
    bool upper = true;
    for (const char c : std::string(info.param.name)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

std::vector<FieldCase> fieldCasesThat(bool commitAtReturn)
{
    std::vector<FieldCase> cases = fieldCases();
    std::erase_if(cases, [&](const FieldCase& c) { return c.commitsAtReturn != commitAtReturn; });
    return cases;
}

} // namespace

class FieldHistory : public testing::TestWithParam<FieldCase> { };
// Fields that write to the document as they are typed in.
class LiveFieldHistory : public testing::TestWithParam<FieldCase> { };
// Fields whose typing waits for Return.
class DraftFieldHistory : public testing::TestWithParam<FieldCase> { };

// Typing in two bursts, then Undo: each step takes the document one state back, never forward,
// to where it was before the typing, and Redo walks forward through the same states. A field
// that commits at Return first undoes what it has not committed, by itself.
TEST_P(FieldHistory, UndoAndRedoInTheFieldStepTheDocumentStrictlyThroughItsStates)
{
    const FieldCase& c = GetParam();
    HistoryFixture f;
    QWidget* field = openSettled(f, c);
    ASSERT_TRUE(field);

    std::vector<std::string> states { c.stored(f) };
    std::vector<QString> shown { shownText(field) };
    for (const QString& burst : c.bursts) {
        if (c.replaces)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, burst);
        if (c.commitsAtReturn)
            QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(f.endBurst());
        states.push_back(c.stored(f));
        shown.push_back(shownText(field));
        ASSERT_NE(states.back(), states[states.size() - 2]) << "the typing did not reach the document";
    }
    if (c.commitsAtReturn) {
        // Typing not committed is the field's to undo; the document stays.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "9");
        pressHistoryKey(false);
        EXPECT_EQ(shownText(field), shown.back());
        EXPECT_EQ(c.stored(f), states.back());
    }

    for (std::size_t back = states.size() - 1; back-- > 0;) {
        pressHistoryKey(false);
        EXPECT_EQ(c.stored(f), states[back]) << "undo to state " << back;
        // The field stays open and shows what the document now holds.
        ASSERT_EQ(QApplication::focusWidget(), field) << "undo to state " << back;
        EXPECT_EQ(shownText(field), shown[back]) << "undo to state " << back;
    }
    // Past the typing Undo goes on into what came before it, never forward again.
    if (f.window->undoManager()->canUndo()) {
        pressHistoryKey(false);
        EXPECT_NE(c.stored(f), states[1]);
        EXPECT_NE(c.stored(f), states[2]);
        pressHistoryKey(true);
        EXPECT_EQ(c.stored(f), states[0]);
    }
    for (std::size_t forward = 1; forward < states.size(); ++forward) {
        pressHistoryKey(true);
        EXPECT_EQ(c.stored(f), states[forward]) << "redo to state " << forward;
        if (QApplication::focusWidget() == field) {
            EXPECT_EQ(shownText(field), shown[forward]) << "redo to state " << forward;
        }
    }
    EXPECT_FALSE(f.window->undoManager()->canRedo());
}

// Where the next key lands after Undo and Redo: at the end of what the step changed, as in every
// editor (where the undone typing began, after the retyped text), never at the caret's old number.
TEST_P(LiveFieldHistory, AfterUndoAndRedoTheNextKeyLandsAtTheChange)
{
    const FieldCase& c = GetParam();
    enum class Place { end, twoIn, all };
    struct Edit {
        const char* name;
        Place place;
        QString typed; // empty: the letter after the caret, typed again
        std::vector<bool> redoSteps;
        QString next;
    };
    const Edit edits[] = {
        { "typing at the end, undone and redone", Place::end, "AB", { false, true }, "C" },
        { "typing inside, undone", Place::twoIn, "XY", { false }, "|" },
        { "typing inside, undone and redone", Place::twoIn, "XY", { false, true }, "|" },
        { "the whole text replaced, undone", Place::all, "NEW", { false }, "Q" },
        { "the whole text replaced, undone and redone", Place::all, "NEW", { false, true }, "Q" },
        // The change could sit before the letter or after it: it sits where the typing was.
        { "a letter typed before the same letter, undone", Place::twoIn, QString(), { false }, "y" },
        { "a letter typed before the same letter, undone and redone", Place::twoIn, QString(), { false, true }, "y" },
    };
    HistoryFixture f;
    QWidget* field = openSettled(f, c);
    ASSERT_TRUE(field);
    const bool lines = qobject_cast<QTextEdit*>(field);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ASSERT_TRUE(f.endBurst());
        const QString before = shownText(field);
        const std::string storedBefore = c.stored(f);
        int start = 0;
        switch (edit.place) {
        case Place::end:
            QTest::keyClick(field, Qt::Key_End, lines ? Qt::ControlModifier : Qt::NoModifier);
            start = int(before.size());
            break;
        case Place::twoIn:
            QTest::keyClick(field, Qt::Key_Home, lines ? Qt::ControlModifier : Qt::NoModifier);
            QTest::keyClick(field, Qt::Key_Right);
            QTest::keyClick(field, Qt::Key_Right);
            start = std::min(2, int(before.size()));
            break;
        case Place::all:
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            break;
        }
        const QString letters = edit.typed.isEmpty() ? before.mid(start, 1) : edit.typed;
        if (letters.isEmpty())
            continue;
        QTest::keyClicks(field, letters);
        const QString typed = shownText(field);
        ASSERT_EQ(typed, edit.place == Place::all ? letters : QString(before).insert(start, letters));
        ASSERT_TRUE(f.endBurst());

        QString expected;
        int caret = 0;
        for (const bool redo : edit.redoSteps) {
            pressHistoryKey(redo);
            ASSERT_EQ(QApplication::focusWidget(), field);
            expected = redo ? typed : before;
            ASSERT_EQ(shownText(field), expected) << (redo ? "redo" : "undo");
            if (redo)
                caret = edit.place == Place::all ? int(letters.size()) : start + int(letters.size());
            else
                caret = edit.place == Place::all ? int(before.size()) : start;
            EXPECT_EQ(caretOf(field), caret) << (redo ? "after redo" : "after undo");
        }
        QTest::keyClicks(field, edit.next);
        expected.insert(caret, edit.next);
        EXPECT_EQ(shownText(field), expected);
        ASSERT_TRUE(f.endBurst());
        // The document holds the field's text wherever it held the text before.
        std::string stored = storedBefore;
        const std::string from = before.toStdString();
        const std::string to = expected.toStdString();
        if (from.empty())
            stored = to;
        for (std::size_t at = from.empty() ? std::string::npos : stored.find(from); at != std::string::npos; at = stored.find(from, at + to.size()))
            stored.replace(at, from.size(), to);
        EXPECT_EQ(c.stored(f), stored);
    }
}

// A letter typed before the same letter, then, after a pause, Undo: the next letter lands where
// the undone one was typed, not after the letter it repeated.
TEST(FieldHistoryCaret, AfterUndoTheNextLetterLandsWhereTheUndoneOneWasTyped)
{
    const std::vector<FieldCase> cases = fieldCases();
    const auto caseNamed = [&](const std::string& name) {
        return *std::find_if(cases.begin(), cases.end(), [&](const FieldCase& c) { return name == c.name; });
    };
    struct Repro {
        FieldCase field;
        std::function<void(HistoryFixture&)> write; // the text the field holds
        std::string text;
        QString typed;
        std::string expected;
    };
    const Repro repros[] = {
        { caseNamed("scene name"), [](HistoryFixture& f) { f.scene().name.set("Hero"); }, "Hero", "r", "Heyro" },
        { caseNamed("headline Input"),
            [](HistoryFixture& f) { f.headline(0).content.mutate([](TextContent& content) { content.text = "*Fast* and simple"; }); },
            "*Fast* and simple", "a", "*Fyast* and simple" },
    };
    for (const Repro& r : repros) {
        SCOPED_TRACE(r.field.name);
        HistoryFixture f;
        ASSERT_TRUE(f.window);
        r.write(f);
        ASSERT_TRUE(f.endBurst());
        QWidget* field = openSettled(f, r.field);
        ASSERT_TRUE(field);
        ASSERT_EQ(r.field.stored(f), r.text);
        const bool lines = qobject_cast<QTextEdit*>(field);
        QTest::keyClick(field, Qt::Key_Home, lines ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClicks(field, r.typed);
        ASSERT_TRUE(f.endBurst());
        pressHistoryKey(false);
        EXPECT_EQ(r.field.stored(f), r.text);
        QTest::keyClicks(field, "y");
        ASSERT_TRUE(f.endBurst());
        EXPECT_EQ(r.field.stored(f), r.expected);
    }
}

// Keys come in faster than the main loop turns: an Undo that arrives in the same turn as the
// letter before it takes back that letter alone, and Redo brings it back.
TEST(FieldHistoryInOneTurn, UndoRightAfterALetterTakesBackThatLetterAlone)
{
    const std::vector<FieldCase> cases = fieldCases();
    const FieldCase& name = *std::find_if(cases.begin(), cases.end(), [](const FieldCase& c) { return std::string(c.name) == "scene name"; });
    HistoryFixture f;
    ASSERT_TRUE(f.window);
    f.scene().name.set("Hero");
    ASSERT_TRUE(f.endBurst());
    QWidget* field = openSettled(f, name);
    ASSERT_TRUE(field);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "a");
    ASSERT_TRUE(f.endBurst());
    // No turn of the loop between the letter and the Undo.
    QTest::keyClicks(field, "b");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    test::drainEvents();
    EXPECT_EQ(name.stored(f), "Heroa");
    pressHistoryKey(true);
    EXPECT_EQ(name.stored(f), "Heroab");
    pressHistoryKey(false);
    pressHistoryKey(false);
    EXPECT_EQ(name.stored(f), "Hero");
}

// Undo goes from the field's own typing on into the document; Redo comes back the same way, the
// document first, and the typing Undo took back does not come back after it.
TEST_P(DraftFieldHistory, RedoComesBackThroughTheDocumentTheWayUndoWent)
{
    const FieldCase& c = GetParam();
    HistoryFixture f;
    QWidget* field = openSettled(f, c);
    ASSERT_TRUE(field);
    // An edit elsewhere in the project, the step before the typing.
    f.scene().name.set("Earlier");
    ASSERT_TRUE(f.endBurst());
    const std::string stored = c.stored(f);
    const QString shown = shownText(field);

    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "9");
    pressHistoryKey(false);
    EXPECT_EQ(shownText(field), shown) << "Undo took the field's typing";
    EXPECT_EQ(f.scene().name.get(), "Earlier");
    pressHistoryKey(false);
    EXPECT_EQ(f.scene().name.get(), "Hero") << "Undo went on into the document";
    pressHistoryKey(true);
    EXPECT_EQ(f.scene().name.get(), "Earlier") << "Redo brought the document's step back";
    EXPECT_EQ(shownText(field), shown);
    pressHistoryKey(true);
    EXPECT_EQ(shownText(field), shown);
    EXPECT_EQ(f.scene().name.get(), "Earlier");
    EXPECT_EQ(c.stored(f), stored);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// Undo of a committed edit shows the project's text with the caret where the edit was, not at
// the end of the text.
TEST_P(DraftFieldHistory, UndoOfACommittedEditPutsTheCaretAtTheChange)
{
    const FieldCase& c = GetParam();
    HistoryFixture f;
    auto* field = qobject_cast<QLineEdit*>(openSettled(f, c));
    ASSERT_TRUE(field);
    const QString shown = field->text();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(f.endBurst());
    ASSERT_EQ(field->text(), shown.mid(1));
    QTest::keyClick(field, Qt::Key_End);
    pressHistoryKey(false);
    EXPECT_EQ(field->text(), shown);
    EXPECT_EQ(field->cursorPosition(), 1);
    pressHistoryKey(true);
    EXPECT_EQ(field->text(), shown.mid(1));
    EXPECT_EQ(field->cursorPosition(), 0);
}

// With two projects open, a field's own menu in the window that is not active steps the project
// of that window, offers Undo and Redo as that project can take them, and leaves the caret at the
// change.
TEST(FieldHistoryMenu, StepsTheProjectOfTheFieldsOwnWindow)
{
    HistoryFixture f;
    ASSERT_TRUE(f.window);
    f.document->select(f.scene().id, std::nullopt);
    test::drainEvents();
    auto* section = f.sceneInspector().sectionAs<SceneSection>(InspectorSectionKind::scene);
    ASSERT_TRUE(section);
    QLineEdit* name = section->nameField();
    ASSERT_TRUE(HistoryFixture::focusByClick(name));
    QTest::keyClick(name, Qt::Key_End);
    ASSERT_TRUE(f.endBurst());
    QTest::keyClicks(name, "AB");
    ASSERT_TRUE(f.endBurst());
    ASSERT_EQ(f.scene().name.get(), "HeroAB");

    // The other project, active, with a step to undo and one to redo.
    const fs::path otherPath = f.temp.path() / "Other.tolvo";
    writeHistoryProject(otherPath);
    QPointer<ProjectWindow> other = test::openActiveProjectWindow(f.controller, otherPath);
    ASSERT_TRUE(other);
    MockupScene& otherScene = *other->document()->scenes.get()[0];
    const auto settled = [&] {
        test::drainEvents();
        f.clock->advance(std::chrono::seconds(1));
        return test::historySettled(*other);
    };
    otherScene.name.set("Second");
    ASSERT_TRUE(settled());
    other->document()->scenes.get()[0]->name.set("Third");
    ASSERT_TRUE(settled());
    other->undoManager()->undo();
    test::drainEvents();
    const auto otherName = [&] { return other->document()->scenes.get()[0]->name.get(); };
    ASSERT_EQ(otherName(), "Second");
    ASSERT_EQ(QApplication::activeWindow(), other.data());

    // The menu's items are those of the field's project: Redo is off though the active project
    // could redo.
    ASSERT_TRUE(other->undoManager()->canRedo());
    ASSERT_FALSE(f.window->undoManager()->canRedo());
    const auto menuStep = [&](HistoryStep which) {
        // Through the window, which turns the click into the field's menu as the platform does.
        QTest::mouseClick(f.window->windowHandle(), Qt::RightButton, {}, name->mapTo(f.window, QPoint(6, name->height() / 2)));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu opened";
        QAction* undo = menu->findChild<QAction*>("edit-undo");
        QAction* redo = menu->findChild<QAction*>("edit-redo");
        ASSERT_TRUE(undo && redo);
        EXPECT_EQ(undo->isEnabled(), f.window->undoManager()->canUndo());
        EXPECT_EQ(redo->isEnabled(), f.window->undoManager()->canRedo());
        QAction* step = which == HistoryStep::undo ? undo : redo;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(step).center());
        if (menu->isVisible())
            menu->close();
        test::drainEvents();
    };
    menuStep(HistoryStep::undo);
    EXPECT_EQ(f.scene().name.get(), "Hero");
    EXPECT_EQ(otherName(), "Second");
    EXPECT_EQ(name->text(), "Hero");
    EXPECT_EQ(name->cursorPosition(), 4);
    menuStep(HistoryStep::redo);
    EXPECT_EQ(f.scene().name.get(), "HeroAB");
    EXPECT_EQ(otherName(), "Second");
    EXPECT_EQ(name->cursorPosition(), 6);
    other->close();
    test::drainEvents();
}

INSTANTIATE_TEST_SUITE_P(EveryTextField, FieldHistory, testing::ValuesIn(fieldCases()), fieldCaseName);
INSTANTIATE_TEST_SUITE_P(EveryFieldWrittenAsTyped, LiveFieldHistory, testing::ValuesIn(fieldCasesThat(false)), fieldCaseName);
INSTANTIATE_TEST_SUITE_P(EveryFieldCommittedAtReturn, DraftFieldHistory, testing::ValuesIn(fieldCasesThat(true)), fieldCaseName);
