#include "ui/Dialogs.h"
#include "support/TestSupport.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace tolvo;

namespace {

using Role = MessageButton::Role;

// The dialog of the given type that a dialogs request opened over `window`, once it has the keyboard.
template <typename Dialog>
Dialog* openedOver(QWidget& window)
{
    Dialog* dialog = nullptr;
    test::spinUntil([&] {
        dialog = window.findChild<Dialog*>();
        return dialog && dialog->isVisible() && QApplication::activeWindow() == dialog;
    });
    return dialog;
}

struct ReturnCase {
    const char* name;
    std::vector<MessageButton> buttons;
    int chosen; // the button Return runs
};

// Opens a dialog over a window of its own with `open`, then presses Return as a person does:
// through the dialog's window to whatever has the focus there (a prompt's field). Gives the answer.
template <typename Dialog, typename Answer>
std::optional<Answer> answerToReturn(const std::function<void(QWidget*, std::function<void(Answer)>)>& open)
{
    QWidget window;
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return std::nullopt;
    std::optional<Answer> answer;
    open(&window, [&](Answer given) { answer = given; });
    Dialog* dialog = openedOver<Dialog>(window);
    if (!dialog)
        return std::nullopt;
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    test::spinUntil([&] { return answer.has_value(); });
    return answer;
}

} // namespace

TEST(Dialogs, ReturnInAMessageRunsTheSafeChoiceNeverTheDestructiveOne)
{
    const ReturnCase cases[] = {
        { "delete question", { { "Delete Mode", Role::destructive }, { "Cancel", Role::cancel } }, 1 },
        { "replace question", { { "Replace", Role::destructive }, { "Cancel", Role::cancel } }, 1 },
        { "save question", { { "Save", Role::normal }, { "Don’t Save", Role::destructive }, { "Cancel", Role::cancel } }, 0 },
        { "cancel listed first", { { "Cancel", Role::cancel }, { "Delete Field", Role::destructive } }, 0 },
        { "only OK", {}, 0 },
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRequest request;
        request.text = "Delete “EN”?";
        request.informativeText = "The values typed in “EN” and the layers customized for it will be removed.";
        request.buttons = c.buttons;
        const auto answer = answerToReturn<QMessageBox, MessageAnswer>(
            [&](QWidget* window, std::function<void(MessageAnswer)> done) { QtDialogs().showMessage(window, request, done); });
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->button, c.chosen);
    }
}

TEST(Dialogs, ReturnInAPromptsFieldRunsTheSafeChoiceNeverTheDestructiveOne)
{
    const ReturnCase cases[] = {
        { "new mode", { { "Copy of EN", Role::normal }, { "Empty", Role::normal }, { "Cancel", Role::cancel } }, 0 },
        { "destructive first", { { "Discard", Role::destructive }, { "Keep", Role::normal }, { "Cancel", Role::cancel } }, 1 },
        { "only destructive and cancel", { { "Discard", Role::destructive }, { "Cancel", Role::cancel } }, 1 },
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChoicePromptRequest request;
        request.title = "New Mode";
        request.message = "Every collection gets the mode.";
        request.text = "DE";
        request.buttons = c.buttons;
        const auto answer = answerToReturn<QDialog, ChoicePromptAnswer>(
            [&](QWidget* window, std::function<void(ChoicePromptAnswer)> done) { QtDialogs().choicePrompt(window, request, done); });
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->button, c.chosen);
        EXPECT_EQ(answer->text, "DE");
    }
}

TEST(Dialogs, AlertsAreWideEnoughThatShortMessagesKeepToOneOrTwoLines)
{
    const std::pair<const char*, int> cases[] = {
        { "This isn’t a Tolvo project.", 1 },
        { "Its 12 rows will be removed.", 1 },
        { "The values typed in “German (Switzerland)” and the layers customized for it will be removed.", 2 },
        { "Every mode will show the EN values of “subtitle”; the other modes’ values will be removed.", 2 },
    };
    for (const auto& [message, lines] : cases) {
        SCOPED_TRACE(message);
        QWidget window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        MessageRequest request;
        request.text = "Delete “German (Switzerland)”?";
        request.informativeText = message;
        request.buttons = { { "Delete Mode", Role::destructive }, { "Cancel", Role::cancel } };
        QtDialogs().showMessage(&window, request, [](MessageAnswer) {});
        QMessageBox* box = openedOver<QMessageBox>(window);
        ASSERT_TRUE(box);
        auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        ASSERT_TRUE(label);
        ASSERT_TRUE(test::spinUntil([&] { return label->isVisible() && label->width() > 0; }));
        const QFontMetrics metrics(label->font());
        const QRect laidOut = metrics.boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
        EXPECT_EQ(qRound(double(laidOut.height()) / metrics.lineSpacing()), lines) << label->width();
        box->reject();
    }
}

