#pragma once

#include <QLabel>
#include <QStringList>

class QFont;

namespace tolvo {

// `text` broken into the lines it takes at `width` in `font`: at word boundaries, and inside a
// word only where the word alone is wider than the line (a long name without spaces). Line breaks
// in the text start new lines.
QStringList wrappedLines(const QFont& font, const QString& text, int width);

// A plain-text label on as many lines as its width needs. Unlike a word-wrapped QLabel, whose
// least width is its longest word, a word wider than the label is broken where it runs over, so no
// text (a long name in a sentence) sets the width of the panel or dialog it stands in. It reports
// its height for each width, so layouts give it the lines it takes.
class WrappedLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The lines as drawn at the label's width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth(int width) const;
    int preferredWidth() const;

    int m_laidOutWidth = 0;
};

} // namespace tolvo
