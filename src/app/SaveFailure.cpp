#include "app/SaveFailure.h"

#include "platform/localized/Localized.h"

#include <cerrno>

namespace tolvo {

std::string describeSaveFailure(const std::exception& error, const std::filesystem::path& destination)
{
    const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error);
    if (!fileError)
        return error.what();
    const std::string folder = destination.parent_path().filename().string();
    switch (fileError->code().value()) {
    case EACCES:
    case EPERM:
    case EROFS:
        return localized("The folder “%@” can’t be written to.", folder);
    case ENOSPC:
    case EDQUOT:
        return localized("There isn’t enough space on the disk.");
    case ENOENT:
    case ENOTDIR:
        return localized("The folder “%@” is no longer there.", folder);
    default:
        return fileError->code().message() + ".";
    }
}

} // namespace tolvo
