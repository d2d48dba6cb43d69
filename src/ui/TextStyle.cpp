#include "ui/TextStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace tolvo {

namespace {

struct StyleMetrics {
    int pixelSize;
    QFont::Weight weight;
};

StyleMetrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::body: return { 13, QFont::Normal };
    case TextStyle::callout: return { 12, QFont::Normal };
    case TextStyle::caption: return { 11, QFont::Normal };
    case TextStyle::caption2: return { 10, QFont::Normal };
    case TextStyle::headline: return { 13, QFont::DemiBold };
    case TextStyle::title3: return { 15, QFont::Normal };
    }
    return { 13, QFont::Normal };
}

QString family()
{
    static const QString chosen = QFontDatabase::families().contains("Inter")
        ? QStringLiteral("Inter")
        : QGuiApplication::font().family();
    return chosen;
}

} // namespace

QFont textStyleFont(TextStyle style)
{
    return textStyleFont(style, metrics(style).weight);
}

QFont textStyleFont(TextStyle style, QFont::Weight weight)
{
    QFont font(family());
    font.setPixelSize(metrics(style).pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace tolvo
