#pragma once

#include "platform/uuid/UUID.h"

#include <QPointer>
#include <QScrollArea>

#include <optional>

class QVBoxLayout;

namespace tolvo {

class CollectionSection;
class FieldsSection;
class RowSection;
class MockupDocument;

// The inspector while the editor shows data: the selected collection's name and row count, its
// fields, and the one selected row's values. Without a selected collection it is empty. Each
// section finds the collection again by id whenever it reads or writes.
class DataInspectorView : public QScrollArea {
    Q_OBJECT

public:
    explicit DataInspectorView(MockupDocument& document, QWidget* parent = nullptr);
    ~DataInspectorView() override;

    CollectionSection* collectionSection() const;
    FieldsSection* fieldsSection() const;
    // Shown while exactly one row of the collection is selected.
    RowSection* rowSection() const;

    // Builds the sections now, as a model change would on the next turn.
    void refreshNow();

private:
    void refresh();

    MockupDocument& m_document;
    QVBoxLayout* m_column;
    std::optional<UUID> m_shownCollectionID;
    QPointer<CollectionSection> m_collectionSection;
    QPointer<FieldsSection> m_fieldsSection;
    QPointer<RowSection> m_rowSection;
    class ModelBinding* m_binding = nullptr;
};

} // namespace tolvo
