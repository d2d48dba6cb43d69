#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace tolvo {

class MockupDocument;
class ModePicker;
class OneLineLabel;
class PanelActionButton;

// `text` wrapped at `width` (between words, inside a word only when it is wider than the line) onto
// at most `maxLines` lines, the last cut with "…" when more would follow. None at no width.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines);

// A message in the header, in its palette's text colour: wrapped onto two lines at most, the
// second cut with "…", so however long it gives way to the header's width rather than widening it.
class CollectionHeaderMessage : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxLines = 2;
    // It asks for the width that says it whole on its lines (up to `wholeWidthMost`), so the names
    // beside it give way first; a header narrower still cuts it down to `leastWidth`, the header's
    // place for it whether it shows or not.
    static constexpr int leastWidth = 96;
    static constexpr int wholeWidthMost = 240;

    explicit CollectionHeaderMessage(const QFont& font, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // The lines as drawn at the message's width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The collection table's header: the collection's name and counts (each cut with "…" when the pane
// is too narrow), the message of a failed image import, the mode picker (from two modes on), "Add
// Mode" and "Add Row". The message never makes the header wider than it is without it.
class CollectionTableHeader : public QWidget {
    Q_OBJECT

public:
    CollectionTableHeader(MockupDocument& document, std::function<void()> addMode, std::function<void()> addRow, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setSummary(const QString& summary);
    void setLoadError(const std::optional<QString>& message);
    void setShowsModePicker(bool shows);

    OneLineLabel* nameLabel() const { return m_name; }
    OneLineLabel* summaryLabel() const { return m_summary; }
    CollectionHeaderMessage* loadErrorLabel() const { return m_loadError; }
    ModePicker* modePicker() const { return m_modePicker; }
    PanelActionButton* addModeButton() const { return m_addMode; }
    PanelActionButton* addRowButton() const { return m_addRow; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    OneLineLabel* m_name;
    OneLineLabel* m_summary;
    CollectionHeaderMessage* m_loadError;
    ModePicker* m_modePicker;
    PanelActionButton* m_addMode;
    PanelActionButton* m_addRow;
};

} // namespace tolvo
