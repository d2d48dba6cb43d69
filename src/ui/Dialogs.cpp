#include "ui/Dialogs.h"

#include "ui/DefaultPushButton.h"
#include "ui/OneLineName.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvo {

namespace {

Dialogs* installed = nullptr;

// The width an alert's message wraps at: Qt would wrap a short message into a narrow column
// beside the icon, three or four lines where two do.
constexpr int alertMessageWidth = 360;

// Qt's own labels wrap only between words: a name of many letters without a space would widen
// the alert to fit it. A zero-width space between the letters of such a run lets it break; the
// letters of a grapheme (a surrogate pair, a letter and its marks) stay together.
QString breakableText(const QString& text)
{
    constexpr int longRun = 20;
    QString out;
    out.reserve(text.size() * 2);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out.append(c);
        run = c.isSpace() ? 0 : run + 1;
        const bool next = i + 1 < text.size();
        if (run >= longRun && next && !c.isHighSurrogate() && !text.at(i + 1).isSpace() && !text.at(i + 1).isMark()
            && !text.at(i + 1).isLowSurrogate())
            out.append(QChar(0x200B));
    }
    return out;
}

// Gives the message of `box` the width it needs on one line, up to the alert's message width.
void widenMessage(QMessageBox* box)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label)
        return;
    int natural = 0;
    for (const QString& line : label->text().split('\n'))
        natural = std::max(natural, label->fontMetrics().horizontalAdvance(line) + 1);
    label->setMinimumWidth(std::min(natural, alertMessageWidth));
}

// A button that deletes or discards reads in the destructive colour, as the menus' such items do.
void showAsDestructive(QPushButton* button)
{
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        palette.setColor(group, QPalette::ButtonText, WindowTheme::colors().red);
    button->setPalette(palette);
}

QString imageNameFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return localizedText("Images") + " (" + patterns.join(' ') + ")";
}

// Runs a file dialog window-modally and answers with its one selected path.
void runFileDialog(QFileDialog* dialog, Dialogs::PathAnswer answer)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            answer(files.first());
        else
            answer(std::nullopt);
    });
    dialog->open();
}

} // namespace

int defaultButtonIndex(const std::vector<MessageButton>& buttons)
{
    for (const MessageButton::Role role : { MessageButton::Role::normal, MessageButton::Role::cancel }) {
        const auto found = std::find_if(buttons.begin(), buttons.end(), [role](const MessageButton& button) { return button.role == role; });
        if (found != buttons.end())
            return int(found - buttons.begin());
    }
    return -1;
}

Dialogs& Dialogs::shared()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void Dialogs::setShared(Dialogs* dialogs)
{
    installed = dialogs;
}

void QtDialogs::openImage(QWidget* parent, const QString& title, PathAnswer answer)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageNameFilter());
    runFileDialog(dialog, std::move(answer));
}

void QtDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& prompt, const QString& message, PathAnswer answer)
{
    auto* dialog = new QFileDialog(parent, title);
    if (!prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, prompt);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!message.isEmpty()) {
        // The message line needs Qt's own dialog, whose layout takes an extra row.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
            auto* label = new WrappedLabel(message, dialog);
            label->setTextFormat(Qt::PlainText);
            grid->addWidget(label, grid->rowCount(), 0, 1, -1);
        }
    }
    runFileDialog(dialog, std::move(answer));
}

void QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggestedPath, const QString& nameFilter,
                         const QString& defaultSuffix, PathAnswer answer)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!nameFilter.isEmpty())
        dialog->setNameFilter(nameFilter);
    dialog->setDefaultSuffix(defaultSuffix);
    dialog->selectFile(suggestedPath);
    runFileDialog(dialog, std::move(answer));
}

