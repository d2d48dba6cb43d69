#pragma once

#include "data/DataField.h"

#include <QString>

#include <array>
#include <string>

namespace tolvo {

// The field types in the order every menu of types lists them.
inline constexpr std::array<DataFieldType, 3> dataFieldTypeMenuOrder { DataFieldType::text, DataFieldType::longText, DataFieldType::image };

// The symbol that stands for a field type in the data views.
QString dataFieldTypeSymbol(DataFieldType type);

// The name a field added from an "Add Field" menu starts with: "image" for images, "text" for
// both text kinds.
std::string proposedFieldName(DataFieldType type);

// A new field under a new id; only images are shared between modes from the start.
DataField newDataField(DataFieldType type, std::string name);

} // namespace tolvo
