#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tolvo {

class MockupDocument;
class ModePicker;
class OneLineLabel;
class PanelActionButton;

// The collection table's header: the collection's name (cut with "…" when the pane is too narrow)
// and counts, the message of a failed image import, the mode picker (from two modes on), "Add
// Mode" and "Add Row".
class CollectionTableHeader : public QWidget {
    Q_OBJECT

public:
    CollectionTableHeader(MockupDocument& document, std::function<void()> addMode, std::function<void()> addRow, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setSummary(const QString& summary);
    void setLoadError(const std::optional<QString>& message);
    void setShowsModePicker(bool shows);

    OneLineLabel* nameLabel() const { return m_name; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* loadErrorLabel() const { return m_loadError; }
    ModePicker* modePicker() const { return m_modePicker; }
    PanelActionButton* addModeButton() const { return m_addMode; }
    PanelActionButton* addRowButton() const { return m_addRow; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    OneLineLabel* m_name;
    QLabel* m_summary;
    QLabel* m_loadError;
    ModePicker* m_modePicker;
    PanelActionButton* m_addMode;
    PanelActionButton* m_addRow;
};

} // namespace tolvo
