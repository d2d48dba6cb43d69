/*
 * Turns a font description, an installed face or a system weight, into the QFont that Qt lays text
 * out with. makeQFont builds it without a size, Font carries it in shared immutable data, and
 * layoutQFont adds the size on a copy for each layout. Colour emoji take a second font derived
 * from the sized text font, and colorEmoji pairs it with the ranges of text it applies to.
 */
#include "platform/text/FontData.h"
#include "platform/text/FontManager.h"
#include "platform/text/QtFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <cmath>

namespace tolvo {

namespace {

constexpr double defaultPointSize = 12;

// Steps 6 and 7 share Medium, and both ends are open. OpenType 600 becomes 8 in FontManager's
// scaleWeight and so DemiBold here.
QFont::Weight qtWeight(int scaleWeight)
{
    if (scaleWeight <= 2)
        return QFont::Thin;
    if (scaleWeight == 3)
        return QFont::ExtraLight;
    if (scaleWeight == 4)
        return QFont::Light;
    if (scaleWeight == 5)
        return QFont::Normal;
    if (scaleWeight <= 7)
        return QFont::Medium;
    if (scaleWeight == 8)
        return QFont::DemiBold;
    if (scaleWeight == 9)
        return QFont::Bold;
    if (scaleWeight == 10)
        return QFont::ExtraBold;
    return QFont::Black;
}

// Must agree with systemScaleWeight put through the overload above: heavy is 10 there, which gives
// ExtraBold.
QFont::Weight qtWeight(SystemFontWeight weight)
{
    switch (weight) {
    case SystemFontWeight::regular: return QFont::Normal;
    case SystemFontWeight::medium: return QFont::Medium;
    case SystemFontWeight::semibold: return QFont::DemiBold;
    case SystemFontWeight::bold: return QFont::Bold;
    case SystemFontWeight::heavy: return QFont::ExtraBold;
    case SystemFontWeight::black: return QFont::Black;
    }
    return QFont::Normal;
}

} // namespace

void holdForEveryScript(const QFont& font)
{
    // Only the side effect counts: the metrics share the font's data, so Qt loads its engine
    // there.
    QFontMetricsF(font).height();
}

// A face wins over a system weight.
QFont makeQFont(const std::optional<FontFace>& face, std::optional<SystemFontWeight> systemWeight)
{
    QFont font;
    if (face) {
        // One family, never a list: the name is the one fontconfig gave for an installed face.
        font.setFamilies(QStringList { QString::fromStdString(face->family) });
        // Qt matches by style name ahead of weight and slant but may still simulate those two, so
        // they carry the face's own values.
        font.setStyleName(QString::fromStdString(face->styleName));
        font.setWeight(qtWeight(face->weight));
        font.setItalic(face->traits.italic);
    } else {
        // This replaces the whole QFont, so settings common to both branches have to follow it.
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setWeight(qtWeight(systemWeight.value_or(SystemFontWeight::regular)));
    }
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setKerning(true);
    return font;
}

std::optional<QFont> emojiQFont(const QFont& textFont)
{
    const std::optional<std::string> family = FontManager::emojiFamily();
    if (!family)
        return std::nullopt;
    QFont font = textFont;
    font.setFamilies(QStringList { QString::fromStdString(*family) });
    // The text face's style name means nothing in the emoji family.
    font.setStyleName(QString());
    // Its one face: a bold or slanted request would have Qt embolden or shear the pictures.
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setStyleStrategy(QFont::StyleStrategy(textFont.styleStrategy() | QFont::NoFontMerging));
    holdForEveryScript(font);
    return font;
}

QFont layoutQFont(const Font& font, double unitsPerPoint)
{
    // A fresh image has the default resolution; Qt scales absolute letter spacing by the ratio of
    // the font's resolution to it in whole numbers, so the two must be the same.
    const QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    QFont result(font.data().qfont, &reference);
    // Like the platform's fonts, a size of zero or less (or none at all) means the default size.
    const double size = font.pointSize() > 0 && std::isfinite(font.pointSize()) ? font.pointSize() : defaultPointSize;
    // At 96 dpi, 12 points at one unit each become 12 * 72 / 96 = 9, which Qt renders 12 pixels
    // high.
    result.setPointSizeF(size * unitsPerPoint * 72 / reference.logicalDpiY());
    return result;
}

double Font::pointSize() const { return m_data->pointSize; }
const std::optional<FontFace>& Font::face() const { return m_data->face; }
bool Font::isSystemFont() const { return m_data->systemWeight.has_value(); }
std::optional<SystemFontWeight> Font::systemWeight() const { return m_data->systemWeight; }

Font Font::withPointSize(double size) const
{
    // The data is shared and const, so a copy is changed; its QFont holds no size and stays valid.
    auto data = std::make_shared<Data>(*m_data);
    data->pointSize = size;
    return Font(std::move(data));
}

bool operator==(const Font& a, const Font& b)
{
    if (a.m_data == b.m_data)
        return true;
    // The QFont is left out because makeFont derives it from the face and system weight.
    return a.m_data->face == b.m_data->face && a.m_data->systemWeight == b.m_data->systemWeight
        && a.m_data->pointSize == b.m_data->pointSize;
}

QFont qtFont(const Font& font)
{
    return layoutQFont(font, 1);
}

ColorEmoji colorEmoji(const QString& text, const QFont& textFont)
{
    const std::vector<CodeUnitRange> runs
        = FontManager::colorEmojiRuns(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    ColorEmoji emoji;
    if (runs.empty())
        return emoji;
    emoji.font = emojiQFont(textFont);
    // The two FontManager calls lock separately, so the family can vanish after runs were found.
    if (!emoji.font)
        return emoji;
    QTextCharFormat format;
    format.setFont(*emoji.font, QTextCharFormat::FontPropertiesAll);
    for (const CodeUnitRange& run : runs)
        emoji.formats.push_back({ static_cast<int>(run.start), static_cast<int>(run.length), format });
    return emoji;
}

} // namespace tolvo
