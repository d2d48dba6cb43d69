#include "platform/process/ApplicationVersion.h"

#include <gtest/gtest.h>

// The build's project version, never a number of the code's own.
TEST(ApplicationVersion, IsTheProjectVersionOfTheBuild) { EXPECT_EQ(tolvo::applicationVersion(), TOLVO_PROJECT_VERSION); }
