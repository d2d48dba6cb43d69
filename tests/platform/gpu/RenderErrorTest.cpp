#include "platform/gpu/RenderError.h"

#include <gtest/gtest.h>

using tolvo::RenderError;

TEST(RenderError, MessagesAreFixedPerCase)
{
    const struct {
        RenderError error;
        RenderError::Case errorCase;
        const char* message;
    } cases[] = {
        { RenderError::missingShaderFunction("overlay_fragment"), RenderError::Case::missingShaderFunction,
          "Missing shader function \u201Coverlay_fragment\u201D." },
        { RenderError::pipelineCreationFailed("Depth", RenderError::commandQueueUnavailable().what()),
          RenderError::Case::pipelineCreationFailed,
          "Could not build pipeline \u201CDepth\u201D: Could not create an OpenGL command queue." },
        { RenderError::bufferAllocationFailed("Backdrop"), RenderError::Case::bufferAllocationFailed,
          "Could not allocate GPU buffer for Backdrop." },
        { RenderError::textureAllocationFailed("screen fallback"), RenderError::Case::textureAllocationFailed,
          "Could not allocate texture screen fallback." },
        { RenderError::deviceAssetUnavailable("iphone-air", "malformed(\"truncated\")"),
          RenderError::Case::deviceAssetUnavailable, "Could not load the iphone-air model: malformed(\"truncated\")" },
        { RenderError::noMetalDevice(), RenderError::Case::noMetalDevice, "This computer has no OpenGL-capable GPU." },
        { RenderError::commandQueueUnavailable(), RenderError::Case::commandQueueUnavailable,
          "Could not create an OpenGL command queue." },
        { RenderError::renderFailed("OpenGL error 0x505 (out of memory) in the \u201CScene\u201D pass"), RenderError::Case::renderFailed,
          "The GPU could not draw the scene: OpenGL error 0x505 (out of memory) in the \u201CScene\u201D pass." },
        { RenderError::shaderLibraryUnavailable(), RenderError::Case::shaderLibraryUnavailable,
          "Could not load the compiled OpenGL shader library." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorCase(), c.errorCase);
        EXPECT_STREQ(c.error.what(), c.message);
    }
}
