#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tolvo {

class SymbolView;

// A warning in a panel: the orange warning triangle beside a column of texts in the caption
// font, wrapping to as many lines as they need. Each text has its colour: the primary or
// secondary label colour, or orange.
class PanelWarningLabel : public QWidget {
    Q_OBJECT

public:
    enum class Tone { primary, secondary, orange };
    struct Line {
        QString text; // plain text
        Tone tone = Tone::primary;
        friend bool operator==(const Line&, const Line&) = default;
    };

    explicit PanelWarningLabel(QWidget* parent = nullptr);

    void setLines(const std::vector<Line>& lines);
    const std::vector<Line>& lines() const { return m_lines; }
    // The shown texts, top to bottom.
    QStringList texts() const;
    QLabel* label(int index) const { return m_labels.at(std::size_t(index)); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    std::vector<Line> m_lines;
    SymbolView* m_symbol;
    QVBoxLayout* m_column;
    std::vector<QLabel*> m_labels;
};

} // namespace tolvo
