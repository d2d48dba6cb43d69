// Precompiled for the test suites and tools over the user interface layer.
#pragma once

#include "Widgets.h"

#include <QTest>
#include <gtest/gtest.h>
