#pragma once

#include "platform/uuid/UUID.h"
#include "ui/PanelSection.h"

#include <string>

class QLineEdit;

namespace tolvo {

class MockupDocument;
class PanelTextField;
class TabularLabel;

// The data inspector's first section: the collection's name, committed on Return only and made
// unique among the collections, and its number of rows.
class CollectionSection : public PanelSection {
    Q_OBJECT

public:
    CollectionSection(MockupDocument& document, const UUID& collectionID, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    TabularLabel* rowCount() const { return m_rowCount; }

private:
    void refresh();
    void commitName();

    MockupDocument& m_document;
    UUID m_collectionID;
    PanelTextField* m_nameField;
    QLineEdit* m_name;
    TabularLabel* m_rowCount;
    // The name the field was last given from the model.
    std::string m_shownName;
    bool m_shown = false;
};

} // namespace tolvo