TEST(Dialogs, DestructiveButtonsReadInTheDestructiveColourTheOthersDoNot)
{
    const std::vector<MessageButton> buttons = { { "Delete Mode", Role::destructive }, { "Keep", Role::normal }, { "Cancel", Role::cancel } };
    const std::function<void(QWidget*)> opens[] = {
        [&](QWidget* window) {
            MessageRequest request;
            request.text = "Delete “EN”?";
            request.buttons = buttons;
            QtDialogs().showMessage(window, request, [](MessageAnswer) {});
        },
        [&](QWidget* window) {
            ChoicePromptRequest request;
            request.title = "Delete Mode";
            request.buttons = buttons;
            QtDialogs().choicePrompt(window, request, [](ChoicePromptAnswer) {});
        },
    };
    for (const auto& open : opens) {
        QWidget window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        open(&window);
        QDialog* dialog = openedOver<QDialog>(window);
        ASSERT_TRUE(dialog);
        std::map<QString, QColor> colors;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            colors[button->text()] = button->palette().color(QPalette::Active, QPalette::ButtonText);
        ASSERT_EQ(colors.size(), 3u);
        EXPECT_EQ(colors["Delete Mode"], WindowTheme::colors().red);
        EXPECT_NE(colors["Keep"], WindowTheme::colors().red);
        EXPECT_NE(colors["Cancel"], WindowTheme::colors().red);
        dialog->reject();
    }
}

// A name of many letters without a space breaks inside the dialog instead of widening it past
// what a short one takes.
TEST(Dialogs, ANameWithoutSpacesBreaksInsideTheDialogInsteadOfWideningIt)
{
    const QString name = QString("GermanAustriaSpringCampaign").repeated(8).left(200);
    const struct {
        const char* name;
        std::function<void(QWidget*)> open;
    } cases[] = {
        { "alert",
            [&](QWidget* window) {
                MessageRequest request;
                request.text = "Delete “" + name + "”?";
                request.informativeText = "The values typed in “" + name + "” will be removed.";
                request.buttons = { { "Delete Mode", Role::destructive }, { "Cancel", Role::cancel } };
                QtDialogs().showMessage(window, request, [](MessageAnswer) {});
            } },
        { "prompt",
            [&](QWidget* window) {
                PromptRequest request;
                request.title = "Rename";
                request.message = "A new name for “" + name + "”:";
                QtDialogs().prompt(window, request, [](std::optional<QString>) {});
            } },
        { "choice prompt",
            [&](QWidget* window) {
                ChoicePromptRequest request;
                request.title = "Customize for " + name + "?";
                request.message = "Every collection gets “" + name + "”.";
                request.buttons = { { "OK", Role::normal }, { "Cancel", Role::cancel } };
                QtDialogs().choicePrompt(window, request, [](ChoicePromptAnswer) {});
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1200, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        c.open(&window);
        QDialog* dialog = openedOver<QDialog>(window);
        ASSERT_TRUE(dialog);
        EXPECT_LE(dialog->width(), 640);
        // Every one of Qt's labels shows its text within its own width (the kit's label breaks
        // long words itself).
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || qobject_cast<WrappedLabel*>(label))
                continue;
            const QFontMetrics metrics(label->font());
            const QRect laidOut = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 10000), Qt::TextWordWrap, label->text());
            EXPECT_LE(laidOut.width(), label->contentsRect().width() + 1) << label->text().left(30).toStdString();
        }
        dialog->reject();
    }
}

namespace {

// The glyphs `text` is shaped into in `font`, laid out whole on one line.
std::vector<quint32> shapedGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        glyphs.insert(glyphs.end(), indexes.begin(), indexes.end());
    }
    return glyphs;
}

