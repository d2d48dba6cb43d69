/*
 * Derives a field's symbol, starting name and first settings from its type, keeping no state.
 */
#include "dataui/DataFieldTypes.h"

namespace tolvo {

QString dataFieldTypeSymbol(DataFieldType type)
{
    switch (type) {
    case DataFieldType::text: return QStringLiteral("textformat");
    case DataFieldType::longText: return QStringLiteral("text.alignleft");
    case DataFieldType::image: return QStringLiteral("photo");
    }
    // Reached only by a value that matches no enumerator; the symbol is then a null string.
    return {};
}

std::string proposedFieldName(DataFieldType type) { return type == DataFieldType::image ? "image" : "text"; }

DataField newDataField(DataFieldType type, std::string name)
{
    return DataField { UUID(), std::move(name), type, type != DataFieldType::image };
}

} // namespace tolvo
