#pragma once

#include "data/DataField.h"
#include "ui/PanelSection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace tolvo {

class DataCollection;
class MockupDocument;
class OneLineLabel;
class PanelTextArea;
class RowImageEditor;

// "Row 3", or "Row 3 · DE" once the collection has two modes or more.
std::string rowSectionTitle(std::int64_t position, std::size_t modeCount, const std::string& activeModeName);
// The 1-based place of a row in its collection; 1 for a row it does not hold.
std::int64_t rowSectionPosition(const DataCollection& collection, const UUID& rowID);

// The data inspector's editor of the one selected row: every field with an editor for its type,
// writing the active mode's value at each keystroke, an empty cell showing the default mode's
// value greyed. Images come from the file dialog or a dropped file; a file that is no image
// leaves the cell as it was and says so in red until the next import succeeds.
class RowSection : public PanelSection {
    Q_OBJECT

public:
    static constexpr int longTextMinLines = 3;
    static constexpr int longTextMaxLines = 8;

    RowSection(MockupDocument& document, const UUID& collectionID, const UUID& rowID, QWidget* parent = nullptr);

    // Another single row of the collection: its values show, the view state stays.
    void setRowID(const UUID& rowID);
    const UUID& rowID() const { return m_rowID; }

    // The editor of one field; only the member of its type is set.
    struct Editor {
        UUID fieldID;
        DataFieldType type = DataFieldType::text;
        QWidget* box = nullptr;
        OneLineLabel* label = nullptr;
        QLineEdit* line = nullptr;
        PanelTextArea* area = nullptr;
        RowImageEditor* image = nullptr;
    };
    const std::vector<Editor>& editors() const { return m_editors; }
    QLabel* loadErrorLabel() const { return m_loadError; }
    const std::optional<UUID>& importingField() const { return m_imageField; }

    // Opens the file dialog for an image field.
    void chooseImage(const UUID& fieldID);
    // Reads an image file into a field of the row, finding both again first.
    void importImage(const UUID& fieldID, const std::string& path);

    // Shows the model now, as its change would on the next turn.
    void refreshNow();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    Editor makeEditor(const DataField& field);
    void showLoadError(std::optional<std::string> message);

    MockupDocument& m_document;
    UUID m_collectionID;
    UUID m_rowID;
    QWidget* m_fields;
    std::vector<Editor> m_editors;
    QLabel* m_loadError;
    std::optional<UUID> m_imageField;
    class ModelBinding* m_binding = nullptr;
};

} // namespace tolvo
