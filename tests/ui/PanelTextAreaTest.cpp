#include "ui/EditCommandTarget.h"
#include "ui/FieldUndo.h"
#include "ui/ModelBinding.h"
#include "ui/PanelTextArea.h"
#include "ui/PanelToggle.h"
#include "support/ScrollBarParts.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// A shown window with a text area and a line edit after it (where Tab should go).
struct TextAreaWindow {
    TextAreaWindow()
    {
        window.setFixedWidth(260);
        auto* layout = new QVBoxLayout(&window);
        area = new PanelTextArea("Text");
        next = new QLineEdit;
        toggle = new PanelToggle("Bold Highlights");
        layout->addWidget(area);
        layout->addWidget(next);
        layout->addWidget(toggle);
        layout->addStretch(1);
        area->onEdit = [this](const QString& text) { edits.push_back(text); };
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        area->editor()->setFocus();
    }

    void typeLines(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                QTest::keyClick(area->editor(), Qt::Key_Return);
            QTest::keyClicks(area->editor(), QStringLiteral("l%1").arg(i));
        }
    }

    QWidget window;
    PanelTextArea* area;
    QLineEdit* next;
    PanelToggle* toggle;
    std::vector<QString> edits;
};

} // namespace

TEST(PanelTextArea, GrowsBetweenItsLineBoundsAndThenScrolls)
{
    struct Case {
        int minLines, maxLines, typedLines, shownLines;
    };
    const Case cases[] = {
        { 2, 6, 0, 2 }, { 2, 6, 1, 2 }, { 2, 6, 4, 4 }, { 2, 6, 9, 6 },
        { 3, 8, 0, 3 }, { 3, 8, 8, 8 }, { 3, 8, 10, 8 },
        { 1, 3, 1, 1 }, { 1, 3, 2, 2 }, { 1, 3, 5, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minLines << "…" << c.maxLines << " with " << c.typedLines << " lines");
        TextAreaWindow w;
        w.area->setLineBounds(c.minLines, c.maxLines);
        w.typeLines(c.typedLines);
        test::drainEvents();
        EXPECT_EQ(w.area->lineCount(), std::max(1, c.typedLines));
        EXPECT_EQ(w.area->visibleLines(), c.shownLines);
        EXPECT_EQ(w.area->height(), w.area->sizeHint().height());
        const bool scrolls = w.area->editor()->verticalScrollBar()->maximum() > 0;
        EXPECT_EQ(scrolls, c.typedLines > c.maxLines);
    }
}

TEST(PanelTextArea, ALongLineWrapsIntoMoreLinesAndANarrowerFieldGrows)
{
    TextAreaWindow w;
    QTest::keyClicks(w.area->editor(), QStringLiteral("one two three four five six seven eight nine ten"));
    test::drainEvents();
    const int wide = w.area->lineCount();
    w.window.setFixedWidth(120);
    test::drainEvents();
    EXPECT_GT(w.area->lineCount(), wide);
    EXPECT_EQ(w.area->visibleLines(), std::clamp(w.area->lineCount(), 2, 6));
}

