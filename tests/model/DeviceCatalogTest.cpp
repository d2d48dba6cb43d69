#include "model/DeviceFinish.h"
#include "model/DeviceMaterialSlot.h"
#include "model/DeviceSpec.h"
#include "model/ScreenFinish.h"
#include "model/ScreenSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

using namespace tolvo;

TEST(DeviceSpec, CatalogRowsLookupsAndLabels)
{
    const auto& all = DeviceSpec::all();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].identifier, "iphone-18-pro-max");
    EXPECT_EQ(all[0].displayName, "iPhone 18 Pro Max");
    EXPECT_EQ(all[5].displayName, "iPad Pro 13\u2033");

    const char* labels[] = { "6.9\u2033", "6.3\u2033", "6.5\u2033", "7.6\u2033", "5.4\u2033", "13\u2033" };
    const char* symbols[] = { "iphone.gen3", "iphone.gen3", "iphone.gen3", "iphone.gen3.landscape", "iphone.gen3", "ipad" };
    const DeviceSpec::Family families[] = { DeviceSpec::Family::iPhone, DeviceSpec::Family::iPhone,
        DeviceSpec::Family::iPhone, DeviceSpec::Family::iPhoneDuo, DeviceSpec::Family::iPhoneDuo, DeviceSpec::Family::iPad };
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].identifier);
        EXPECT_EQ(all[i].sizeLabel(), labels[i]);
        EXPECT_EQ(all[i].symbolName(), symbols[i]);
        EXPECT_EQ(all[i].family(), families[i]);
        EXPECT_FALSE(all[i].finishes.empty());
    }

    EXPECT_EQ(DeviceSpec::withIdentifier("iphone-air"), all[2]);
    EXPECT_EQ(DeviceSpec::withIdentifier("IPHONE-AIR"), std::nullopt);
    EXPECT_EQ(DeviceSpec::withIdentifier(" iphone-air"), std::nullopt);
    EXPECT_EQ(displayName(DeviceSpec::Family::iPhoneDuo), "iPhone Duo");
}

TEST(DeviceSpec, EqualityAndHashCoverEveryField)
{
    const DeviceSpec spec = DeviceSpec::all()[0];
    DeviceSpec other = spec;
    EXPECT_EQ(other, spec);
    EXPECT_EQ(std::hash<DeviceSpec>()(other), std::hash<DeviceSpec>()(spec));
    other.finishes.pop_back();
    EXPECT_NE(other, spec);
    other = spec;
    other.cameraRiseMM = std::nextafter(other.cameraRiseMM, 10.0f);
    EXPECT_NE(other, spec);

    std::unordered_set<DeviceSpec> set(DeviceSpec::all().begin(), DeviceSpec::all().end());
    EXPECT_EQ(set.size(), 6u);
}

TEST(DeviceFinish, AppearancesNamesAndMatching)
{
    const DeviceAppearance burgundy = appearance(DeviceFinish::burgundy);
    EXPECT_EQ(burgundy.frameColor, glm::vec3(102.0f / 255, 61.0f / 255, 73.0f / 255));
    EXPECT_EQ(burgundy.backColor, glm::vec3(67.0f / 255, 37.0f / 255, 47.0f / 255));
    EXPECT_EQ(displayName(DeviceFinish::iPadSilver), "Silver");
    EXPECT_EQ(displayName(DeviceFinish::iPadSpaceBlack), "Space Black");
    EXPECT_EQ(displayName(DeviceFinish::nightSky), "Night Sky");

    for (DeviceFinish finish : allCases<DeviceFinish>()) {
        SCOPED_TRACE(std::string(toString(finish)));
        EXPECT_EQ(enumFromString<DeviceFinish>(toString(finish)), finish);
        const DeviceAppearance own = appearance(finish);
        EXPECT_EQ(matching(own), finish);

        DeviceAppearance nudged = own;
        nudged.backColor.z = std::nextafter(nudged.backColor.z, 2.0f);
        EXPECT_EQ(matching(nudged), std::nullopt);
        EXPECT_EQ(matching(DeviceAppearance::initFromColor(own.frameColor)), std::nullopt);
    }
    EXPECT_EQ(enumFromString<DeviceFinish>("Burgundy"), std::nullopt);
}

