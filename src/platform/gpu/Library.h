#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tolvo::gpu {

enum class ShaderStage {
    vertex,
    fragment,
};

// One named shader function: the GLSL source of one stage, compiled when a pipeline uses it.
struct Function {
    std::string name;
    ShaderStage stage;
    std::string source;
};

// The shader functions of a folder: each "<name>.vert" or "<name>.frag" file is the function
// <name> of that stage.
class Library {
public:
    // Null when the folder cannot be read, holds no shader function or names one twice.
    static std::shared_ptr<Library> load(const std::filesystem::path& folder);

    // Null when the library has no function of that name.
    std::shared_ptr<const Function> makeFunction(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const Function>> m_functions;
};

} // namespace tolvo::gpu
