#pragma once

#include "platform/gpu/Device.h"

#include <gtest/gtest.h>
#include <memory>

namespace tolvo::test {

// A fixture for tests that need the GPU. They are skipped only when no EGL display can be
// opened at all; a display without a usable OpenGL context is a failure.
class GPUTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gpu::Device::displayAvailable())
            GTEST_SKIP() << "No EGL display can be opened on this machine";
        device = gpu::Device::systemDefault();
        ASSERT_TRUE(device) << "An EGL display exists but no OpenGL 4.1 core context could be made";
    }

    std::shared_ptr<gpu::Device> device;
};

} // namespace tolvo::test
