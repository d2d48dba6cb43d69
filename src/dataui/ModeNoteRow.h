#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace tolvo {

class PanelSmallButton;
class SymbolView;
struct ThemeColors;

// The card the mode notes share: a symbol, a caption text that wraps and takes the remaining
// width, and a small button, 8 px apart with 10 px padding, on a rounded fill of radius 8. The
// button takes at most half the width beside the symbol; a title too long for it (a mode's long
// name) is cut with "…" and said whole in its tooltip and accessible name.
class ModeNoteRow : public QWidget {
public:
    using ColorRole = std::function<QColor(const ThemeColors&)>;

    explicit ModeNoteRow(std::function<void()> action, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    PanelSmallButton* button() const { return m_button; }
    SymbolView* symbol() const { return m_symbol; }

protected:
    // What the card shows; each takes effect at once.
    void setSymbol(const QString& symbol, ColorRole color);
    void setText(const QString& text);
    void setButton(const QString& title, const QString& help);
    void setLook(ColorRole fill, ColorRole border);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();
    void fitButton();

    SymbolView* m_symbol;
    QLabel* m_text;
    PanelSmallButton* m_button;
    ColorRole m_symbolColor;
    ColorRole m_fill;
    ColorRole m_border;
    QString m_buttonTitle;
    QString m_buttonHelp;
};

} // namespace tolvo
