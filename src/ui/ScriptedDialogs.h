#pragma once

#include "ui/Dialogs.h"

#include <QStringList>
#include <deque>

namespace tolvo {

// A test double of the dialogs: it keeps every request with its callback, and the test answers
// the oldest one when it wants. Installed as the shared dialogs while it lives.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { openImage, chooseFolder, saveFile, message, prompt, color, choicePrompt };

    struct Request {
        Kind kind;
        QString title;
        QString message; // folder message, prompt message
        QString suggested; // save path, prompt text, folder prompt
        MessageRequest messageRequest;
        QColor color;
        QString defaultSuffix; // save
        PathAnswer pathAnswer;
        std::function<void(MessageAnswer)> messageAnswer;
        std::function<void(std::optional<QString>)> textAnswer;
        std::function<void(std::optional<QColor>)> colorAnswer;
        ChoicePromptRequest choiceRequest = {};
        std::function<void(ChoicePromptAnswer)> choiceAnswer = {};
    };

    ScriptedDialogs() { Dialogs::setShared(this); }
    ~ScriptedDialogs() override { Dialogs::setShared(nullptr); }

    void openImage(QWidget*, const QString& title, PathAnswer answer) override;
    void chooseFolder(QWidget*, const QString& title, const QString& prompt, const QString& message, PathAnswer answer) override;
    void saveFile(QWidget*, const QString& title, const QString& suggestedPath, const QString& nameFilter, const QString& defaultSuffix,
                  PathAnswer answer) override;
    void showMessage(QWidget*, const MessageRequest& request, std::function<void(MessageAnswer)> answer) override;
    void prompt(QWidget*, const PromptRequest& request, std::function<void(std::optional<QString>)> answer) override;
    void choicePrompt(QWidget*, const ChoicePromptRequest& request, std::function<void(ChoicePromptAnswer)> answer) override;
    void chooseColor(QWidget*, const QString& title, const QColor& initial, std::function<void(std::optional<QColor>)> answer) override;

    bool hasPending() const { return !m_pending.empty(); }
    const Request& pending() const { return m_pending.front(); }
    // Answers the oldest request; the kind must match what the request needs.
    void answerPath(std::optional<QString> path);
    void answerMessage(MessageAnswer answer);
    void answerText(std::optional<QString> text);
    void answerColor(std::optional<QColor> color);
    void answerChoice(ChoicePromptAnswer answer);

private:
    Request take();

    std::deque<Request> m_pending;
};

} // namespace tolvo
