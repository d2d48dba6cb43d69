#include "export/BatchExporter.h"
#include "export/ExportScale.h"

#include <gtest/gtest.h>

using namespace tolvo;

TEST(ExportScale, AcceptsOneToThreeWithTheirSuffixes)
{
    EXPECT_EQ(exportScaleFromRawValue(0), std::nullopt);
    EXPECT_EQ(exportScaleFromRawValue(4), std::nullopt);
    EXPECT_EQ(exportScaleFromRawValue(1), ExportScale::x1);
    EXPECT_EQ(exportScaleFromRawValue(2), ExportScale::x2);
    EXPECT_EQ(exportScaleFromRawValue(3), ExportScale::x3);
    EXPECT_EQ(fileSuffix(ExportScale::x1), "");
    EXPECT_EQ(fileSuffix(ExportScale::x2), "@2x");
    EXPECT_EQ(fileSuffix(ExportScale::x3), "@3x");
}

TEST(ExportNaming, CleansSeparatorsAndTrimsSpacesAndDots)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "Intro: Step 1/3", "Intro- Step 1-3" },
        { ". Hidden .", "Hidden" },
        { "Line\nBreak", "Line-Break" },
        { "...", "" },
        { "   ", "" },
        { "a//b\\c", "a--b-c" },
        { "Tab\there", "Tab-here" },
        { "Final.", "Final" },
        { "\u00A0Caf\u00E9\u2028Menu\u00A0", "Caf\u00E9-Menu" },
        { "Zero\u200Bwidth", "Zero-width" },
    };
    for (const auto& [name, cleaned] : cases)
        EXPECT_EQ(BatchExporter::sanitizedName(name), cleaned) << name;
}

TEST(ExportNaming, GivesTheWorkedExamplesNamesAtEachScale)
{
    const std::vector<std::string> scenes { "Home", "Home", "home", "Settings/Privacy", "  ", "Home 2" };
    EXPECT_EQ(BatchExporter::fileNames(scenes, ExportScale::x1),
              (std::vector<std::string> { "Home.png", "Home 3.png", "home 4.png", "Settings-Privacy.png", "Scene.png", "Home 2.png" }));
    EXPECT_EQ(BatchExporter::fileNames(scenes, ExportScale::x2),
              (std::vector<std::string> { "Home@2x.png", "Home 3@2x.png", "home 4@2x.png", "Settings-Privacy@2x.png",
                                          "Scene@2x.png", "Home 2@2x.png" }));
}

TEST(ExportNaming, MakesNamesUniqueIgnoringCase)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases {
        { { "A/B", "A:B" }, { "A-B.png", "A-B 2.png" } },
        { { "Scene", "..." }, { "Scene.png", "Scene 2.png" } },
        { { "Intro", "INTRO" }, { "Intro.png", "INTRO 2.png" } },
        { { "\u00C9t\u00E9", "\u00E9T\u00C9", "\u00E9t\u00E9 2" }, { "\u00C9t\u00E9.png", "\u00E9T\u00C9 3.png", "\u00E9t\u00E9 2.png" } },
        { { "Final." }, { "Final.png" } },
        { {}, {} },
    };
    for (const auto& [scenes, files] : cases)
        EXPECT_EQ(BatchExporter::fileNames(scenes, ExportScale::x1), files);
}
