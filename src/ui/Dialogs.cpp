#include "ui/Dialogs.h"

#include "ui/DefaultPushButton.h"
#include "ui/OneLineName.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvo {

namespace {

Dialogs* installed = nullptr;

// The width an alert's message wraps at: Qt would wrap a short message into a narrow column
// beside the icon, three or four lines where two do.
constexpr int alertMessageWidth = 360;
// The width an alert's title wraps at, as Qt's own alerts do, unless the screen is narrow.
constexpr int alertTitleWidth = 500;

// The width `text` takes in `font` with each of its lines unbroken.
int naturalWidth(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    int natural = 0;
    for (const QString& line : text.split('\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line) + 1);
    return natural;
}

// Qt's labels wrap only between words: a name of many letters without a space would widen the
// dialog to fit it. The kit's wrapped label takes the place of `label` in `layout`: it breaks such
// a name where the line runs over, between graphemes, and shows the text as it is, shaped whole
// (an Arabic name keeps its joined letters, an emoji sequence stays one picture), copied and read
// aloud without anything added. It asks for the width the text takes on one line, up to `width`.
// The label it replaces stays, hidden, for what its dialog reads of it; the shown one takes its
// object name, so what looks up the dialog's message finds the one shown.
WrappedLabel* showWrapped(QLabel* label, QLayout* layout, int width)
{
    if (!label || !layout || layout->indexOf(label) < 0)
        return nullptr;
    auto* wrapped = new WrappedLabel(label->text(), label->parentWidget());
    wrapped->setFont(label->font());
    wrapped->setAlignment(label->alignment());
    wrapped->setContentsMargins(label->contentsMargins());
    const QMargins margins = label->contentsMargins();
    wrapped->setMinimumWidth(std::min(naturalWidth(label->font(), label->text()) + margins.left() + margins.right(), width));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(label);
        grid->addWidget(wrapped, row, column, rowSpan, columnSpan);
    } else {
        delete layout->replaceWidget(label, wrapped);
    }
    label->hide();
    wrapped->setObjectName(label->objectName());
    label->setObjectName(QString());
    return wrapped;
}

// Shows the title and the message of `box` in wrapped labels (see `showWrapped`); done once Qt has
// laid the box out for good (its text, icon, message and check box set).
void showMessageWrapped(QMessageBox* box)
{
    const int titleWidth = std::min(alertTitleWidth, box->screen()->availableGeometry().width() / 2);
    showWrapped(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), box->layout(), titleWidth);
    showWrapped(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")), box->layout(), alertMessageWidth);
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

// Opens `dialog` window-modal over its parent; when it goes, the keys go back where they were.
void openModal(QDialog* dialog)
{
    giveKeysBackWhenHidden(dialog);
    dialog->open();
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
    openModal(dialog);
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
    box->setText(request.text);
    box->setInformativeText(request.informativeText);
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
        if (!entry.tooltip.isEmpty())
            button->setToolTip(plainTooltip(entry.tooltip));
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
    showMessageWrapped(box);
    // Ctrl+C copies what the alert says, as it was given.
    const QString said = request.informativeText.isEmpty() ? request.text : request.text + "\n\n" + request.informativeText;
    QObject::connect(new QShortcut(QKeySequence::Copy, box), &QShortcut::activated, box, [said] { QGuiApplication::clipboard()->setText(said); });
    QObject::connect(box, &QDialog::finished, box, [box, buttons, answer = std::move(answer)](int) {
        MessageAnswer result;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (box->clickedButton() == buttons[i])
                result.button = int(i);
        }
        result.suppress = box->checkBox() && box->checkBox()->isChecked();
        answer(result);
    });
    openModal(box);
}

void QtDialogs::prompt(QWidget* parent, const PromptRequest& request, std::function<void(std::optional<QString>)> answer)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(request.title);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(request.message);
    dialog->setTextValue(request.text);
    // Setting the button's title (its own when none is given) lays the dialog out.
    dialog->setOkButtonText(request.acceptTitle.isEmpty() ? dialog->okButtonText() : mnemonicSafe(request.acceptTitle));
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>(); buttons && buttons->button(QDialogButtonBox::Ok))
        makeDialogDefault(buttons->button(QDialogButtonBox::Ok));
    if (auto* field = dialog->findChild<QLineEdit*>())
        field->setPlaceholderText(request.placeholder);
    // The message is plain text, whatever it holds, on as many lines as it takes.
    showWrapped(dialog->findChild<QLabel*>(), dialog->layout(), alertMessageWidth);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        answer(result == QDialog::Accepted ? std::optional<QString>(dialog->textValue()) : std::nullopt);
    });
    openModal(dialog);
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
        if (!entry.tooltip.isEmpty())
            button->setToolTip(plainTooltip(entry.tooltip));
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
    openModal(dialog);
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
    openModal(dialog);
}

} // namespace tolvo
