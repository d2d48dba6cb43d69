#include "model/DeviceFinish.h"
#include "model/DeviceMaterialSlot.h"
#include "model/DeviceSpec.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <string>
#include <vector>

// The catalog's constant tables, row by row, as a designer reads them: every number written out
// here, not derived from the code under test.

using namespace tolvo;

namespace {

struct CatalogRow {
    const char* identifier;
    const char* displayName;
    float width, height, depth, cameraRise, screenWidth, screenHeight;
    DeviceSurface surface;
    std::vector<DeviceFinish> finishes;
};

using enum DeviceFinish;
using enum DeviceSurface;

const std::vector<CatalogRow> catalog {
    { "iphone-18-pro-max", "iPhone 18 Pro Max", 77.98f, 163.43f, 8.75f, 4.89f, 72.86f, 158.31f, anodizedAluminum,
      { burgundy, glacier, silver, black } },
    { "iphone-18-pro", "iPhone 18 Pro", 71.9f, 150, 8.75f, 4.8f, 66.72f, 144.82f, anodizedAluminum,
      { burgundy, glacier, silver, black } },
    { "iphone-air", "iPhone Air", 74.7f, 156.2f, 5.64f, 5.7f, 69.51f, 151.14f, polishedTitanium,
      { skyBlue, cloudWhite, lightGold, spaceBlack } },
    { "iphone-duo", "iPhone Duo", 166, 118.24f, 5, 6.3f, 158.57f, 110.91f, polishedTitanium, { starWhite, nightSky } },
    { "iphone-duo-folded", "iPhone Duo (Folded)", 85.07f, 118.24f, 10, 6.8f, 77.71f, 112.36f, polishedTitanium,
      { starWhite, nightSky } },
    { "ipad-pro-13", "iPad Pro 13\u2033", 215.5f, 281.6f, 5.1f, 2.2f, 198.13f, 263.49f, blastedAluminum,
      { iPadSilver, iPadSpaceBlack } },
};

struct FinishRow {
    DeviceFinish finish;
    const char* rawValue;
    const char* displayName;
    int frame[3];
    int back[3];
};

const std::vector<FinishRow> finishTable {
    { burgundy, "burgundy", "Burgundy", { 102, 61, 73 }, { 67, 37, 47 } },
    { glacier, "glacier", "Glacier", { 158, 175, 197 }, { 123, 143, 168 } },
    { silver, "silver", "Silver", { 196, 199, 201 }, { 177, 180, 182 } },
    { black, "black", "Black", { 52, 54, 56 }, { 37, 38, 40 } },
    { skyBlue, "skyBlue", "Sky Blue", { 193, 211, 223 }, { 210, 231, 246 } },
    { cloudWhite, "cloudWhite", "Cloud White", { 209, 211, 213 }, { 243, 242, 237 } },
    { lightGold, "lightGold", "Light Gold", { 212, 200, 172 }, { 240, 232, 210 } },
    { spaceBlack, "spaceBlack", "Space Black", { 81, 84, 89 }, { 41, 43, 47 } },
    { starWhite, "starWhite", "Star White", { 211, 211, 206 }, { 241, 239, 234 } },
    { nightSky, "nightSky", "Night Sky", { 56, 66, 81 }, { 32, 42, 57 } },
    { iPadSilver, "iPadSilver", "Silver", { 195, 197, 199 }, { 195, 197, 199 } },
    { iPadSpaceBlack, "iPadSpaceBlack", "Space Black", { 72, 70, 74 }, { 72, 70, 74 } },
};

// A table colour: the frame colour F or the back colour B times `scale` plus `add` (clamped to
// 1 where the table says min(…, 1)), or a constant.
struct Colour {
    enum Source { frameColour, backColour, constant } source;
    float scale = 1;
    float add = 0;
    glm::vec3 value { 0.0f };

