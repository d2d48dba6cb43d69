#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <gtest/gtest.h>

namespace {

// The views are drawn in the light theme with animations off, so tests see end states at once.
class DataUiEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        qputenv("TOLVO_APPEARANCE", "light");
        tolvo::WindowTheme::install();
        tolvo::setPanelAnimationsEnabled(false);
    }
};

const testing::Environment* const dataUiEnvironment = testing::AddGlobalTestEnvironment(new DataUiEnvironment);

} // namespace
