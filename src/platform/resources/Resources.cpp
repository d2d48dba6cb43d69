#include "platform/resources/Resources.h"

#include <QCoreApplication>
#include <cstdlib>

namespace tolvo {

std::filesystem::path resourceDirectory()
{
    if (const char* overridden = std::getenv("TOLVO_RESOURCE_DIR"); overridden && *overridden)
        return overridden;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error && QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath().toStdString();
    const std::filesystem::path dir = exe.parent_path();
    if (std::filesystem::is_directory(dir / "resources"))
        return dir / "resources";
    return dir.parent_path() / "share" / "tolvo";
}

} // namespace tolvo