    glm::vec3 of(const DeviceAppearance& look) const
    {
        if (source == constant)
            return value;
        const glm::vec3 base = source == frameColour ? look.frameColor : look.backColor;
        return add == 0 ? base * scale : glm::min(base * scale + add, glm::vec3(1.0f));
    }
};

Colour F(float scale = 1, float add = 0) { return { Colour::frameColour, scale, add }; }
Colour B(float scale = 1) { return { Colour::backColour, scale }; }
Colour C(float r, float g, float b) { return { Colour::constant, 1, 0, { r, g, b } }; }

struct MaterialRow {
    DeviceMaterialSlot slot;
    Colour colour;
    float metallic;
    float roughness;
    SlotMaterial::Kind kind = SlotMaterial::Kind::opaque;
};

using enum DeviceMaterialSlot;
using Kind = SlotMaterial::Kind;

const std::vector<MaterialRow> baseTable {
    { frame, F(), 0.6f, 0.45f },
    { antennaBand, F(0.86f), 0.35f, 0.5f },
    { backGlass, B(0.84f), 0, 0.62f },
    { logo, B(0.76f), 0.15f, 0.22f },
    { frontGlass, C(0.012f, 0.012f, 0.014f), 0, 0.05f },
    { screen, C(0, 0, 0), 0, 0.03f, Kind::screen },
    { lensRing, F(), 0.6f, 0.36f },
    { polished, F(0.75f, 0.25f), 1, 0.16f },
    { bezel, C(0.018f, 0.018f, 0.02f), 0, 0.22f },
    { lensGlass, C(0.02f, 0.02f, 0.03f), 0, 0.04f, Kind::lensGlass },
    { sensor, C(0.02f, 0.02f, 0.024f), 0, 0.08f },
    { flash, C(0.86f, 0.84f, 0.78f), 0, 0.4f },
    { cameraControl, F(0.55f), 0, 0.08f },
    { port, C(0.01f, 0.01f, 0.012f), 0, 0.8f },
    { screw, C(0.86f, 0.86f, 0.87f), 1, 0.34f },
    { coverGlass, C(1, 1, 1), 0, 0.04f, Kind::coverGlass },
};

const std::vector<MaterialRow> polishedTitaniumTable {
    { frame, F(), 1, 0.09f },
    { antennaBand, F(0.78f), 0.18f, 0.39f },
    { backGlass, B(0.9f), 0, 0.43f },
    { logo, B(0.8f), 0.3f, 0.29f },
    { lensRing, F(), 1, 0.11f },
    { polished, F(0.9f, 0.1f), 1, 0.1f },
    { cameraControl, F(0.75f), 0, 0.26f },
};

const std::vector<MaterialRow> blastedAluminumTable {
    { frame, F(), 0.7f, 0.48f },
    { antennaBand, F(0.72f), 0.46f, 0.53f },
    { logo, F(0.85f), 0.9f, 0.24f },
    { lensRing, F(0.55f), 0.87f, 0.27f },
    { polished, F(0.7f), 0.46f, 0.28f },
};

const MaterialRow* rowFor(const std::vector<MaterialRow>& table, DeviceMaterialSlot slot)
{
    for (const MaterialRow& row : table) {
        if (row.slot == slot)
            return &row;
    }
    return nullptr;
}

void expectMaterial(const SlotMaterial& actual, const MaterialRow& row, const DeviceAppearance& look)
{
    const glm::vec3 colour = row.colour.of(look);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual.color[c], colour[c], 1e-6f) << "channel " << c;
    EXPECT_EQ(actual.metallic, row.metallic);
    EXPECT_EQ(actual.roughness, row.roughness);
    EXPECT_EQ(actual.kind, row.kind);
}

} // namespace

TEST(DeviceCatalogTables, EveryRowOfTheCatalog)
{
    const auto& all = DeviceSpec::all();
    ASSERT_EQ(all.size(), catalog.size());
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const CatalogRow& row = catalog[i];
        const DeviceSpec& spec = all[i];
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(spec.identifier, row.identifier);
        EXPECT_EQ(spec.displayName, row.displayName);
        EXPECT_EQ(spec.widthMM, row.width);
        EXPECT_EQ(spec.heightMM, row.height);
        EXPECT_EQ(spec.depthMM, row.depth);
        EXPECT_EQ(spec.cameraRiseMM, row.cameraRise);
        EXPECT_EQ(spec.screenWidthMM, row.screenWidth);
        EXPECT_EQ(spec.screenHeightMM, row.screenHeight);
        EXPECT_EQ(spec.surface, row.surface);
        EXPECT_EQ(spec.finishes, row.finishes);
    }
}

TEST(DeviceCatalogTables, EveryFinish)
{
    ASSERT_EQ(allCases<DeviceFinish>().size(), finishTable.size());
    for (std::size_t i = 0; i < finishTable.size(); ++i) {
        const FinishRow& row = finishTable[i];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(allCases<DeviceFinish>()[i], row.finish);
        EXPECT_EQ(toString(row.finish), row.rawValue);
        EXPECT_EQ(displayName(row.finish), row.displayName);
        const DeviceAppearance look = appearance(row.finish);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(look.frameColor[c], float(row.frame[c]) / 255.0f) << "frame channel " << c;
            EXPECT_EQ(look.backColor[c], float(row.back[c]) / 255.0f) << "back channel " << c;
        }
    }
}

// Every slot on every surface, with colours whose frame and back differ in every channel, so a
// material that takes the wrong colour or factor shows.
TEST(DeviceCatalogTables, EveryMaterialOfEverySurface)
{
    const std::vector<DeviceAppearance> looks { { { 0.9f, 0.5f, 0.2f }, { 0.3f, 0.6f, 1.0f } }, appearance(glacier),
                                                { glm::vec3(1.0f), glm::vec3(0.0f) } };
    const std::pair<DeviceSurface, const std::vector<MaterialRow>*> surfaces[] = {
        { anodizedAluminum, nullptr }, { polishedTitanium, &polishedTitaniumTable }, { blastedAluminum, &blastedAluminumTable }
    };
    ASSERT_EQ(baseTable.size(), allCases<DeviceMaterialSlot>().size());
    for (const DeviceAppearance& look : looks) {
        for (const auto& [surface, overrides] : surfaces) {
            for (DeviceMaterialSlot slot : allCases<DeviceMaterialSlot>()) {
                SCOPED_TRACE(std::string(toString(slot)) + " on surface " + std::to_string(int(surface)));
                const MaterialRow* base = rowFor(baseTable, slot);
                ASSERT_TRUE(base);
                expectMaterial(baseMaterial(slot, look), *base, look);
                const MaterialRow* override = overrides ? rowFor(*overrides, slot) : nullptr;
                expectMaterial(material(slot, look, surface), override ? *override : *base, look);
                if (surface == polishedTitanium) {
                    EXPECT_EQ(polishedTitaniumMaterial(slot, look).has_value(), override != nullptr);
                } else if (surface == blastedAluminum) {
                    EXPECT_EQ(blastedAluminumMaterial(slot, look).has_value(), override != nullptr);
                }
            }
        }
    }
}
