#include "OverlayFixture.h"
#include "canvas/InlineTextEditor.h"
#include "data/DataCollection.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The headline being edited on the stand-in artboard, beside a field standing in for the scene's
// viewport, which takes the keyboard back when the editing ends; the window has an undo action
// on Ctrl+Z, as the Edit menu does.
struct EditorFixture : OverlayFixture {
    EditorFixture()
    {
        window.resize(artboard.width(), artboard.height() + 40);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(viewport);
        artboard.setParent(&window);
        layout->addWidget(&artboard);
        artboard.setFixedSize(artboard.size());
        auto* undoAction = new QAction("Undo", &window);
        undoAction->setShortcut(QKeySequence::Undo);
        QObject::connect(undoAction, &QAction::triggered, [this] { ++menuUndos; });
        window.addAction(undoAction);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        viewport->setFocus();
    }

    ~EditorFixture() { artboard.setParent(nullptr); }

    // What the viewport does on a double-click on the headline; then the artboard shows the editor.
    void beginEditing()
    {
        headline().isEditing.set(true);
        editor = std::make_unique<InlineTextEditor>(*document, scene().id, headlineID, zoom, &artboard);
        editor->setFocusReturnTarget(viewport);
        editor->show();
        drainEvents();
    }

    QTextEdit* field() const { return editor->field(); }

    QWidget window;
    QLineEdit* viewport = new QLineEdit(&window);
    int menuUndos = 0;
    std::unique_ptr<InlineTextEditor> editor;
};

} // namespace

TEST(InlineTextEditor, TheFieldLiesOverTheBoxInTheLayersFaceAtTheZoom)
{
    EditorFixture f;
    f.beginEditing();
    ASSERT_TRUE(f.field()->isVisible());
    EXPECT_TRUE(f.field()->hasFocus());
    EXPECT_EQ(f.editor->frameRect(), Rect(27.5, 90, 275, 70));
    EXPECT_EQ(f.field()->toPlainText(), "Ship faster");
    EXPECT_EQ(InlineTextEditor::placeholderText(), "Text");
    EXPECT_EQ(f.field()->accessibleName(), "Text");
    // A middle-aligned line sits in the middle of the box.
    const QRect field = f.field()->geometry();
    EXPECT_NEAR(field.center().y(), 125, 1);
    EXPECT_NEAR(field.width(), 275, 1);
    EXPECT_EQ(f.field()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);

    // Clicks reach the field over the box only; elsewhere they reach the layers underneath.
    EXPECT_EQ(f.artboard.childAt(QPoint(40, 95)), f.editor.get());
    EXPECT_EQ(f.artboard.childAt(QPoint(20, 40)), nullptr);
}

TEST(InlineTextEditor, FontsAreTheRenderersFaceAtTheZoomedSize)
{
    TextContent content;
    content.fontSize = 110;
    content.weight = TextWeight::heavy;
    // At zoom 0.25 a layer of 110 points is edited in a 27.5 point (logical pixel) font.
    const QFont font = inlineEditorFont(content, 0.25);
    EXPECT_NEAR(QFontInfo(font).pixelSize(), 27.5, 0.6);
    EXPECT_EQ(font.weight(), QFont::ExtraBold);

    // A family that is not installed falls back to the system font of the weight.
    content.fontFamily = "No Such Family Anywhere";
    content.weight = TextWeight::semibold;
    const QFont fallback = inlineEditorFont(content, 0.5);
    EXPECT_EQ(fallback.weight(), QFont::DemiBold);
    EXPECT_NEAR(QFontInfo(fallback).pixelSize(), 55, 0.6);
}

TEST(InlineTextEditor, TheFieldSitsAtTheTopMiddleOrBottomOfTheBox)
{
    const Rect frame(10, 20, 200, 100);
    EXPECT_EQ(inlineFieldRect(frame, 30, TextVerticalAlignment::top), Rect(10, 20, 200, 30));
    EXPECT_EQ(inlineFieldRect(frame, 30, TextVerticalAlignment::middle), Rect(10, 55, 200, 30));
    EXPECT_EQ(inlineFieldRect(frame, 30, TextVerticalAlignment::bottom), Rect(10, 90, 200, 30));
    EXPECT_EQ(inlineFieldRect(frame, 300, TextVerticalAlignment::bottom), frame);
}

TEST(InlineTextEditor, EveryKeystrokeReachesTheLayerAndShiftReturnBreaksTheLine)
{
    EditorFixture f;
    f.beginEditing();
    QTest::keyClick(f.field(), Qt::Key_Exclam);
    EXPECT_EQ(f.headline().content.get().text, "Ship faster!");
    QTest::keyClick(f.field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.field(), "Now");
    EXPECT_EQ(f.headline().content.get().text, "Ship faster!\nNow");
    EXPECT_TRUE(f.headline().isEditing.get());

    // Deleting everything stores an empty text; the placeholder is not written.
    f.field()->selectAll();
    QTest::keyClick(f.field(), Qt::Key_Backspace);
    EXPECT_EQ(f.headline().content.get().text, "");
}

