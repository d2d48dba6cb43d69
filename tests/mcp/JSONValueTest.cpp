#include "mcp/JSONValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace tolvo {
namespace {

TEST(JSONValue, NumbersPrintAsIntegersBelowOneE15AndShortestOtherwise)
{
    const std::pair<JSONValue, std::string> cases[] = {
        { 3, "3" },
        { -32700, "-32700" },
        { -0.0, "0" },
        { 2.5, "2.5" },
        { 1e14, "100000000000000" },
        { 1e15 - 1, "999999999999999" },
        { 1e15, "1e+15" },
        { 1.5e15, "1.5e+15" },
        { 0.1, "0.1" },
        { static_cast<double>(0.6f), "0.6000000238418579" },
        { 1.2f, "1.2000000476837158" },
        { -2.5e-7, "-2.5e-07" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.encodedData(), text) << text;
}

TEST(JSONValue, KeysSortedStringsEscapedOnlyWhereJSONRequires)
{
    JSONValue object;
    object.set("b", 1);
    object.set("a", JSONValue::array({ "image/png", "/tmp/x y", "q\"\\\n\t\x01" }));
    EXPECT_EQ(object.encodedData(), R"({"a":["image/png","/tmp/x y","q\"\\\n\t\u0001"],"b":1})");
    EXPECT_EQ(JSONValue("Grüße ✓ 😀").encodedData(), "\"Grüße ✓ 😀\"");
    // Bytes that are not UTF-8 (stray, cut short, overlong, surrogate) become U+FFFD.
    EXPECT_EQ(JSONValue("a\xFF b\xE2\x9C c\xC0\xAF d\xED\xA0\x80").encodedData(),
        "\"a\xEF\xBF\xBD b\xEF\xBF\xBD\xEF\xBF\xBD c\xEF\xBF\xBD\xEF\xBF\xBD d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(JSONValue, EscapesTheSameWhereverInALongStringTheByteSits)
{
    // Plain text is passed over eight bytes at a time: each byte that needs a second look is put
    // at every offset of those steps, and next to the end.
    const std::pair<std::string_view, std::string_view> cases[] = {
        { "\"", "\\\"" },
        { "\\", "\\\\" },
        { "\n", "\\n" },
        { std::string_view("\0", 1), "\\u0000" },
        { "\x1F", "\\u001f" },
        { "\x7F", "\x7F" },
        { " ", " " },
        { "\xC3\xA9", "\xC3\xA9" },
        { "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
        { "\xFF", "\xEF\xBF\xBD" },
    };
    const std::string plain = "0123456789abcdefghijABCDEFGHIJ+/=";
    for (const auto& [special, escaped] : cases) {
        for (std::size_t at = 0; at <= 17; ++at) {
            for (std::size_t after : { std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(15) }) {
                const std::string text = plain.substr(0, at) + std::string(special) + plain.substr(0, after);
                const std::string expected = "\"" + plain.substr(0, at) + std::string(escaped) + plain.substr(0, after) + "\"";
                ASSERT_EQ(JSONValue(text).encodedData(), expected) << "at " << at << ", " << after << " after";
            }
        }
    }
}

TEST(JSONValue, PrettyPrintingPutsEachMemberOnALine)
{
    const JSONValue value = JSONValue::object({ { "z", JSONValue::array({ 1, true }) }, { "a", JSONValue::object() }, { "m", JSONValue::array() } });
    EXPECT_EQ(value.prettyString(), "{\n  \"a\": {},\n  \"m\": [],\n  \"z\": [\n    1,\n    true\n  ]\n}");
    EXPECT_EQ(JSONValue(nullptr).prettyString(), "null");
}

TEST(JSONValue, NonFiniteNumbersCannotBeEncoded)
{
    const JSONValue value = JSONValue::object({ { "x", JSONValue::array({ 1, std::nan("") }) } });
    EXPECT_FALSE(value.isEncodable());
    EXPECT_THROW((void)value.encodedData(), JSONValue::EncodingError);
    EXPECT_EQ(value.prettyString(), "null");
    EXPECT_FALSE(JSONValue(std::numeric_limits<double>::infinity()).isEncodable());
}

TEST(JSONValue, MemberOnlyOfObjects)
{
    const JSONValue object = JSONValue::object({ { "a", nullptr }, { "b", 2 } });
    ASSERT_NE(object.member("a"), nullptr);
    EXPECT_TRUE(object.member("a")->isNull());
    EXPECT_EQ(*object.member("b"), JSONValue(2));
    EXPECT_EQ(object.member("c"), nullptr);
    EXPECT_EQ(object.member("B"), nullptr);
    EXPECT_EQ(JSONValue::array({ 1 }).member("0"), nullptr);
    EXPECT_EQ(JSONValue("a").member("a"), nullptr);
    EXPECT_EQ(JSONValue().member("a"), nullptr);
}

TEST(JSONValue, DecodesEveryNumberAsDoubleAndBooleansAsBooleans)
{
    EXPECT_EQ(JSONValue::decode("1"), JSONValue(1.0));
    const JSONValue array = JSONValue::decode("[true, 0, -1.5e2, 18446744073709551615, \"a\\/b\", null]");
    ASSERT_TRUE(array.isArray());
    EXPECT_TRUE((*array.ifArray())[0].isBool());
    EXPECT_TRUE((*array.ifArray())[1].isNumber());
    EXPECT_EQ((*array.ifArray())[2], JSONValue(-150));
    EXPECT_EQ((*array.ifArray())[3], JSONValue(18446744073709551615.0));
    EXPECT_EQ((*array.ifArray())[4], JSONValue("a/b"));
    EXPECT_TRUE((*array.ifArray())[5].isNull());
    EXPECT_EQ(JSONValue::decode(R"({"a": 1, "a": 2})"), JSONValue::object({ { "a", 2 } }));
}

TEST(JSONValue, RefusesWhatIsNotOneJSONValue)
{
    for (const char* text : { "{\"a\": 1", "", "1 2", "[1,]", "{'a': 1}", "\"\xff\"", "1e400", "nul", " \t" })
        EXPECT_THROW(JSONValue::decode(text), JSONValue::DecodingError) << text;
    EXPECT_EQ(JSONValue::decode(" [1] \n"), JSONValue::array({ 1 }));
}

TEST(JSONValue, NestingIsLimited)
{
    const int limit = JSONValue::maximumDepth;
    const std::string atLimit = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_NO_THROW(JSONValue::decode(atLimit));
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(JSONValue::decode(deep), JSONValue::DecodingError);
    EXPECT_THROW(JSONValue::decode(std::string(100000, '{')), JSONValue::DecodingError);
}

TEST(JSONValue, EqualityAndHashingIgnoreMemberOrder)
{
    JSONValue ab, ba;
    ab.set("a", 1);
    ab.set("b", JSONValue::array({ 1, 2 }));
    ba.set("b", JSONValue::array({ 1, 2 }));
    ba.set("a", 1);
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(std::hash<JSONValue>()(ab), std::hash<JSONValue>()(ba));
    EXPECT_NE(JSONValue::array({ 1, 2 }), JSONValue::array({ 2, 1 }));
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    EXPECT_EQ(std::hash<JSONValue>()(JSONValue(0.0)), std::hash<JSONValue>()(JSONValue(-0.0)));
    EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan("")));
    EXPECT_NE(JSONValue(1), JSONValue(true));
    EXPECT_NE(JSONValue(nullptr), JSONValue(false));
    EXPECT_NE(JSONValue("1"), JSONValue(1));
    const std::unordered_set<JSONValue> set { JSONValue(1), JSONValue("1"), JSONValue::object({ { "a", 1 } }) };
    EXPECT_EQ(set.size(), 3u);
}

TEST(JSONValue, RoundTripsThroughItsOwnEncoding)
{
    const JSONValue value = JSONValue::object({
        { "text", "line\nbreak \"quoted\" \\ ✓" },
        { "numbers", JSONValue::array({ 0.1, -7, 1e300, 5e-324, 123456789012345.0 }) },
        { "nested", JSONValue::object({ { "empty", JSONValue::array() }, { "flag", false }, { "none", nullptr } }) },
    });
    EXPECT_EQ(JSONValue::decode(value.encodedData()), value);
    EXPECT_EQ(JSONValue::decode(value.prettyString()), value);
}

TEST(JSONValueDeathTest, ObjectLiteralWithARepeatedKeyStops)
{
    EXPECT_DEATH((void)JSONValue::object({ { "a", 1 }, { "a", 2 } }), "repeats the key");
}

} // namespace
} // namespace tolvo
