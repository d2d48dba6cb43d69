#pragma once

#include <string>

namespace tolvo::gpu {

enum class CompareFunction {
    never,
    less,
    lessEqual,
    equal,
    greater,
    greaterEqual,
    notEqual,
    always,
};

struct DepthStencilDescriptor {
    std::string label;
    CompareFunction depthCompareFunction = CompareFunction::always;
    bool depthWriteEnabled = false;
};

// How draws test and write depth; a plain value, since OpenGL keeps it as context state.
class DepthStencilState {
public:
    explicit DepthStencilState(const DepthStencilDescriptor& descriptor) : m_descriptor(descriptor) {}

    const std::string& label() const { return m_descriptor.label; }
    CompareFunction depthCompareFunction() const { return m_descriptor.depthCompareFunction; }
    bool depthWriteEnabled() const { return m_descriptor.depthWriteEnabled; }

private:
    DepthStencilDescriptor m_descriptor;
};

} // namespace tolvo::gpu
