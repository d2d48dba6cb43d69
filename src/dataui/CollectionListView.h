#pragma once

#include "data/CollectionMerge.h"
#include "platform/uuid/UUID.h"

#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QDrag;

namespace tolvo {

class DataCollection;
class MockupDocument;
class SidebarEmptyCard;
class TreeRow;

// The name a rename in place gives a collection: the typed text trimmed and made unique among
// the other collections; none when it is blank or comes to the collection's name already.
std::optional<std::string> renamedCollectionName(const MockupDocument& document, const DataCollection& collection, std::string_view typed);
// The collections a collection can be merged into: every other one, in document order.
std::vector<std::pair<UUID, std::string>> collectionMergeTargets(const MockupDocument& document, const UUID& sourceID);
// The merge question's title; empty once either collection of the plan is gone.
std::string collectionMergeTitle(const MockupDocument& document, const CollectionMerge& plan);

// The collection `step` places after (negative: before) the selected one in document order;
// none past either end. With none selected, Down starts at the first and Up at the last.
std::optional<UUID> adjacentCollection(const MockupDocument& document, int step);

// The sidebar's list in the data mode: one row per collection with its row count, selected by a
// click or by Up and Down while the list has the keys (its selected row then ringed), renamed in
// place (also by F2 on the selected row), duplicated, merged into another collection after a
// question, handed to the sidebar to delete (its menu also opened by the menu key or Shift+F10),
// and dragged to another place. An empty project shows the card that offers the first
// collection. Drops are taken only while one of its own rows is dragged, and the drag is
// forgotten however it ends.
class CollectionListView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr double rowHeight = 26;
    // How a drag leaves the list: the platform's drag by default, ending the drag when it
    // returns. Tests take the drag over instead (its data and picture) and deliver the drag
    // events themselves.
    using DragStarter = std::function<void(CollectionListView& list, QDrag* drag)>;
    static void setDragStarter(DragStarter starter);
    // The MIME type that marks a drag as one of this list's own.
    static constexpr char dragMimeType[] = "application/x-dev.fernhollow.tolvo.collection-list";

    explicit CollectionListView(MockupDocument& document, QWidget* parent = nullptr);
    ~CollectionListView() override;

    // The host's new-collection sheet.
    std::function<void()> onNewCollection;
    // The sidebar's deletion, which asks first.
    std::function<void(const DataCollection&)> onDelete;

    TreeRow* row(const UUID& collectionID) const;
    // The row count shown at the end of a collection's row.
    QWidget* rowCount(const UUID& collectionID) const;
    SidebarEmptyCard* emptyCard() const;
    // The widget the rows lie in, which takes the drops.
    QWidget* content() const;

    const std::optional<UUID>& draggingID() const;
    const std::optional<std::int64_t>& dropSlot() const;
    const std::optional<CollectionMerge>& pendingMerge() const;
    // Where the drop line is drawn in the content, or a null rectangle.
    QRectF dropLine() const;

    // Starts dragging a collection's row as a press and move on it does.
    void beginDrag(const UUID& collectionID);
    // Forgets the drag and its gap.
    void endDrag();
    // "Merge Into" a target: asks first, or does nothing when the model finds no merge.
    void planMerge(const UUID& sourceID, const UUID& targetID);

    // Builds the rows now, as a model change would on the next turn.
    void refreshNow();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CollectionListContent;
    struct State;
    std::unique_ptr<State> m;
};

} // namespace tolvo
