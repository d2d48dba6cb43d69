#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <span>

class QPainter;
class QRectF;

namespace tolvo {

// One symbol the panels name, and where its picture comes from: an icon of the freedesktop
// theme, or one of our own symbolic SVGs where the theme has none.
struct SymbolIconEntry {
    const char* symbol;
    const char* themeIcon; // freedesktop name, or nullptr
    const char* ownIcon; // file under the compiled-in icon folder, or nullptr
};

std::span<const SymbolIconEntry> symbolIconTable();

// Names the icon theme and the folders that hold it. Qt's default on the offscreen platform
// searches only its resources, which would leave every theme icon null.
void installSymbolIconTheme();

// The untinted picture of a symbol; null for a name the table lacks (a warning is logged once).
QIcon symbolIconSource(const QString& symbol);

// The symbol drawn in `color`, `size` logical pixels square, rendered for `devicePixelRatio`.
// The theme's symbolic icons are dark grey, so every one is tinted to its role colour.
// An unknown name gives a placeholder.
QPixmap symbolPixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio);

// Draws the symbol centred in `rect`, at the resolution of the painter's device.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color, int size);

// A QIcon of the tinted symbol at 1× and 2×, for menus and other places Qt draws itself.
QIcon tintedSymbolIcon(const QString& symbol, const QColor& color, int size = 16);

} // namespace tolvo