TEST(PanelTextArea, ReturnBreaksTheLineTabMovesOnAndEveryKeystrokeIsReported)
{
    TextAreaWindow w;
    QTest::keyClicks(w.area->editor(), "ab");
    QTest::keyClick(w.area->editor(), Qt::Key_Return);
    QTest::keyClick(w.area->editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(w.area->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(w.area->editor(), "c");
    EXPECT_EQ(w.area->text(), "ab\n\n\nc");
    const std::vector<QString> expected { "a", "ab", "ab\n", "ab\n\n", "ab\n\n\n", "ab\n\n\nc" };
    EXPECT_EQ(w.edits, expected);

    QTest::keyClick(w.area->editor(), Qt::Key_Tab);
    EXPECT_TRUE(w.next->hasFocus());
    EXPECT_EQ(w.area->text(), "ab\n\n\nc");
    QTest::keyClick(w.next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(w.area->editor()->hasFocus());
}

TEST(PanelTextArea, TheModelsTextNeitherMovesTheCaretNorCountsAsAnEdit)
{
    TextAreaWindow w;
    QTest::keyClicks(w.area->editor(), "hello");
    QTest::keyClick(w.area->editor(), Qt::Key_Left);
    QTest::keyClick(w.area->editor(), Qt::Key_Left);
    ASSERT_EQ(w.area->editor()->textCursor().position(), 3);
    const std::size_t typed = w.edits.size();

    // The refresh after the user's own keystroke shows the same text: nothing moves.
    w.area->setText("hello");
    EXPECT_EQ(w.area->editor()->textCursor().position(), 3);
    QTest::keyClicks(w.area->editor(), "X");
    EXPECT_EQ(w.area->text(), "helXlo");

    // A change from elsewhere is shown with the caret kept where the text allows, unreported.
    const std::size_t before = w.edits.size();
    w.area->setText("help me");
    EXPECT_EQ(w.area->text(), "help me");
    EXPECT_EQ(w.area->editor()->textCursor().position(), 4);
    w.area->setText("he");
    EXPECT_EQ(w.area->editor()->textCursor().position(), 2);
    EXPECT_EQ(w.edits.size(), before);
    EXPECT_EQ(before, typed + 1);
}

TEST(PanelTextArea, CtrlVPastesPlainTextAndRefusesAClipboardWithoutAny)
{
    struct Case {
        const char* name;
        std::function<QMimeData*()> clipboard;
        QString pasted;
    };
    const Case cases[] = {
        { "nothing", [] { return new QMimeData; }, "" },
        { "an image alone", [] {
             auto* data = new QMimeData;
             QImage image(8, 8, QImage::Format_RGB32);
             image.fill(Qt::red);
             data->setImageData(image);
             return data;
         }, "" },
        { "rich text", [] {
             auto* data = new QMimeData;
             data->setHtml("<b>Bold</b> and <i>italic</i>");
             data->setText("Bold and italic");
             return data;
         }, "Bold and italic" },
        { "markup alone", [] {
             auto* data = new QMimeData;
             data->setHtml("<p>Only <b>markup</b></p>");
             return data;
         }, "Only markup" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAreaWindow w;
        QTest::keyClicks(w.area->editor(), "ab ");
        QGuiApplication::clipboard()->setMimeData(c.clipboard());
        EXPECT_EQ(canPerformEditCommand(w.area->editor(), EditCommand::paste), !c.pasted.isEmpty());
        QTest::keyClick(w.area->editor(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.area->text(), "ab " + c.pasted);
        EXPECT_EQ(w.edits.back(), w.area->text());
        // Whatever the clipboard held, what follows is typed in the field's own plain face.
        QTest::keyClicks(w.area->editor(), "z");
        EXPECT_EQ(w.area->editor()->textCursor().charFormat().fontWeight(), QFont::Normal);
        EXPECT_FALSE(w.area->editor()->textCursor().charFormat().fontItalic());
    }
    QGuiApplication::clipboard()->clear();
}

// A window whose Undo and Redo count what reaches them, as the document's history would.
struct HistoryKeysWindow {
    explicit HistoryKeysWindow(QWidget& window)
    {
        auto* undo = new QAction(&window);
        undo->setShortcut(QKeySequence::Undo);
        QObject::connect(undo, &QAction::triggered, [this] { ++undos; });
        auto* redo = new QAction(&window);
        redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QObject::connect(redo, &QAction::triggered, [this] { ++redos; });
        window.addActions({ undo, redo });
    }
    int undos = 0;
    int redos = 0;
};

TEST(FieldUndo, AFieldThatCommitsLaterUndoesItsTypingThenLeavesTheKeysToTheWindow)
{
    TextAreaWindow w;
    HistoryKeysWindow history(w.window);
    QLineEdit* field = w.next;
    limitUndoToTyping(field);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(history.undos, 1);
    EXPECT_FALSE(canStepFieldHistory(field, HistoryStep::undo));

    // Typing is the field's to undo and redo; past it, the window's again.
    QTest::keyClicks(field, "x");
    EXPECT_TRUE(canStepFieldHistory(field, HistoryStep::undo));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(history.undos, 1);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "x");
    EXPECT_EQ(history.redos, 0);
    EXPECT_TRUE(stepFieldHistory(field, HistoryStep::undo));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(history.undos, 2);
    EXPECT_TRUE(stepFieldHistory(field, HistoryStep::redo));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(history.redos, 1);
    EXPECT_FALSE(stepFieldHistory(field, HistoryStep::redo));

    // Typing before the field last took the focus is no longer its to undo.
    QTest::keyClicks(field, "y");
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "xy");
    EXPECT_EQ(history.undos, 3);
}

// A field that writes as it is typed keeps no undo of its own: its keys and its menu's Undo and
// Redo are the document's, and what it shows from the model is all it holds.
TEST(FieldUndo, AFieldThatWritesAsItIsTypedLeavesEveryUndoAndRedoToTheDocument)
{
    TextAreaWindow w;
    auto* line = new QLineEdit;
    w.window.layout()->addWidget(line);
    line->show();
    useDocumentHistory(line);
    // The menu asks about and steps the document of the field it was opened on.
    using MenuStep = std::pair<QWidget*, HistoryStep>;
    std::vector<MenuStep> menuSteps;
    std::vector<QWidget*> asked;
    bool documentCanStep = true;
    setDocumentHistoryCommands({
        [&](QWidget* at, HistoryStep) {
            asked.push_back(at);
            return documentCanStep;
        },
        [&](QWidget* at, HistoryStep step) { menuSteps.push_back({ at, step }); },
    });

    for (QWidget* field : std::initializer_list<QWidget*> { w.area->editor(), line }) {
        SCOPED_TRACE(field->metaObject()->className());
        HistoryKeysWindow history(w.window);
        // Active again after the menu of the field before.
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, "ab");
        const QString typed = field == line ? line->text() : w.area->text();
        EXPECT_TRUE(usesDocumentHistory(field));
        EXPECT_FALSE(canStepFieldHistory(field, HistoryStep::undo));
        EXPECT_FALSE(stepFieldHistory(field, HistoryStep::undo));

        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(history.undos, 1);
        EXPECT_EQ(history.redos, 1);
        EXPECT_EQ(field == line ? line->text() : w.area->text(), typed);

        // Without a window command to take them, the keys step nothing of the field's.
        for (QAction* action : w.window.actions())
            w.window.removeAction(action);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field == line ? line->text() : w.area->text(), typed);

        // The field's own menu steps the document.
        QWidget* menuTarget = field == line ? field : w.area->editor()->viewport();
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(4, 4), menuTarget->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(menuTarget, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        auto* undo = menu->findChild<QAction*>("edit-undo");
        auto* redo = menu->findChild<QAction*>("edit-redo");
        ASSERT_TRUE(undo && redo);
        EXPECT_TRUE(undo->isEnabled());
        undo->trigger();
        redo->trigger();
        menu->close();
        EXPECT_EQ(menuSteps, (std::vector<MenuStep> { { field, HistoryStep::undo }, { field, HistoryStep::redo } }));
        EXPECT_EQ(asked, (std::vector<QWidget*> { field, field }));
        EXPECT_EQ(field == line ? line->text() : w.area->text(), typed);
        menuSteps.clear();
        asked.clear();
        test::drainEvents();
    }

    // With nothing to step in the document, the menu's items are off.
    documentCanStep = false;
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(4, 4), line->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(line, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->findChild<QAction*>("edit-undo")->isEnabled());
    menu->close();
    setDocumentHistoryCommands({});
    test::drainEvents();
}

// Text that an undo or redo brings puts the caret of the field its window's keys are in at the end
// of the change, for the turn in which the fields show the step; text from the model at any
// other time, or in a field without the keys, is shown as it always is.
TEST(FieldUndo, TextAnUndoOrRedoBringsPutsTheCaretAtTheChange)
{
    TextAreaWindow w;
    auto* line = new QLineEdit;
    w.window.layout()->addWidget(line);
    line->show();
    useDocumentHistory(line);
    struct Field {
        const char* name;
        QWidget* widget;
        std::function<void(const QString&)> show;
        std::function<int()> caret;
        std::function<void(int)> place;
    };
    const Field fields[] = {
        { "line", line, [&](const QString& text) { showModelText(line, text); }, [&] { return line->cursorPosition(); },
            [&](int at) { line->setCursorPosition(at); } },
        { "text area", w.area->editor(), [&](const QString& text) { w.area->setText(text); },
            [&] { return w.area->editor()->textCursor().position(); },
            [&](int at) {
                QTextCursor cursor = w.area->editor()->textCursor();
                cursor.setPosition(at);
                w.area->editor()->setTextCursor(cursor);
            } },
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        field.widget->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field.widget->hasFocus());
        field.show("Hero");
        field.place(2);
        field.show("HeroAB");
        EXPECT_EQ(field.caret(), 2) << "an assistant's edit";

        stepDocumentHistory(field.widget, HistoryStep::undo, [] {});
        field.show("Hero");
        EXPECT_EQ(field.caret(), 4) << "undo of typing at the end";
        test::drainEvents();
        field.place(2);
        stepDocumentHistory(field.widget, HistoryStep::redo, [] {});
        field.show("HeXYro");
        EXPECT_EQ(field.caret(), 4) << "redo of typing inside";
        test::drainEvents();
        field.show("HeXYro!");
        EXPECT_EQ(field.caret(), 4) << "an assistant's edit after the step was shown";

        // The other field, which the keys are not in, is shown the text as at any other time:
        // a line edit's caret goes to the end, a text area's stays where the text allows.
        const Field& other = field.widget == line ? fields[1] : fields[0];
        other.show("Hero");
        other.place(1);
        stepDocumentHistory(field.widget, HistoryStep::undo, [] {});
        other.show("Heroes");
        EXPECT_EQ(other.caret(), field.widget == line ? 1 : 6) << "the field without the keys";
        test::drainEvents();
    }
}

// A text area counts each "\r\n" of the project's text as the one line break it shows, so the
// caret an undo or redo puts at the change, or one kept where new text allows, lands where the
// change is, also at the end of the text.
TEST(FieldUndo, ATextAreaCountsATwoCharacterLineBreakAsOne)
{
    TextAreaWindow w;
    QTextEdit* editor = w.area->editor();
    ASSERT_TRUE(editor->hasFocus());
    const auto place = [&](int at) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(at);
        editor->setTextCursor(cursor);
    };
    const auto caret = [&] { return editor->textCursor().position(); };
    w.area->setText("one\r\ntwo\r\nthree");
    EXPECT_EQ(w.area->text(), "one\ntwo\nthree");

    // "x" typed after "two".
    place(7);
    stepDocumentHistory(editor, HistoryStep::redo, [] {});
    w.area->setText("one\r\ntwox\r\nthree");
    EXPECT_EQ(caret(), 8) << "redo of typing on the second line";
    test::drainEvents();
    stepDocumentHistory(editor, HistoryStep::undo, [] {});
    w.area->setText("one\r\ntwo\r\nthree");
    EXPECT_EQ(caret(), 7) << "undo of that typing";
    test::drainEvents();
    stepDocumentHistory(editor, HistoryStep::redo, [] {});
    w.area->setText("one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(caret(), 18) << "redo of a line added at the end";
    test::drainEvents();
    w.area->setText("a\r\nb\r\nc");
    EXPECT_EQ(caret(), 5) << "an assistant's edit that shortens the text";
    EXPECT_EQ(w.edits, std::vector<QString> {}) << "text shown from the project is no edit";
}

// Once Undo has passed from a field's own typing to the document, the field forgets the typing it
// could redo, so that Redo comes back through the document first; Redo passing to the document
// leaves the field's typing alone.
TEST(FieldUndo, UndoPassingToTheDocumentMakesAFieldForgetItsRedo)
{
    TextAreaWindow w;
    QLineEdit* field = w.next;
    limitUndoToTyping(field);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "x");
    int steps = 0;
    stepDocumentHistory(field, HistoryStep::redo, [&] { ++steps; });
    EXPECT_TRUE(canStepFieldHistory(field, HistoryStep::undo));
    ASSERT_TRUE(stepFieldHistory(field, HistoryStep::undo));
    ASSERT_TRUE(canStepFieldHistory(field, HistoryStep::redo));
    stepDocumentHistory(field, HistoryStep::undo, [&] { ++steps; });
    EXPECT_FALSE(canStepFieldHistory(field, HistoryStep::redo));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(steps, 2);
    test::drainEvents();
}

