#pragma once

#include "data/DataField.h"
#include "data/DataLink.h"
#include "dataui/DataLinkPicking.h"

#include <QWidget>

#include <functional>
#include <set>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tolvo {

class DataLinkPickerRow;
class MockupDocument;
class ModelBinding;

// The content of the popover that links a layer to a cell: a collection, then a row (the scene's
// row makes a link that follows the scene), then a column. Choosing a column hands the link to
// `onPick`; the picker changes nothing itself. Arrow keys walk the entries, Return chooses.
class DataLinkPicker : public QWidget {
public:
    DataLinkPicker(MockupDocument& document, const UUID& sceneID, std::set<DataFieldType> allowedTypes,
        std::optional<DataLink> current, std::function<void(const DataLink&)> onPick, QWidget* parent = nullptr);

    const DataLinkPickerSelection& selection() const { return m_selection; }
    // The entries of the columns (0 collections, 1 rows, 2 fields), top to bottom.
    std::vector<DataLinkPickerRow*> entries(int column) const;
    QLabel* hintLabel() const { return m_hint; }
    // The text a column shows in place of entries ("Pick a row"), empty when none.
    QString placeholder(int column) const;
    bool showsEmptyState() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildColumn(int column);
    void selectCollection(const UUID& id);
    void selectRow(const UUID& id);
    void pick(const UUID& fieldID);
    void moveFocus(int columnStep, int rowStep);
    bool handleKey(QKeyEvent* event);

    MockupDocument& m_document;
    UUID m_sceneID;
    std::set<DataFieldType> m_allowed;
    std::optional<DataLink> m_current;
    std::function<void(const DataLink&)> m_onPick;
    DataLinkPickerSelection m_selection;

    QWidget* m_emptyState;
    QWidget* m_columnsArea;
    QLabel* m_hint;
    QVBoxLayout* m_lists[3] {};
    QLabel* m_placeholders[3] {};
    std::vector<DataLinkPickerRow*> m_entries[3];
    std::vector<UUID> m_entryIDs[3];
    ModelBinding* m_binding;
};

} // namespace tolvo
