#include "platform/pasteboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tolvo {

Pasteboard& Pasteboard::general()
{
    static Pasteboard board(QGuiApplication::clipboard());
    return board;
}

Pasteboard::Pasteboard(QClipboard* clipboard) : m_clipboard(clipboard), m_context(std::make_unique<QObject>())
{
    QObject::connect(m_clipboard, &QClipboard::dataChanged, m_context.get(), [this] { clipboardChanged(); });
}

Pasteboard::~Pasteboard() = default;

void Pasteboard::clipboardChanged()
{
    // Our own write reports itself too, and was counted when it was made.
    if (m_written && m_clipboard->mimeData() == m_written.data())
        return;
    m_written.clear();
    ++m_changeCount;
}

void Pasteboard::setStrings(const Items& items)
{
    auto* data = new QMimeData;
    for (const auto& [type, text] : items) {
        if (type == plainTextType)
            data->setText(QString::fromStdString(text));
        else
            data->setData(QString::fromStdString(type), QByteArray::fromStdString(text));
    }
    ++m_changeCount;
    m_written = data;
    m_clipboard->setMimeData(data);
}

std::optional<std::string> Pasteboard::string(std::string_view type) const
{
    const QMimeData* data = m_clipboard->mimeData();
    const QString mimeType = QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    if (type == plainTextType)
        return data->text().toStdString();
    return data->data(mimeType).toStdString();
}

} // namespace tolvo
