#pragma once

#include "persistence/DocumentRecord.h"

#include <filesystem>
#include <string>

namespace tolvo::test {

// A UUID from a small number, for records whose text must not change between runs.
UUID fixedID(int n);

// A small project touching every record and presence rule: one mode pair, a plain scene as a
// new project has it, a hidden and locked scene with guides, a row link and customized layers,
// a collection with a localized text field in two modes and an empty image cell, one image.
DocumentRecord goldenRecord();

std::filesystem::path goldenDirectory();
std::string readFile(const std::filesystem::path& path);

} // namespace tolvo::test
