#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

class QTextEdit;

namespace tolvo {

class GuardedTextEdit;

// A multi-line text field that grows with its text between a least and a greatest number of
// lines (2 and 6 unless told otherwise) and scrolls inside beyond that. Return inserts a line
// break and Tab moves the focus on. It reports every edit, which its owner writes to the document
// as it is typed, so Undo and Redo there are the document's; it shows the model's text without
// disturbing the user: a text it already shows changes nothing, a new one keeps the caret where
// the text allows.
class PanelTextArea : public QWidget {
    Q_OBJECT

public:
    enum class Style {
        roundedBorder, // on the tertiary fill in a rounded rectangle, with a focus ring
        plain, // no background of its own, for table cells
    };

    PanelTextArea(std::string_view placeholderKey, QWidget* parent = nullptr);

    void setLineBounds(int minLines, int maxLines);
    int minLines() const { return m_minLines; }
    int maxLines() const { return m_maxLines; }
    void setStyle(Style style);
    Style style() const { return m_style; }

    // Shows the model's text.
    void setText(const QString& text);
    QString text() const;
    QTextEdit* editor() const;
    // Lines the text takes at the current width (wrapped lines count), at least one.
    int lineCount() const;
    // Lines of text the field shows without scrolling, between the bounds.
    int visibleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Called with the whole text after each edit by the user that changes it.
    std::function<void(const QString&)> onEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHeight();
    qreal lineHeight() const;
    int heightForLines(int lines) const;
    void alignScrollToLines(int value);

    GuardedTextEdit* m_edit;
    Style m_style = Style::roundedBorder;
    int m_minLines = 2;
    int m_maxLines = 6;
    int m_visibleLines = 2;
    bool m_settingText = false;
    // The text as last shown or reported: an edit is a change of it.
    QString m_reportedText;
};

} // namespace tolvo
