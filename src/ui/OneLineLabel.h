#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QFontMetrics;

namespace tolvo {

struct ThemeColors;

// Where a part of a text sits, in UTF-16 units; no part when its length is 0. A part is named by
// its place, never found by its text, which may stand in the sentence more than once.
struct TextPart {
    qsizetype start = 0;
    qsizetype length = 0;

    bool isEmpty() const { return length <= 0; }
    friend bool operator==(const TextPart&, const TextPart&) = default;
};

// A sentence with one name in it, and where the name sits.
struct TextWithPart {
    QString text;
    TextPart part;
};

// The localized sentence `key` with its one placeholder filled by `part`, and where `part` landed.
TextWithPart localizedWithPart(std::string_view key, const std::string& part);

// `text` fitted into `width`: whole when it fits; else with its part `shortened` cut at its end
// with "…" after as much of it as fits, while the rest stays whole (a qualifier after a name stays
// readable); else, when not one character of the part fits or there is no such part, cut as
// `mode` says.
QString elidedText(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode, TextPart shortened = {});
// The same for a line drawn by drawTextLine in `font`, whose emoji are single pictures: a text
// whose drawn line fits is whole.
QString elidedText(const QFont& font, const QString& text, int width, Qt::TextElideMode mode, TextPart shortened = {});

// `cut`, which is `text` cut with "…", without the spaces a cut after a word leaves before its
// "…": "spring …" reads "spring…". An ellipsis of the text's own stays as it is.
QString closedUpEllipsis(const QString& text, QString cut);

// Plain text on one line in a text style and a role colour of the theme, cut with "…" when its
// container is narrower than the text; drawn by drawTextLine, in the direction of its text.
class OneLineLabel : public QWidget {
    Q_OBJECT

public:
    using ColorRole = std::function<QColor(const ThemeColors&)>;

    OneLineLabel(const QFont& font, ColorRole color, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setColorRole(ColorRole color);
    // Where a text too long is cut: at its end (the default) or, for file names, in the middle.
    void setElideMode(Qt::TextElideMode mode);
    // The part of the text cut first when the label is too narrow, so the rest stays whole.
    void setShortenedPart(TextPart part);
    // The text as drawn at the label's width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ColorRole m_color;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    TextPart m_shortenedPart;
};

} // namespace tolvo
