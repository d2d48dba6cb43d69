#pragma once

#include <QWidget>

#include <functional>

namespace tolvo {

struct ThemeColors;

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
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ColorRole m_color;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};

} // namespace tolvo
