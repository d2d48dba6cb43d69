#include "data/DataMode.h"

#include "platform/hashing/Hasher.h"
#include "platform/localized/Localized.h"

#include <QLocale>

namespace tolvo {

std::string DataMode::defaultName()
{
    const QLocale::Language language = currentLocale().language();
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return localized("Default");
    const QString code = QLocale::languageToCode(language);
    if (code.isEmpty())
        return localized("Default");
    return code.toUpper().toStdString();
}

namespace coding {

Json Coder<DataMode>::encode(const DataMode& mode)
{
    return Json { { "id", uuid(mode.id) }, { "name", mode.name } };
}

DataMode Coder<DataMode>::decode(const Decoder& d)
{
    return DataMode { d.get<UUID>("id"), d.get<std::string>("name") };
}

} // namespace coding

} // namespace tolvo

std::size_t std::hash<tolvo::DataMode>::operator()(const tolvo::DataMode& mode) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combineHashable(mode.id);
    hasher.combine(std::string_view(mode.name));
    return hasher.finalize();
}
