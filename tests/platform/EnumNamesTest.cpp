#include "platform/coding/EnumNames.h"

#include <gtest/gtest.h>

namespace tolvo {

enum class Shade { light, darkBlue };

template <>
struct EnumNaming<Shade> {
    static constexpr EnumNames<Shade, 2> names { "Shade", { { { Shade::light, "light" }, { Shade::darkBlue, "darkBlue" } } } };
};

namespace {

TEST(EnumNames, OneTableGivesNamesCasesAndCoding)
{
    static_assert(toString(Shade::darkBlue) == "darkBlue");
    static_assert(enumFromString<Shade>("light") == Shade::light);
    EXPECT_EQ(enumFromString<Shade>("DarkBlue"), std::nullopt) << "names compare exactly";
    EXPECT_EQ(allCases<Shade>(), (std::array<Shade, 2> { Shade::light, Shade::darkBlue }));
    EXPECT_EQ(enumNames<Shade>().joinedNames(", "), "light, darkBlue");

    EXPECT_EQ(coding::encode(Shade::darkBlue), coding::Json("darkBlue"));
    EXPECT_EQ(coding::Decoder(coding::Json("light")).decode<Shade>(), Shade::light);
    try {
        (void)coding::Decoder(coding::Json { { "shade", "dark" } })["shade"].decode<Shade>();
        FAIL() << "an unknown name must not decode";
    } catch (const coding::DecodingError& error) {
        EXPECT_EQ(error.path(), "shade");
        EXPECT_EQ(error.description(), "Cannot initialize Shade from invalid String value dark");
    }
}

} // namespace
} // namespace tolvo