// Typing reports the text as it stands: a no-break space or a line separator from the model is
// not turned into another character by a keystroke elsewhere in the text.
TEST(PanelTextArea, TypingKeepsTheCharactersTheTextHeld)
{
    TextAreaWindow w;
    const QString held = QStringLiteral("Bonjour\u00A0! 10\u202Fkm\nsecond line");
    w.area->setText(held);
    QTest::keyClick(w.area->editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.area->editor(), "s");
    ASSERT_FALSE(w.edits.empty());
    EXPECT_EQ(w.edits.back().toStdString(), (held + "s").toStdString());
    EXPECT_EQ(w.area->text().toStdString(), (held + "s").toStdString());
    // The field showing the held text again is no change to it.
    const std::size_t edits = w.edits.size();
    w.area->setText(held + "s");
    EXPECT_EQ(w.edits.size(), edits);
    EXPECT_EQ(w.area->editor()->textCursor().position(), int(held.size()) + 1);
}

TEST(PanelTextArea, TextFromTheModelKeepsTheCaretWhereTheTextAllows)
{
    TextAreaWindow w;
    QTextEdit* editor = w.area->editor();
    w.area->setText("From the model");
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Left);
    w.area->setText("From the model, changed");
    EXPECT_EQ(editor->textCursor().position(), 13);
    w.area->setText("From");
    EXPECT_EQ(editor->textCursor().position(), 4);
    EXPECT_EQ(w.edits, std::vector<QString> {});
}

