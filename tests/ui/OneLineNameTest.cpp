#include "ui/OneLineName.h"

#include "support/TestSupport.h"
#include "ui/EditCommandTarget.h"
#include "ui/FieldUndo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace tolvo;

TEST(OneLineName, LineBreaksAndTabsBecomeSpacesAndOtherControlCharactersGo)
{
    const struct {
        const char* name;
        QString text;
        int caret;
        QString shown;
        int shownCaret;
    } cases[] = {
        { "plain", QStringLiteral("Hero"), 2, QStringLiteral("Hero"), 2 },
        { "tab", QStringLiteral("Spring\tSale"), 11, QStringLiteral("Spring Sale"), 11 },
        { "line breaks of every kind", QStringLiteral("a\nb\rc\r\nd\u2028e\u2029f\x0B" "g\x0Ch\u0085i"), 0,
            QStringLiteral("a b c d e f g h i"), 0 },
        { "CR LF is one space, the caret after it", QStringLiteral("One\r\nTwo"), 5, QStringLiteral("One Two"), 4 },
        { "bell and start of heading dropped", QStringLiteral("Sa\x01le\x07!"), 7, QStringLiteral("Sale!"), 5 },
        { "caret before what goes stays", QStringLiteral("ab\x01\x02" "cd"), 1, QStringLiteral("abcd"), 1 },
        { "delete and C1 controls", QStringLiteral("x\x7F\u0090y"), 3, QStringLiteral("xy"), 1 },
        { "joiners and emoji stay", QStringLiteral("👩\u200D💻 Team"), 0, QStringLiteral("👩\u200D💻 Team"), 0 },
        { "only controls", QStringLiteral("\x01\x02"), 2, QString(), 0 },
    };
    for (const auto& c : cases) {
        const OneLineNameText shown = oneLineName(c.text, c.caret);
        EXPECT_EQ(shown.text, c.shown) << c.name;
        EXPECT_EQ(shown.caret, c.shownCaret) << c.name;
    }
}

TEST(OneLineName, APastedNameLandsOnOneLineWithTheCaretAfterItWhileShownTextStaysAsItIs)
{
    QLineEdit field;
    keepNameOnOneLine(&field);
    field.setText(QStringLiteral("Set\tby the program"));
    EXPECT_EQ(field.text(), QStringLiteral("Set\tby the program"));

    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("Spring\tSale\r\nNow\x01\x07!"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&field, QStringLiteral("X"));
    EXPECT_EQ(field.text(), QStringLiteral("Spring Sale Now!X"));
}

namespace {

// A name field's window, with a second field to hold the keys when the name field has not.
struct NameFieldWindow {
    NameFieldWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        keepNameOnOneLine(field);
        field->setText("Hero");
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QLineEdit* field = new QLineEdit;
    QLineEdit* other = new QLineEdit;
};

// What the standard context menu of `field`, opened by the mouse, offers as Paste.
QAction* menuPaste(QLineEdit* field)
{
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(4, 4), field->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(field, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith("&Paste"))
            return action;
    }
    return nullptr;
}

} // namespace

