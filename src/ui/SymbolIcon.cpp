#include "ui/SymbolIcon.h"

#include "ui/UiLog.h"

#include <QDir>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStandardPaths>
#include <cmath>

namespace tolvo {

namespace {

constexpr SymbolIconEntry table[] = {
    { "align.horizontal.center", nullptr, "align-horizontal-center" },
    { "align.horizontal.left", nullptr, "align-horizontal-left" },
    { "align.horizontal.right", nullptr, "align-horizontal-right" },
    { "align.vertical.bottom", nullptr, "align-vertical-bottom" },
    { "align.vertical.center", nullptr, "align-vertical-center" },
    { "align.vertical.top", nullptr, "align-vertical-top" },
    { "arrow.counterclockwise", "object-rotate-left-symbolic", nullptr },
    { "arrow.down", nullptr, "arrow-down" },
    { "arrow.triangle.branch", nullptr, "arrow-triangle-branch" },
    { "arrow.up", nullptr, "arrow-up" },
    { "arrow.up.and.down.and.arrow.left.and.right", nullptr, "arrows-move" },
    { "arrow.up.left.and.down.right.magnifyingglass", nullptr, "arrow-up-left-and-down-right-magnifyingglass" },
    { "aspectratio", nullptr, "aspectratio" },
    { "bold", "format-text-bold-symbolic", nullptr },
    { "character", "font-x-generic-symbolic", nullptr },
    { "character.bubble", nullptr, "character-bubble" },
    { "character.cursor.ibeam", "insert-text-symbolic", nullptr },
    { "checklist", "view-list-ordered-symbolic", nullptr },
    { "checkmark", "object-select-symbolic", nullptr },
    { "checkmark.circle.fill", nullptr, "checkmark-circle-fill" },
    { "chevron.down", nullptr, "chevron-down" },
    { "chevron.right", nullptr, "chevron-right" },
    { "chevron.up.chevron.down", nullptr, "chevron-up-chevron-down" },
    { "circle.dotted", nullptr, "circle-dotted" },
    { "circle.fill", nullptr, "circle-fill" },
    { "circle.grid.3x3.fill", "view-app-grid-symbolic", nullptr },
    { "circle.lefthalf.filled", nullptr, "circle-lefthalf-filled" },
    { "circle.slash", "action-unavailable-symbolic", nullptr },
    { "cursorarrow.rays", nullptr, "cursorarrow-rays" },
    { "distribute.horizontal.center", nullptr, "distribute-horizontal-center" },
    { "distribute.vertical.center", nullptr, "distribute-vertical-center" },
    { "doc", "text-x-generic-symbolic", nullptr },
    { "doc.on.doc", "edit-copy-symbolic", nullptr },
    { "dot.squareshape.split.2x2", nullptr, "dot-squareshape-split-2x2" },
    { "ellipsis", "view-more-horizontal-symbolic", nullptr },
    { "exclamationmark.triangle", "dialog-warning-symbolic", nullptr },
    { "exclamationmark.triangle.fill", "dialog-warning-symbolic", nullptr },
    { "eye", "view-reveal-symbolic", nullptr },
    { "eye.slash", "view-conceal-symbolic", nullptr },
    { "globe", nullptr, "globe" },
    { "ipad", "computer-apple-ipad-symbolic", nullptr },
    { "iphone", "phone-apple-iphone-symbolic", nullptr },
    { "iphone.gen3", "phone-apple-iphone-symbolic", nullptr },
    { "iphone.gen3.landscape", nullptr, "iphone-landscape" },
    { "lamp.ceiling.fill", nullptr, "lamp-ceiling-fill" },
    { "light.panel.fill", nullptr, "light-panel-fill" },
    { "lightbulb.max", nullptr, "lightbulb-max" },
    { "link", nullptr, "link" },
    { "link.badge.minus", nullptr, "link-badge-minus" },
    { "link.circle.fill", nullptr, "link-circle-fill" },
    { "list.bullet.below.rectangle", nullptr, "list-bullet-below-rectangle" },
    { "list.bullet.rectangle", "view-list-bullet-symbolic", nullptr },
    { "lock.fill", "changes-prevent-symbolic", nullptr },
    { "lock.open", "changes-allow-symbolic", nullptr },
    { "magnifyingglass", nullptr, "magnifyingglass" },
    { "minus", "list-remove-symbolic", nullptr },
    { "minus.circle", nullptr, "minus-circle" },
    { "minus.magnifyingglass", nullptr, "minus-magnifyingglass" },
    { "move.3d", nullptr, "move-3d" },
    { "number", nullptr, "number" },
    { "paintpalette", "preferences-color-symbolic", nullptr },
    { "photo", "image-x-generic-symbolic", nullptr },
    { "photo.badge.plus", "insert-image-symbolic", nullptr },
    { "plus", "list-add-symbolic", nullptr },
    { "plus.magnifyingglass", nullptr, "plus-magnifyingglass" },
    { "rectangle", nullptr, "rectangle" },
    { "rectangle.dashed", nullptr, "rectangle-dashed" },
    { "rectangle.portrait", nullptr, "rectangle-portrait" },
    { "rectangle.portrait.inset.filled", nullptr, "rectangle-portrait-inset-filled" },
    { "ruler", nullptr, "ruler" },
    { "sidebar.trailing", nullptr, "sidebar-trailing" },
    { "sparkle", nullptr, "sparkle" },
    { "square.3.layers.3d", nullptr, "square-3-layers-3d" },
    { "square.and.arrow.up", nullptr, "square-and-arrow-up" },
    { "square.and.arrow.up.on.square", nullptr, "square-and-arrow-up-on-square" },
    { "square.fill.on.square.fill", nullptr, "square-fill-on-square-fill" },
    { "square.on.square", nullptr, "square-on-square" },
    { "squareshape.split.2x2.dotted", nullptr, "squareshape-split-2x2-dotted" },
    { "star", nullptr, "star" },
    { "sun.max.fill", "display-brightness-symbolic", nullptr },
    { "tablecells", nullptr, "tablecells" },
    { "text.aligncenter", "format-justify-center-symbolic", nullptr },
    { "text.alignleft", "format-justify-left-symbolic", nullptr },
    { "text.alignright", "format-justify-right-symbolic", nullptr },
    { "textformat", nullptr, "textformat" },
    { "trash", "user-trash-symbolic", nullptr },
    { "xmark", "window-close-symbolic", nullptr },
    { "xmark.circle.fill", nullptr, "xmark-circle-fill" },
};

const SymbolIconEntry* findEntry(const QString& symbol)
{
    static const QHash<QString, const SymbolIconEntry*> index = [] {
        QHash<QString, const SymbolIconEntry*> map;
        for (const SymbolIconEntry& entry : table)
            map.insert(QString::fromLatin1(entry.symbol), &entry);
        return map;
    }();
    return index.value(symbol, nullptr);
}

void warnUnknown(const QString& symbol)
{
    static QSet<QString> warned;
    if (!warned.contains(symbol)) {
        warned.insert(symbol);
        qCWarning(tolvoUILog) << "No icon for the symbol" << symbol;
    }
}

QPixmap placeholder(int size, const QColor& color, qreal dpr)
{
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.2, Qt::DashLine);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 3, 3);
    return pixmap;
}

} // namespace

