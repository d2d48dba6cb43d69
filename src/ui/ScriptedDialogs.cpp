#include "ui/ScriptedDialogs.h"

#include <stdexcept>

namespace tolvo {

void ScriptedDialogs::openImage(QWidget*, const QString& title, PathAnswer answer)
{
    Request request { Kind::openImage, title, {}, {}, {}, {}, {}, std::move(answer), {}, {}, {} };
    m_pending.push_back(std::move(request));
}

void ScriptedDialogs::chooseFolder(QWidget*, const QString& title, const QString& prompt, const QString& message, PathAnswer answer)
{
    m_pending.push_back({ Kind::chooseFolder, title, message, prompt, {}, {}, {}, std::move(answer), {}, {}, {} });
}

void ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& suggestedPath, const QString&, const QString& defaultSuffix,
                               PathAnswer answer)
{
    m_pending.push_back({ Kind::saveFile, title, {}, suggestedPath, {}, {}, defaultSuffix, std::move(answer), {}, {}, {} });
}

void ScriptedDialogs::showMessage(QWidget*, const MessageRequest& message, std::function<void(MessageAnswer)> answer)
{
    m_pending.push_back({ Kind::message, message.text, message.informativeText, {}, message, {}, {}, {}, std::move(answer), {}, {} });
}

void ScriptedDialogs::prompt(QWidget*, const PromptRequest& prompt, std::function<void(std::optional<QString>)> answer)
{
    m_pending.push_back({ Kind::prompt, prompt.title, prompt.message, prompt.text, {}, {}, {}, {}, {}, std::move(answer), {} });
}

void ScriptedDialogs::chooseColor(QWidget*, const QString& title, const QColor& initial, std::function<void(std::optional<QColor>)> answer)
{
    m_pending.push_back({ Kind::color, title, {}, {}, {}, initial, {}, {}, {}, {}, std::move(answer) });
}

void ScriptedDialogs::choicePrompt(QWidget*, const ChoicePromptRequest& request, std::function<void(ChoicePromptAnswer)> answer)
{
    Request entry { Kind::choicePrompt, request.title, request.message, request.text, {}, {}, {}, {}, {}, {} };
    entry.choiceRequest = request;
    entry.choiceAnswer = std::move(answer);
    m_pending.push_back(std::move(entry));
}

ScriptedDialogs::Request ScriptedDialogs::take()
{
    if (m_pending.empty())
        throw std::logic_error("no dialog is waiting for an answer");
    Request request = std::move(m_pending.front());
    m_pending.pop_front();
    return request;
}

void ScriptedDialogs::answerPath(std::optional<QString> path)
{
    take().pathAnswer(std::move(path));
}

void ScriptedDialogs::answerMessage(MessageAnswer answer)
{
    take().messageAnswer(answer);
}

void ScriptedDialogs::answerText(std::optional<QString> text)
{
    take().textAnswer(std::move(text));
}

void ScriptedDialogs::answerColor(std::optional<QColor> color)
{
    take().colorAnswer(std::move(color));
}

void ScriptedDialogs::answerChoice(ChoicePromptAnswer answer)
{
    take().choiceAnswer(std::move(answer));
}

} // namespace tolvo