TEST(DeviceAppearance, CustomColourLightensTheBackAndClamps)
{
    EXPECT_EQ(DeviceAppearance::initFromColor({ 1, 1, 1 }).backColor, glm::vec3(1, 1, 1));
    EXPECT_EQ(DeviceAppearance::initFromColor({ 0, 0, 0 }).backColor, glm::vec3(0.03f));
    EXPECT_EQ(DeviceAppearance::initFromColor({ 0.2f, 0.5f, 1 }).frameColor, glm::vec3(0.2f, 0.5f, 1));
}

TEST(DeviceAppearance, CodesBothColoursAndRequiresThem)
{
    const DeviceAppearance glacier = appearance(DeviceFinish::glacier);
    EXPECT_EQ(coding::decodeDocument<DeviceAppearance>(coding::serialize(coding::encode(glacier))), glacier);
    EXPECT_THROW(coding::decodeDocument<DeviceAppearance>(R"({"frameColor":[1,0,0]})"), coding::DecodingError);
}

TEST(SlotMaterial, SurfacesOverrideTheBaseTable)
{
    const DeviceAppearance look { { 0.5f, 0.4f, 0.3f }, { 0.2f, 0.6f, 1.0f } };
    using enum DeviceMaterialSlot;
    using enum DeviceSurface;

    // The logo follows the back colour, except on blasted aluminium where it follows the frame.
    EXPECT_EQ(material(logo, look, anodizedAluminum).color, look.backColor * 0.76f);
    EXPECT_EQ(material(logo, look, polishedTitanium).color, look.backColor * 0.8f);
    EXPECT_EQ(material(logo, look, blastedAluminum).color, look.frameColor * 0.85f);

    EXPECT_EQ(material(frame, look, anodizedAluminum), (SlotMaterial { look.frameColor, 0.6f, 0.45f, SlotMaterial::Kind::opaque }));
    EXPECT_EQ(material(frame, look, polishedTitanium).roughness, 0.09f);
    EXPECT_EQ(material(polished, { glm::vec3(0.9f), glm::vec3(0) }, anodizedAluminum).color, glm::vec3(0.9f * 0.75f + 0.25f));
    EXPECT_EQ(material(polished, { glm::vec3(1.0f), glm::vec3(0) }, anodizedAluminum).color, glm::vec3(1));
    // Tables without an entry fall back to the base material, glass kinds included.
    EXPECT_EQ(material(backGlass, look, blastedAluminum), baseMaterial(backGlass, look));
    EXPECT_EQ(material(screen, look, polishedTitanium).kind, SlotMaterial::Kind::screen);
    EXPECT_EQ(material(lensGlass, look, blastedAluminum).kind, SlotMaterial::Kind::lensGlass);
    EXPECT_EQ(material(coverGlass, look, anodizedAluminum).kind, SlotMaterial::Kind::coverGlass);

    for (DeviceMaterialSlot slot : allCases<DeviceMaterialSlot>())
        EXPECT_EQ(enumFromString<DeviceMaterialSlot>(toString(slot)), slot);
    EXPECT_EQ(enumFromString<DeviceMaterialSlot>("Frame"), std::nullopt);
    EXPECT_EQ(toString(coverGlass), "coverGlass");
}

TEST(ScreenFinishAndSource, RawValuesNamesAndCoding)
{
    EXPECT_EQ(displayName(ScreenFinish::plain), "None");
    EXPECT_EQ(displayName(ScreenFinish::matte), "Matte");
    EXPECT_EQ(coding::decodeDocument<ScreenFinish>(R"("glossy")"), ScreenFinish::glossy);
    EXPECT_THROW(coding::decodeDocument<ScreenFinish>(R"("Glossy")"), coding::DecodingError);
    EXPECT_EQ(coding::encode(ScreenSource::linked), "linked");
    EXPECT_EQ(coding::decodeDocument<ScreenSource>(R"("screenshot")"), ScreenSource::screenshot);
    EXPECT_THROW(coding::decodeDocument<ScreenSource>(R"("none")"), coding::DecodingError);
}
