#pragma once

#include "platform/uuid/UUID.h"

#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace tolvo {

class DefaultModeTag;
class MockupDocument;
class ModeRemoval;
class PanelActionButton;
class PanelSection;
class PanelTextField;
class SymbolView;
class TabularLabel;
struct ThemeColors;

// What the mode inspector counts for the active mode.
struct ModeInspectorCounts {
    std::int64_t overflowing = 0;
    std::int64_t untranslated = 0;
    std::int64_t customizedLayers = 0;

    friend bool operator==(const ModeInspectorCounts&, const ModeInspectorCounts&) = default;
};
ModeInspectorCounts modeInspectorCounts(const MockupDocument& document);

// "Follows the EN layout. Editing a layer here customizes it for DE only."
std::string modeFollowsNote(const std::string& defaultName, const std::string& activeName);

// A status line: symbol, title, and a count in the row's colour (secondary while 0), with
// digits of equal width in the user's number format.
class ModeStatusRow : public QWidget {
    Q_OBJECT

public:
    using ColorRole = std::function<QColor(const ThemeColors&)>;

    ModeStatusRow(std::string_view titleKey, const QString& systemImage, QWidget* parent = nullptr);

    // `color` is the row's colour while the count is at least 1.
    void setCount(std::int64_t count, ColorRole color);
    std::int64_t count() const { return m_count; }
    // The colour the count is drawn in now.
    QColor countColor() const;
    TabularLabel* countLabel() const { return m_countLabel; }
    QString title() const;

private:
    void applyColors();

    std::int64_t m_count = -1;
    ColorRole m_color;
    SymbolView* m_symbol;
    QLabel* m_title;
    TabularLabel* m_countLabel;
};

// The inspector while the editor shows modes: the active mode's name (committed on Return
// only; switching modes drops what was typed), whether it is the default mode or follows it,
// with "Make Default", the counts of texts that don't fit, cells to translate and customized
// layers, and "Delete Mode", which asks first when the mode holds values or customized layers.
class ModeInspectorView : public QScrollArea {
    Q_OBJECT

public:
    explicit ModeInspectorView(MockupDocument& document, QWidget* parent = nullptr);
    ~ModeInspectorView() override;

    QLineEdit* nameField() const { return m_name; }
    DefaultModeTag* defaultTag() const { return m_tag; }
    // The default mode's note, or the "Follows the …" note of another mode.
    QLabel* defaultNote() const { return m_defaultNote; }
    QLabel* followsNote() const { return m_followsNote; }
    PanelActionButton* makeDefaultButton() const { return m_makeDefault; }
    PanelActionButton* deleteButton() const { return m_delete; }
    ModeStatusRow* overflowRow() const { return m_overflow; }
    ModeStatusRow* untranslatedRow() const { return m_untranslated; }
    ModeStatusRow* customizedRow() const { return m_customized; }
    ModeRemoval& removal() const { return *m_removal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void commitName();
    void removeActiveMode();

    MockupDocument& m_document;
    PanelSection* m_modeSection;
    PanelTextField* m_nameField;
    QLineEdit* m_name;
    QWidget* m_defaultRow;
    DefaultModeTag* m_tag;
    QLabel* m_defaultNote;
    QLabel* m_followsNote;
    PanelActionButton* m_makeDefault;
    PanelSection* m_statusSection;
    ModeStatusRow* m_overflow;
    ModeStatusRow* m_untranslated;
    ModeStatusRow* m_customized;
    PanelActionButton* m_delete;
    ModeRemoval* m_removal;
    std::optional<UUID> m_shownModeID;
    std::string m_shownName;
};

} // namespace tolvo
