#include "ui/EditorMode.h"

#include <gtest/gtest.h>

using namespace tolvo;

TEST(EditorMode, RawValuesAndOrder)
{
    EXPECT_EQ(allEditorModes, (std::array { EditorMode::scenes, EditorMode::data, EditorMode::modes }));
    for (const EditorMode mode : allEditorModes)
        EXPECT_EQ(editorModeFromRawValue(rawValue(mode)), mode);
    EXPECT_EQ(editorModeFromRawValue("Scenes"), std::nullopt);
    EXPECT_EQ(editorModeFromRawValue(""), std::nullopt);
    EXPECT_EQ(title(EditorMode::scenes), "Scenes");
    EXPECT_EQ(title(EditorMode::data), "Data");
    EXPECT_EQ(title(EditorMode::modes), "Modes");
}
