#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tolvo {

class CollectionEmptyState;
class CollectionTable;
class MockupDocument;

// The data mode's main pane: the selected collection as a table, or, without one, an empty state
// offering a new collection. A table is built for each collection shown, so its view state starts
// afresh; refreshes of the same collection keep it.
class CollectionEditorView : public QWidget {
    Q_OBJECT

public:
    CollectionEditorView(MockupDocument& document, std::function<void()> onNewCollection, QWidget* parent = nullptr);

    // The table shown, or null while the empty state is.
    CollectionTable* table() const;
    CollectionEmptyState* emptyState() const { return m_empty; }

private:
    void refresh();

    MockupDocument& m_document;
    CollectionEmptyState* m_empty;
    QPointer<CollectionTable> m_table;
};

} // namespace tolvo