TEST(InlineTextEditor, ReturnAndEnterEndTheEditingAndGiveTheKeyboardBack)
{
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        EditorFixture f;
        f.beginEditing();
        QTest::keyClicks(f.field(), "!");
        QTest::keyClick(f.field(), key);
        EXPECT_FALSE(f.headline().isEditing.get()) << key;
        // Escape too keeps what was typed.
        EXPECT_EQ(f.headline().content.get().text, "Ship faster!") << key;
        EXPECT_TRUE(f.viewport->hasFocus()) << key;
        drainEvents();
        EXPECT_FALSE(f.field()->isVisible()) << key;
    }
}

TEST(InlineTextEditor, LosingTheFocusEndsTheEditing)
{
    EditorFixture f;
    f.beginEditing();
    QTest::keyClicks(f.field(), "A");
    f.viewport->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(f.headline().isEditing.get());
    EXPECT_EQ(f.headline().content.get().text, "Ship fasterA");
}

// Every keystroke is already the document's, so Ctrl+Z there is the window's Undo, typed or not;
// the field never steps the text itself.
TEST(InlineTextEditor, CtrlZInsideTheFieldIsTheWindowsUndo)
{
    EditorFixture f;
    f.beginEditing();
    QTest::keyClick(f.field(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.menuUndos, 1);
    QTest::keyClicks(f.field(), " now");
    ASSERT_EQ(f.headline().content.get().text, "Ship faster now");
    QTest::keyClick(f.field(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.menuUndos, 2);
    EXPECT_EQ(f.field()->toPlainText(), "Ship faster now");
    EXPECT_EQ(f.headline().content.get().text, "Ship faster now");
    EXPECT_TRUE(f.headline().isEditing.get());
}

TEST(InlineTextEditor, CtrlVPastesPlainTextAndNothingFromAClipboardWithoutText)
{
    EditorFixture f;
    f.beginEditing();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto* picture = new QMimeData;
    picture->setImageData(image);
    for (QMimeData* data : { new QMimeData, picture }) {
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(f.field(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.headline().content.get().text, "Ship faster");
    }
    auto* rich = new QMimeData;
    rich->setHtml("<span style=\"color:red\"> today</span>");
    rich->setText(" today");
    QGuiApplication::clipboard()->setMimeData(rich);
    QTest::keyClick(f.field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.headline().content.get().text, "Ship faster today");
    QGuiApplication::clipboard()->clear();
}

TEST(InlineTextEditor, ChangesFromElsewhereShowInTheField)
{
    EditorFixture f;
    f.beginEditing();
    TextContent content = f.headline().content.get();
    content.text = "From the assistant";
    content.verticalAlignment = TextVerticalAlignment::bottom;
    content.alignment = TextAlignmentOption::trailing;
    f.headline().content.set(content);
    drainEvents();
    EXPECT_EQ(f.field()->toPlainText(), "From the assistant");
    EXPECT_EQ(f.field()->geometry().bottom() + 1, 160); // the bottom of the box
    EXPECT_EQ(f.field()->document()->defaultTextOption().alignment(), Qt::AlignRight | Qt::AlignAbsolute);

    // A keystroke keeps what came from elsewhere as it was, no-break spaces too.
    content.text = "10\u00A0km";
    f.headline().content.set(content);
    drainEvents();
    QTest::keyClick(f.field(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(f.field(), Qt::Key_Exclam);
    EXPECT_EQ(f.headline().content.get().text, "10\u00A0km!");
}

TEST(InlineTextEditor, TypingIntoALinkedLayerWritesTheLinkedCellOfTheActiveMode)
{
    EditorFixture f;
    const auto collection = f.document->addCollection("Texts", { DataField { UUID(), "title", DataFieldType::text, true } });
    const UUID field = collection->fields.peek()[0].id;
    const UUID row = collection->rows.peek()[0].id;
    f.headline().link.set(DataLink { collection->id, field, row });
    f.beginEditing();
    QTest::keyClicks(f.field(), "!");
    EXPECT_EQ(f.headline().content.get().text, "Ship faster!");
    EXPECT_EQ(collection->value(row, field, f.document->modes->activeModeID.get()), DataValue::text("Ship faster!"));
    EXPECT_TRUE(f.scene().forks.get().empty());
}

// Undoing what was typed brings the layer back under its id: the editing goes on in the field,
// which shows the text the document now holds.
TEST(InlineTextEditor, AnUndoOfTheTypingKeepsTheEditingAndShowsTheRestoredText)
{
    EditorFixture f;
    f.beginEditing();
    QTest::keyClicks(f.field(), " now");
    f.settle();
    ASSERT_EQ(f.undo->undoCount(), 1u);

    f.undo->undo();
    drainEvents();
    EXPECT_EQ(f.headline().content.get().text, "Ship faster");
    EXPECT_TRUE(f.headline().isEditing.get());
    EXPECT_TRUE(f.field()->isVisible());
    EXPECT_TRUE(f.field()->hasFocus());
    EXPECT_EQ(f.field()->toPlainText(), "Ship faster");
    EXPECT_EQ(f.field()->textCursor().position(), 11);
}

TEST(InlineTextEditor, WhenTheLayerGoesTheEditingEndsAndTheViewportGetsTheKeyboard)
{
    EditorFixture f;
    f.beginEditing();
    QTest::keyClicks(f.field(), " now");
    f.document->deleteLayers({ *f.scene().findLayer(f.headlineID) });
    drainEvents();
    EXPECT_FALSE(f.field()->isVisible());
    EXPECT_TRUE(f.viewport->hasFocus());
}