TEST(PanelTextArea, ItScrollsWithThePanelsScrollBarWithoutArrowButtons)
{
    TextAreaWindow w;
    w.typeLines(9);
    test::drainEvents();
    QScrollBar* bar = w.area->editor()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    for (QStyle::SubControl arrow : { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine })
        EXPECT_TRUE(test::scrollBarPart(*bar, arrow).isEmpty());
    EXPECT_LE(bar->width(), 10);
    // Scrolled to the caret, the field starts at a whole line and shows nothing of the one above.
    const QTextBlock top = w.area->editor()->cursorForPosition(QPoint(4, 1)).block();
    const QRectF line = w.area->editor()->document()->documentLayout()->blockBoundingRect(top);
    EXPECT_NEAR(bar->value(), line.top(), 1);
}

TEST(PanelToggle, ReportsTheNewStateAndShowsOnlyWhatItsHostPassesBack)
{
    TextAreaWindow w;
    PanelToggle* toggle = w.toggle;
    std::vector<bool> reported;
    toggle->onToggle = [&](bool on) { reported.push_back(on); };

    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->switchRect().center().toPoint());
    EXPECT_EQ(reported, std::vector<bool> { true });
    EXPECT_FALSE(toggle->isOn());

    toggle->setOn(true);
    // The title is part of the hit area too.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(4, toggle->height() / 2));
    EXPECT_EQ(reported, (std::vector<bool> { true, false }));
    EXPECT_TRUE(toggle->isOn());

    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(reported.size(), 3u);

    toggle->setEnabled(false);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->switchRect().center().toPoint());
    EXPECT_EQ(reported.size(), 3u);
    EXPECT_EQ(toggle->accessibleName(), "Bold Highlights");
}
