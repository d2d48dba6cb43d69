#pragma once

#include "app/EditorView.h"
#include "app/ProjectWindowDriving.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"

#include <filesystem>

namespace tolvo::test {

// A project at `path` holding one collection, "Screens", of the default fields and `rows` empty rows.
inline void writeScreensProject(const std::filesystem::path& path, std::size_t rows)
{
    MockupDocument document;
    std::shared_ptr<DataCollection> screens = document.addCollection("Screens", DataCollection::defaultFields());
    std::vector<DataRow> empty;
    for (std::size_t i = 0; i < rows; ++i)
        empty.push_back(DataRow { UUID(), {} });
    screens->rows.set(empty);
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

// Shows the window's first collection in the data mode; its rows once they are on screen, else null.
inline CollectionRowsView* showFirstCollection(ProjectWindow& window)
{
    MockupDocument& document = *window.document();
    window.editor()->setMode(EditorMode::data);
    document.selectedCollectionID.set(document.collections.get().front()->id);
    const auto rows = [&]() -> CollectionRowsView* {
        auto* editor = window.findChild<CollectionEditorView*>();
        return editor && editor->table() && editor->table()->rows()->isVisible() ? editor->table()->rows() : nullptr;
    };
    spinUntil([&] { return rows() != nullptr; });
    return rows();
}

// The centre of a cell of the rows, on the screen.
inline QPoint cellCentre(const CollectionRowsView& view, int row, int column)
{
    return view.viewport()->mapToGlobal(view.visualRect(view.model()->index(row, column)).center());
}

} // namespace tolvo::test
