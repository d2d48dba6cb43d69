/*
 * Checks that each symbol of the icon table is found, sized and tinted, and that unknown names and
 * empty sizes have a defined result. Pixmaps are judged by their pixels, through the share of
 * visible ones that match the tint. The cases without a size run under a message handler that
 * collects what Qt logs, so a painter warning fails the test.
 */
#include "ui/SymbolIcon.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// The share of pixels that are mostly `color`, among the visible ones; and whether any is visible.
std::pair<bool, double> tintedShare(const QPixmap& pixmap, const QColor& color)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int visible = 0, tinted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Faint edge pixels count neither as visible nor as tinted.
            if (pixel.alpha() < 128)
                continue;
            ++visible;
            // Each channel may be off by up to 7: for a tint of (255, 149, 0), the pixel (248,
            // 142, 7) still counts, but a red of 247 does not.
            if (std::abs(pixel.red() - color.red()) < 8 && std::abs(pixel.green() - color.green()) < 8 && std::abs(pixel.blue() - color.blue()) < 8)
                ++tinted;
        }
    }
    // With no visible pixel the share is 0, which avoids dividing by zero.
    return { visible > 0, visible ? double(tinted) / visible : 0 };
}

} // namespace

TEST(SymbolIcon, EveryEntryOfTheTableResolvesAndIsTinted)
{
    installSymbolIconTheme();
    const QColor tint(255, 149, 0);
    for (const SymbolIconEntry& entry : symbolIconTable()) {
        const QString symbol = QString::fromLatin1(entry.symbol);
        EXPECT_FALSE(symbolIconSource(symbol).isNull()) << entry.symbol;
        const QPixmap pixmap = symbolPixmap(symbol, 16, tint, 2.0);
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << entry.symbol;
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        const auto [visible, share] = tintedShare(pixmap, tint);
        EXPECT_TRUE(visible) << entry.symbol << " draws nothing";
        EXPECT_GT(share, 0.6) << entry.symbol;
    }
}

TEST(SymbolIcon, UnknownNameGivesAPlaceholder)
{
    EXPECT_TRUE(symbolIconSource("no.such.symbol").isNull());
    const QPixmap pixmap = symbolPixmap("no.such.symbol", 16, Qt::red, 1.0);
    EXPECT_EQ(pixmap.size(), QSize(16, 16));
    // The placeholder must draw something; its share of tinted pixels is not checked.
    EXPECT_TRUE(tintedShare(pixmap, Qt::red).first);
}

TEST(SymbolIcon, ASymbolOfNoSizeIsDrawnAsNothingWithoutAPainterWarning)
{
    // Static because a handler passed as a plain function pointer cannot capture; cleared because
    // it outlives one run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        warnings << message;
    });
    EXPECT_TRUE(symbolPixmap("link", 0, Qt::red, 2.0).isNull());
    EXPECT_TRUE(symbolPixmap("link", 16, Qt::red, 0.0).isNull());
    EXPECT_TRUE(symbolPixmap("no.such.symbol", -3, Qt::red, 1.0).isNull());
    QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    {
        // The inner block ends the painter while the handler is still in place, so warnings from
        // its end are caught too.
        QPainter painter(&target);
        paintSymbol(painter, QRectF(0, 0, 8, 8), "link", Qt::red, 0);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("; ").toStdString();
}
