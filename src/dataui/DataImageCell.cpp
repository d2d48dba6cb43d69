/*
 * Paints an image cell and turns the events the table passes on into calls of its callbacks. The
 * asset decides the thumbnail, the text and the menu, so setting it is enough to change what the
 * next paint shows. accepts() and drop() both go through droppedFile(), so a drag is accepted
 * exactly when a drop would find a path. The callbacks may be unset: each is tested before it
 * runs.
 */
#include "dataui/DataImageCell.h"

#include "dataui/DataImageThumbnails.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace tolvo {

void DataImageCell::paint(QPainter& painter, const QRect& rect, double opacity) const
{
    const ThemeColors& c = WindowTheme::colors();
    painter.save();
    // Multiplied with the painter's own opacity, so a painter already at 0.5 that is given 0.5
    // draws at 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isTargeted)
        paintRoundedShape(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 5, withOpacity(c.accent, 0.15));

    const QRect content = rect.adjusted(padding, padding, -padding, -padding);
    // The even height needs the extra 1, because QRect::center() rounds down: in a cell from y 0
    // to 33 the content runs from 2 to 31, its centre is 16, and 16 - 15 + 1 puts the frame at 2.
    const QRect frame(content.left(), content.center().y() - thumbnailHeight / 2 + (thumbnailHeight % 2 ? 0 : 1), thumbnailWidth,
        thumbnailHeight);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // An asset without a bitmap gives a null pixmap too and gets the placeholder, though its name
    // still shows.
    const QPixmap thumbnail = asset ? DataImageThumbnails::thumbnail(*asset, frame.size(), ratio, 4) : QPixmap();
    if (!thumbnail.isNull()) {
        painter.drawPixmap(frame.topLeft(), thumbnail);
    } else {
        paintRoundedShape(painter, frame, 4, c.quaternaryFill);
        paintSymbol(painter, frame, "photo.badge.plus", c.secondaryLabel, 14);
    }

    const QRect labelRect(frame.right() + 1 + spacing, content.top(), std::max(0, content.right() - frame.right() - spacing), content.height());
    const QFont font = textStyleFont(TextStyle::body);
    painter.setFont(font);
    painter.setPen(asset ? c.secondaryLabel : c.tertiaryLabel);
    // A name is cut in the middle to keep its start and its extension; the invitation is cut at
    // the end.
    const QString text = QFontMetrics(font).elidedText(label(), asset ? Qt::ElideMiddle : Qt::ElideRight, labelRect.width());
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

QString DataImageCell::label() const
{
    return asset ? QString::fromStdString(asset->name) : localizedText("Drop or click to add");
}

QString DataImageCell::accessibleName() const
{
    return asset ? QString::fromStdString(asset->name) : localizedText("No image");
}

void DataImageCell::click() const
{
    if (onBrowse)
        onBrowse();
}

std::optional<std::string> DataImageCell::droppedFile(const QMimeData& data)
{
    if (!data.hasUrls())
        return std::nullopt;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            return url.toLocalFile().toStdString();
    }
    return std::nullopt;
}

bool DataImageCell::accepts(const QMimeData& data) { return droppedFile(data).has_value(); }

bool DataImageCell::drop(const QMimeData& data) const
{
    const std::optional<std::string> path = droppedFile(data);
    if (!path)
        return false;
    if (onDrop)
        onDrop(*path);
    return true;
}

std::vector<DataImageCell::MenuItem> DataImageCell::menuItems() const
{
    std::vector<MenuItem> items { { localizedText("Choose Image…"), false, onBrowse } };
    if (asset)
        items.push_back({ localizedText("Remove Image"), true, onClear });
    return items;
}

void DataImageCell::showMenu(QWidget* parent, const QPoint& globalPosition) const
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& item : menuItems()) {
        QAction* action = menu->addAction(mnemonicSafe(item.title));
        if (item.isDestructive)
            action->setProperty("destructive", true);
        // The callback is copied into the connection, so the menu, still open after popup()
        // returns, doesn't depend on this cell.
        QObject::connect(action, &QAction::triggered, menu, [run = item.action] {
            if (run)
                run();
        });
    }
    menu->popup(globalPosition);
}

} // namespace tolvo
