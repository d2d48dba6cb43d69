#pragma once

#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"

#include <filesystem>
#include <string>

namespace tolvo::test {

// A new project saved as "<name>.tolvo" in `folder`; its path.
inline std::filesystem::path writeProject(const std::filesystem::path& folder, const std::string& name)
{
    MockupDocument document;
    const std::filesystem::path path = folder / (name + ".tolvo");
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

} // namespace tolvo::test
