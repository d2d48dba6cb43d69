/*
 * Shows a picture with its choose and remove buttons and passes clicks and dropped files to
 * callbacks that its owner sets. setImage alone decides which parts are visible; construction ends
 * by calling it with no image, so the widget starts out empty. The callbacks are tested when they
 * are needed, so they can be set after construction and may stay unset.
 */
#include "dataui/RowImageEditor.h"

#include "dataui/DataImageCell.h"
#include "dataui/RowImagePreview.h"
#include "platform/localized/Localized.h"
#include "ui/ForegroundColor.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace tolvo {

RowImageEditor::RowImageEditor(QWidget* parent)
    : QWidget(parent)
    , m_preview(new RowImagePreview)
    , m_showing(new WrappedLabel)
    , m_choose(new PanelSmallButton(QString(), [this] {
        if (onChoose)
            onChoose();
    }))
    , m_remove(new PanelSmallButton(localizedText("Remove"), [this] {
        if (onRemove)
            onRemove();
    }))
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
    m_remove->setDestructive(true);
    buttons->addWidget(m_choose);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    applyColors();
    setImage(std::nullopt, false, {});
}

void RowImageEditor::setImage(const std::optional<ImageAsset>& asset, bool fallsBack, const std::string& defaultModeName)
{
    // An asset whose image is null counts as no picture, just like no asset.
    const bool shows = asset && asset->image;
    m_preview->setImage(shows ? asset->image : nullptr);
    m_preview->setVisible(shows);
    m_preview->setOpacity(fallsBack ? fallbackOpacity : 1);
    m_showing->setText(QString::fromStdString(localized("Showing %@", defaultModeName)));
    m_showing->setVisible(shows && fallsBack);
    // This also gives the button its first title, as it is made with an empty one.
    m_choose->setTitle(localizedText(shows ? "Replace…" : "Choose Image…"));
    // Hidden with the keys, "Remove" would hand them to whatever control of the window comes next.
    if (!shows && window()->focusWidget() == m_remove)
        m_choose->setFocus(Qt::OtherFocusReason);
    // Hidden last, after the keys have moved off it.
    m_remove->setVisible(shows);
}

void RowImageEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag ignored on entering brings this widget no move or drop events.
    if (event->mimeData() && DataImageCell::accepts(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RowImageEditor::dragMoveEvent(QDragMoveEvent* event)
{
    // The same test as on entering, so that a move never answers differently from the enter before
    // it.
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
    // The caption's colour is set by hand from the theme, so it does not follow a new palette by
    // itself.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void RowImageEditor::applyColors()
{
    setForegroundColor(m_showing, WindowTheme::colors().secondaryLabel);
}

} // namespace tolvo
