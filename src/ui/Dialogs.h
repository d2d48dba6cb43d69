#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tolvo {

// A button of a message.
struct MessageButton {
    enum class Role { normal, cancel, destructive };
    QString title;
    Role role = Role::normal;
    QString tooltip; // plain text; the whole title where the shown one is cut short
};

// A message for the user; every text is shown as plain text.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString text;
    QString informativeText;
    std::vector<MessageButton> buttons; // none gives a single "OK"; Return chooses `defaultButtonIndex`
    bool offersSuppression = false; // a "Do not show this message again" box
    bool suppressionChecked = false; // the box's state when the message opens
};

struct MessageAnswer {
    int button = -1; // index into the request's buttons; -1 when closed without one
    bool suppress = false;
};

struct PromptRequest {
    QString title;
    QString message;
    QString text; // initial field text
    QString placeholder;
    QString acceptTitle;
};

// A text field over several buttons; Return chooses the default (`defaultButtonIndex`), Escape a
// cancel-role button.
struct ChoicePromptRequest {
    QString title;
    QString message;
    QString text; // initial field text
    QString placeholder;
    std::vector<MessageButton> buttons;
};

struct ChoicePromptAnswer {
    int button = -1; // index into the request's buttons; -1 when closed without one
    QString text;
};

// The button Return chooses: the first plain one, else the cancel one. A destructive button is
// never the default, so a question that destroys content takes a deliberate click. -1 when none.
int defaultButtonIndex(const std::vector<MessageButton>& buttons);

// Every dialog the editor opens goes through this seam, so tests answer them without a nested
// event loop. Each request returns at once; its answer comes later through the callback, on the
// main thread. The dialogs are window-modal to `parent`.
class Dialogs {
public:
    using PathAnswer = std::function<void(std::optional<QString>)>;

    virtual ~Dialogs() = default;

    virtual void openImage(QWidget* parent, const QString& title, PathAnswer answer) = 0;
    virtual void chooseFolder(QWidget* parent, const QString& title, const QString& prompt, const QString& message, PathAnswer answer) = 0;
    // `defaultSuffix` (without the dot) is added to a typed name that has none before the dialog
    // checks whether the file exists, so replacing it is always asked.
    virtual void saveFile(QWidget* parent, const QString& title, const QString& suggestedPath, const QString& nameFilter,
                          const QString& defaultSuffix, PathAnswer answer) = 0;
    virtual void showMessage(QWidget* parent, const MessageRequest& request, std::function<void(MessageAnswer)> answer) = 0;
    virtual void prompt(QWidget* parent, const PromptRequest& request, std::function<void(std::optional<QString>)> answer) = 0;
    virtual void choicePrompt(QWidget* parent, const ChoicePromptRequest& request, std::function<void(ChoicePromptAnswer)> answer) = 0;
    virtual void chooseColor(QWidget* parent, const QString& title, const QColor& initial, std::function<void(std::optional<QColor>)> answer) = 0;

    // The dialogs in use: Qt's own unless a test installed its double.
    static Dialogs& shared();
    // Installs `dialogs` (not owned); nullptr goes back to Qt's.
    static void setShared(Dialogs* dialogs);
};

// The dialogs on Qt's widgets.
class QtDialogs : public Dialogs {
public:
    void openImage(QWidget* parent, const QString& title, PathAnswer answer) override;
    void chooseFolder(QWidget* parent, const QString& title, const QString& prompt, const QString& message, PathAnswer answer) override;
    void saveFile(QWidget* parent, const QString& title, const QString& suggestedPath, const QString& nameFilter, const QString& defaultSuffix,
                  PathAnswer answer) override;
    void showMessage(QWidget* parent, const MessageRequest& request, std::function<void(MessageAnswer)> answer) override;
    void prompt(QWidget* parent, const PromptRequest& request, std::function<void(std::optional<QString>)> answer) override;
    void choicePrompt(QWidget* parent, const ChoicePromptRequest& request, std::function<void(ChoicePromptAnswer)> answer) override;
    void chooseColor(QWidget* parent, const QString& title, const QColor& initial, std::function<void(std::optional<QColor>)> answer) override;
};

} // namespace tolvo