// Where each of the label's shown lines ends in its text; a line's trailing spaces are not drawn.
std::vector<qsizetype> lineEnds(const WrappedLabel& label)
{
    std::vector<qsizetype> ends;
    const QString text = label.text();
    qsizetype at = 0;
    for (const QString& line : label.shownLines()) {
        while (at < text.size() && text.at(at).isSpace() && !text.mid(at).startsWith(line))
            ++at;
        if (!text.mid(at).startsWith(line))
            return {};
        at += line.size();
        ends.push_back(at);
    }
    return ends;
}

} // namespace

// A long name without spaces is shown in alerts and prompts as it was given: no character is
// added to let it break (Arabic letters keep their joined forms, a flag and a family of emoji
// stay one picture each), each line ends between two graphemes, and Ctrl+C in an alert copies the
// text as it was given.
TEST(Dialogs, ALongNameShowsAsGivenShapedWholeAndBreaksBetweenGraphemes)
{
    const std::vector<std::pair<const char*, QString>> names = {
        { "Arabic", QString("حملةالربيعالنسخةالنهائيةلصفحةالمتجر").repeated(6).left(200) },
        { "CJK", QString("春季活动最终版本商店页面").repeated(17).left(200) },
        { "emoji sequences", QString("🇩🇪👨‍👩‍👧‍👦👍🏽🏳️‍🌈").repeated(12) },
    };
    for (const auto& [script, name] : names) {
        const QString title = "Delete “" + name + "”?";
        const QString message = "The values typed in “" + name + "” will be removed.";
        const struct {
            const char* kind;
            std::function<void(QWidget*)> open;
            QStringList shown;
        } cases[] = {
            { "alert",
                [&](QWidget* window) {
                    MessageRequest request;
                    request.text = title;
                    request.informativeText = message;
                    request.buttons = { { "Delete Mode", Role::destructive }, { "Cancel", Role::cancel } };
                    QtDialogs().showMessage(window, request, [](MessageAnswer) {});
                },
                { title, message } },
            { "prompt",
                [&](QWidget* window) {
                    PromptRequest request;
                    request.title = "Rename";
                    request.message = message;
                    QtDialogs().prompt(window, request, [](std::optional<QString>) {});
                },
                { message } },
            { "choice prompt",
                [&](QWidget* window) {
                    ChoicePromptRequest request;
                    request.title = title;
                    request.message = message;
                    request.buttons = { { "OK", Role::normal }, { "Cancel", Role::cancel } };
                    QtDialogs().choicePrompt(window, request, [](ChoicePromptAnswer) {});
                },
                { title, message } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(script) + ", " + c.kind);
            QWidget window;
            window.resize(1200, 800);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            c.open(&window);
            QDialog* dialog = openedOver<QDialog>(window);
            ASSERT_TRUE(dialog);
            std::vector<QLabel*> labels;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty())
                    labels.push_back(label);
            }
            ASSERT_EQ(labels.size(), std::size_t(c.shown.size()));
            for (std::size_t i = 0; i < labels.size(); ++i) {
                const QLabel* label = labels[i];
                const QString& asked = c.shown[int(i)];
                EXPECT_EQ(label->text().toStdString(), asked.toStdString());
                EXPECT_EQ(shapedGlyphs(label->font(), label->text()), shapedGlyphs(label->font(), asked));
                const auto* wrapped = qobject_cast<const WrappedLabel*>(label);
                ASSERT_TRUE(wrapped) << "a label that breaks only between words: " << label->text().left(30).toStdString();
                const std::vector<qsizetype> ends = lineEnds(*wrapped);
                ASSERT_GT(ends.size(), 1u) << "the lines shown are not the text's, or one line holds it all";
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, label->text());
                for (const qsizetype end : ends) {
                    graphemes.setPosition(end);
                    EXPECT_TRUE(graphemes.isAtBoundary()) << "a line ends inside a grapheme at " << end;
                }
            }
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                QApplication::clipboard()->clear();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(QApplication::clipboard()->text().toStdString(), (title + "\n\n" + message).toStdString());
                box->reject();
            } else {
                dialog->reject();
            }
        }
    }
}