std::span<const SymbolIconEntry> symbolIconTable()
{
    return table;
}

void installSymbolIconTheme()
{
    QStringList paths;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        paths << dir + "/icons";
    paths << QDir::homePath() + "/.icons" << "/usr/local/share/icons" << "/usr/share/icons" << ":/icons";
    paths.removeDuplicates();
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName("Adwaita");
    QIcon::setFallbackThemeName("hicolor");
}

QIcon symbolIconSource(const QString& symbol)
{
    const SymbolIconEntry* entry = findEntry(symbol);
    if (!entry) {
        warnUnknown(symbol);
        return {};
    }
    if (entry->ownIcon)
        return QIcon(QStringLiteral(":/tolvo/icons/%1.svg").arg(QLatin1String(entry->ownIcon)));
    if (QIcon::themeName().isEmpty())
        installSymbolIconTheme();
    return QIcon::fromTheme(QString::fromLatin1(entry->themeIcon));
}

QPixmap symbolPixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio)
{
    // A symbol squeezed to nothing (a row laid out at no height, a badge faded in from zero) is
    // drawn as nothing: a painter must never start on an empty image.
    if (size <= 0 || !(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio))
        return QPixmap();
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(symbol).arg(size).arg(color.rgba(), 0, 16).arg(devicePixelRatio);
    static QHash<QString, QPixmap> cache;
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    const QIcon source = symbolIconSource(symbol);
    QPixmap result;
    if (source.isNull()) {
        result = placeholder(size, color, devicePixelRatio);
    } else {
        const QSize pixels = QSize(size, size) * devicePixelRatio;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            source.paint(&painter, QRect(QPoint(0, 0), pixels));
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), color);
        }
        result = QPixmap::fromImage(image);
        result.setDevicePixelRatio(devicePixelRatio);
    }
    cache.insert(key, result);
    return result;
}

void paintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color, int size)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = symbolPixmap(symbol, size, color, dpr);
    const QPointF topLeft(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0);
    painter.drawPixmap(topLeft, pixmap);
}

QIcon tintedSymbolIcon(const QString& symbol, const QColor& color, int size)
{
    QIcon icon;
    icon.addPixmap(symbolPixmap(symbol, size, color, 1.0));
    icon.addPixmap(symbolPixmap(symbol, size, color, 2.0));
    return icon;
}

} // namespace tolvo