// Text cleaned to one line goes in by every way in without costing the field its history: Undo
// takes back what went in and then the typing before it, whatever holds the keys for the field.
TEST(OneLineName, WhatGoesInIsCleanedAsOneStepOfTheFieldsUndo)
{
    const QString dirty = QStringLiteral("Line one\r\nLine two\x07");
    const QString clean = QStringLiteral("Line one Line two");
    struct Way {
        const char* name;
        std::function<void(NameFieldWindow&)> enter;
        // An input method's text is typing, part of the step being typed.
        bool ownStep = true;
    };
    const Way ways[] = {
        { "pasted with the keys",
            [&](NameFieldWindow& w) {
                QApplication::clipboard()->setText(dirty);
                QTest::keyClick(w.field, Qt::Key_V, Qt::ControlModifier);
            } },
        { "pasted from the Edit menu",
            [&](NameFieldWindow& w) {
                QApplication::clipboard()->setText(dirty);
                performEditCommand(w.field, EditCommand::paste);
            } },
        { "pasted from the field's menu",
            [&](NameFieldWindow& w) {
                QApplication::clipboard()->setText(dirty);
                QAction* paste = menuPaste(w.field);
                ASSERT_TRUE(paste);
                paste->trigger();
                QApplication::activePopupWidget()->close();
            } },
        { "pasted from the menu of a field on the project's history",
            [&](NameFieldWindow& w) {
                useDocumentHistory(w.field);
                QApplication::clipboard()->setText(dirty);
                QAction* paste = menuPaste(w.field);
                ASSERT_TRUE(paste);
                paste->trigger();
                QApplication::activePopupWidget()->close();
            } },
        { "dropped while another field has the keys",
            [&](NameFieldWindow& w) {
                w.other->setFocus();
                ASSERT_TRUE(w.other->hasFocus());
                QMimeData data;
                data.setText(dirty);
                const QPoint end(w.field->width() - 4, w.field->height() / 2);
                const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
                QDragEnterEvent enter(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w.field, &enter);
                QDragMoveEvent move(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w.field, &move);
                QDropEvent drop(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w.field, &drop);
                EXPECT_TRUE(drop.isAccepted());
            } },
        { "committed by an input method",
            [&](NameFieldWindow& w) {
                QInputMethodEvent input;
                input.setCommitString(dirty);
                QApplication::sendEvent(w.field, &input);
            },
            false },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        NameFieldWindow w;
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_End);
        QTest::keyClicks(w.field, "xy");
        way.enter(w);
        test::drainEvents();
        EXPECT_EQ(w.field->text(), "Heroxy" + clean);
        EXPECT_EQ(w.field->cursorPosition(), w.field->text().size());
        w.field->undo();
        EXPECT_EQ(w.field->text(), way.ownStep ? QStringLiteral("Heroxy") : QStringLiteral("Hero"));
        if (way.ownStep) {
            w.field->undo();
            EXPECT_EQ(w.field->text(), "Hero");
        }
        w.field->redo();
        w.field->redo();
        EXPECT_EQ(w.field->text(), "Heroxy" + clean);
    }
}

// A paste into a field just emptied is a step of its own: the first Undo takes back only the
// paste and leaves the field empty, the second brings back the name that was deleted.
TEST(OneLineName, APasteIntoAnEmptiedFieldIsAStepOfItsOwn)
{
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> paste;
    } ways[] = {
        { "with the keys", [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); } },
        { "from the Edit menu", [](QLineEdit* field) { performEditCommand(field, EditCommand::paste); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        NameFieldWindow w;
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        ASSERT_TRUE(w.field->text().isEmpty());
        QApplication::clipboard()->setText(QStringLiteral("Line one\nLine two"));
        way.paste(w.field);
        EXPECT_EQ(w.field->text(), "Line one Line two");
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.field->text(), "");
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.field->text(), "Hero");
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.field->text(), "Line one Line two");
    }
}

// A line or paragraph separator typed by a key (a keyboard layout or a tool that types it) goes
// in as a space, as part of the typing; other typing stays as it is.
TEST(OneLineName, TypedLineAndParagraphSeparatorsBecomeSpaces)
{
    NameFieldWindow w;
    w.field->setFocus();
    QTest::keyClick(w.field, Qt::Key_End);
    QTest::keyClicks(w.field, "a");
    for (const char16_t separator : { u'\u2028', u'\u2029' }) {
        QTest::sendKeyEvent(QTest::Click, w.field, Qt::Key_unknown, QString(QChar(separator)), Qt::NoModifier);
        QTest::keyClicks(w.field, "b");
    }
    EXPECT_EQ(w.field->text(), "Heroa b b");
    EXPECT_EQ(w.field->cursorPosition(), w.field->text().size());
    // It was typed: one step with the letters around it.
    w.field->undo();
    EXPECT_EQ(w.field->text(), "Hero");
}
