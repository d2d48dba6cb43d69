#include "dataui/RowImageEditor.h"

#include "dataui/DataImageCell.h"
#include "dataui/RowImagePreview.h"
#include "platform/localized/Localized.h"
#include "ui/ForegroundColor.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvo {

RowImageEditor::RowImageEditor(QWidget* parent)
    : QWidget(parent)
    , m_preview(new RowImagePreview)
    , m_showing(new QLabel)
    , m_choose(new QPushButton)
    , m_remove(new QPushButton(mnemonicSafe(localizedText("Remove"))))
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_showing->setTextFormat(Qt::PlainText);
    m_showing->setFont(textStyleFont(TextStyle::caption));
    layout->addWidget(m_preview);
    layout->addWidget(m_showing);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton* button : { m_choose, m_remove }) {
        button->setFont(textStyleFont(TextStyle::callout));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (onChoose)
            onChoose();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (onRemove)
            onRemove();
    });
    applyColors();
    setImage(std::nullopt, false, {});
}

void RowImageEditor::setImage(const std::optional<ImageAsset>& asset, bool fallsBack, const std::string& defaultModeName)
{
    const bool shows = asset && asset->image;
    m_preview->setImage(shows ? asset->image : nullptr);
    m_preview->setVisible(shows);
    m_preview->setOpacity(fallsBack ? fallbackOpacity : 1);
    m_showing->setText(QString::fromStdString(localized("Showing %@", defaultModeName)));
    m_showing->setVisible(shows && fallsBack);
    m_choose->setText(mnemonicSafe(localizedText(shows ? "Replace…" : "Choose Image…")));
    m_remove->setVisible(shows);
}

void RowImageEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && DataImageCell::accepts(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RowImageEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && DataImageCell::accepts(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RowImageEditor::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> path = event->mimeData() ? DataImageCell::droppedFile(*event->mimeData()) : std::nullopt;
    if (!path) {
        event->ignore();
        return;
    }
    // Taken whether or not the file turns out to be an image: the section tells what went wrong.
    event->acceptProposedAction();
    if (onDrop)
        onDrop(*path);
}

void RowImageEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void RowImageEditor::applyColors()
{
    setForegroundColor(m_showing, WindowTheme::colors().secondaryLabel);
    setForegroundColor(m_remove, WindowTheme::colors().red);
}

} // namespace tolvo