void QtDialogs::showMessage(QWidget* parent, const MessageRequest& request, std::function<void(MessageAnswer)> answer)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    // Alerts show the application's icon, as the desktop's own alerts do, rather than Qt's
    // generic warning triangle.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull() && request.icon != QMessageBox::NoIcon)
        box->setIconPixmap(icon.pixmap(QSize(64, 64), box->devicePixelRatioF()));
    else
        box->setIcon(request.icon);
    box->setText(breakableText(request.text));
    box->setInformativeText(breakableText(request.informativeText));
    widenMessage(box);
    std::vector<QAbstractButton*> buttons;
    std::vector<MessageButton> entries = request.buttons;
    if (entries.empty())
        entries.push_back({ localizedText("OK"), MessageButton::Role::normal });
    const int defaultIndex = defaultButtonIndex(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MessageButton& entry = entries[i];
        const auto role = entry.role == MessageButton::Role::cancel ? QMessageBox::RejectRole
            : entry.role == MessageButton::Role::destructive        ? QMessageBox::DestructiveRole
                                                                    : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(mnemonicSafe(entry.title), role);
        if (entry.role == MessageButton::Role::cancel)
            box->setEscapeButton(button);
        if (entry.role == MessageButton::Role::destructive)
            showAsDestructive(button);
        buttons.push_back(button);
    }
    // The default button also takes the focus, so Return runs it until the user tabs elsewhere.
    if (defaultIndex >= 0) {
        box->setDefaultButton(static_cast<QPushButton*>(buttons[std::size_t(defaultIndex)]));
        makeDialogDefault(box->defaultButton());
    }
    if (request.offersSuppression) {
        auto* check = new QCheckBox(localizedText("Do not show this message again"), box);
        check->setChecked(request.suppressionChecked);
        box->setCheckBox(check);
    }
    QObject::connect(box, &QDialog::finished, box, [box, buttons, answer = std::move(answer)](int) {
        MessageAnswer result;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (box->clickedButton() == buttons[i])
                result.button = int(i);
        }
        result.suppress = box->checkBox() && box->checkBox()->isChecked();
        answer(result);
    });
    box->open();
}

void QtDialogs::prompt(QWidget* parent, const PromptRequest& request, std::function<void(std::optional<QString>)> answer)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(request.title);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(breakableText(request.message));
    dialog->setTextValue(request.text);
    if (!request.acceptTitle.isEmpty())
        dialog->setOkButtonText(mnemonicSafe(request.acceptTitle));
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>(); buttons && buttons->button(QDialogButtonBox::Ok))
        makeDialogDefault(buttons->button(QDialogButtonBox::Ok));
    if (auto* field = dialog->findChild<QLineEdit*>())
        field->setPlaceholderText(request.placeholder);
    // The message is plain text, whatever it holds.
    if (auto* label = dialog->findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        answer(result == QDialog::Accepted ? std::optional<QString>(dialog->textValue()) : std::nullopt);
    });
    dialog->open();
}

void QtDialogs::choicePrompt(QWidget* parent, const ChoicePromptRequest& request, std::function<void(ChoicePromptAnswer)> answer)
{
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    auto* title = new WrappedLabel(request.title);
    title->setTextFormat(Qt::PlainText);
    title->setFont(textStyleFont(TextStyle::headline));
    layout->addWidget(title);
    auto* message = new WrappedLabel(request.message);
    message->setTextFormat(Qt::PlainText);
    message->setFont(textStyleFont(TextStyle::callout));
    message->setMinimumWidth(300);
    layout->addWidget(message);
    auto* field = new QLineEdit(request.text);
    keepNameOnOneLine(field);
    field->setPlaceholderText(request.placeholder);
    layout->addWidget(field);
    auto* box = new QDialogButtonBox;
    std::vector<QPushButton*> buttons;
    const int defaultIndex = defaultButtonIndex(request.buttons);
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const MessageButton& entry = request.buttons[i];
        const auto role = entry.role == MessageButton::Role::cancel ? QDialogButtonBox::RejectRole
            : entry.role == MessageButton::Role::destructive        ? QDialogButtonBox::DestructiveRole
                                                                    : QDialogButtonBox::AcceptRole;
        QPushButton* button = box->addButton(mnemonicSafe(entry.title), role);
        if (entry.role == MessageButton::Role::destructive)
            showAsDestructive(button);
        buttons.push_back(button);
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, i, role] {
            dialog->setProperty("tolvoChosenButton", int(i));
            dialog->done(role == QDialogButtonBox::RejectRole ? QDialog::Rejected : QDialog::Accepted);
        });
    }
    layout->addWidget(box);
    // Return presses the button with the keys, else (in the field) the default one.
    if (defaultIndex >= 0)
        makeDialogDefault(buttons[std::size_t(defaultIndex)]);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, field, answer = std::move(answer)](int) {
        const QVariant chosen = dialog->property("tolvoChosenButton");
        answer({ chosen.isValid() ? chosen.toInt() : -1, field->text() });
    });
    dialog->open();
    field->setFocus();
}

void QtDialogs::chooseColor(QWidget* parent, const QString& title, const QColor& initial, std::function<void(std::optional<QColor>)> answer)
{
    auto* dialog = new QColorDialog(initial, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        answer(result == QDialog::Accepted ? std::optional<QColor>(dialog->selectedColor()) : std::nullopt);
    });
    dialog->open();
}

} // namespace tolvo
