// Precompiled for the test suites over the layers below the user interface.
#pragma once

#include "Core.h"

#include <gtest/gtest.h>
