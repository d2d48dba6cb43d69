#pragma once

#include "ui/OneLineLabel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tolvo {

struct DataField;

// The line under the collection's name: "3 rows · 3 fields", and from two modes on
// "3 rows · 3 fields · 2 modes".
std::string collectionSummary(std::size_t rowCount, std::size_t fieldCount, std::size_t modeCount);

// A field's column title: its name, followed by " (all modes)" when one value serves every mode
// of a project that has several.
std::string collectionColumnTitle(const DataField& field, std::size_t modeCount);
// The same title with where the field's name stands in it, so a column too narrow for the title
// cuts the name and keeps " (all modes)".
TextWithPart collectionColumnTitleWithPart(const DataField& field, std::size_t modeCount);

// The row-number column's text for a 1-based position, in the user's locale.
std::string collectionRowNumber(std::size_t position);

// The tooltip of an image cell that shows the default mode's image in another mode.
std::string imageFallbackTooltip(const std::string& defaultModeName, const std::string& activeModeName);

// The title of the collection editor with nothing to show.
std::string collectionEditorEmptyTitle(bool hasCollections);

// An item of a row's context menu.
struct CollectionRowMenuItem {
    enum class Action { duplicate, moveUp, moveDown, remove, separator };
    Action action = Action::separator;
    std::string title;
    bool isDestructive = false;

    friend bool operator==(const CollectionRowMenuItem&, const CollectionRowMenuItem&) = default;
};

// The menu over `count` rows: none for no rows; duplicate, move and delete for one; only the
// deletion of all of them for several.
std::vector<CollectionRowMenuItem> collectionRowMenu(std::size_t count);

} // namespace tolvo
