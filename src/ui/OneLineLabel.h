#pragma once

#include <QWidget>

#include <functional>

class QFontMetrics;

namespace tolvo {

struct ThemeColors;

// `text` fitted into `width`: whole when it fits; else with its part `shortened` cut at its end
// with "…" after as much of it as fits, while the rest stays whole (a qualifier after a name stays
// readable); else, when not one character of the part fits or `shortened` is not in the text,
// cut as `mode` says.
QString elidedText(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode, const QString& shortened = {});

// Plain text on one line in a text style and a role colour of the theme, cut with "…" when its
// container is narrower than the text.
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
    void setShortenedPart(const QString& part);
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
    QString m_shortenedPart;
};

} // namespace tolvo
