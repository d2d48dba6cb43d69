/*
 * Reads a folder of GLSL files into a map from file stem to function, and hands out shared entries
 * from it by name. Loading is all or nothing, so a bad file gives no library, while other
 * extensions are ignored.
 */
#include "platform/gpu/Library.h"

#include <fstream>
#include <sstream>

namespace tolvo::gpu {

std::shared_ptr<Library> Library::load(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return nullptr;
    auto library = std::make_shared<Library>();
    for (const auto& entry : entries) {
        const auto& path = entry.path();
        std::optional<ShaderStage> stage;
        if (path.extension() == ".vert")
            stage = ShaderStage::vertex;
        else if (path.extension() == ".frag")
            stage = ShaderStage::fragment;
        if (!stage || !entry.is_regular_file(error))
            continue;
        std::ifstream file(path, std::ios::binary);
        std::ostringstream source;
        source << file.rdbuf();
        // A file that did not open fails the whole load, rather than leaving a gap that would
        // surface later as a missing function.
        if (!file)
            return nullptr;
        const std::string name = path.stem().string();
        // One name for two stages would make the lookup depend on the folder's order.
        if (library->m_functions.count(name))
            return nullptr;
        library->m_functions[name] = std::make_shared<const Function>(Function { name, *stage, source.str() });
    }
    if (library->m_functions.empty())
        return nullptr;
    return library;
}

std::shared_ptr<const Function> Library::makeFunction(const std::string& name) const
{
    const auto found = m_functions.find(name);
    return found == m_functions.end() ? nullptr : found->second;
}

} // namespace tolvo::gpu
