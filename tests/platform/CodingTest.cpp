#include "platform/coding/Coding.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace tolvo;
using namespace tolvo::coding;

namespace {

DecodingError decodingError(const std::function<void()>& body)
{
    try {
        body();
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a decoding error";
    return DecodingError(DecodingError::Kind::dataCorrupted, "", "");
}

} // namespace

TEST(Coding, ReadsAreStrictAboutTypes)
{
    const Json doc = parse(R"({"flag": true, "int": 3, "intFloat": 3.0, "fraction": 3.7, "text": "3",
                               "big": 1e300, "nothing": null})");
    const Decoder d(doc);
    EXPECT_EQ(d.get<std::int64_t>("int"), 3);
    EXPECT_EQ(d.get<std::int64_t>("intFloat"), 3);
    EXPECT_TRUE(d.get<bool>("flag"));

    struct Case {
        const char* key;
        std::function<void(const Decoder&)> read;
        DecodingError::Kind kind;
    };
    const Case cases[] = {
        { "flag", [](const Decoder& d) { d.get<double>("flag"); }, DecodingError::Kind::typeMismatch },
        { "flag", [](const Decoder& d) { d.get<std::int64_t>("flag"); }, DecodingError::Kind::typeMismatch },
        { "int", [](const Decoder& d) { d.get<bool>("int"); }, DecodingError::Kind::typeMismatch },
        { "fraction", [](const Decoder& d) { d.get<std::int64_t>("fraction"); }, DecodingError::Kind::dataCorrupted },
        { "text", [](const Decoder& d) { d.get<double>("text"); }, DecodingError::Kind::typeMismatch },
        { "big", [](const Decoder& d) { d.get<float>("big"); }, DecodingError::Kind::dataCorrupted },
        { "nothing", [](const Decoder& d) { d.get<std::string>("nothing"); }, DecodingError::Kind::valueNotFound },
        { "missing", [](const Decoder& d) { d.get<std::string>("missing"); }, DecodingError::Kind::keyNotFound },
    };
    for (const Case& c : cases) {
        const DecodingError error = decodingError([&] { c.read(d); });
        EXPECT_EQ(error.kind(), c.kind) << c.key;
        EXPECT_EQ(error.path(), c.key);
    }
}

TEST(Coding, NullOptionalReadsAsAbsentAndFallbacksApply)
{
    const Json doc = parse(R"({"a": null, "b": 2})");
    const Decoder d(doc);
    EXPECT_FALSE(d.getOptional<double>("a"));
    EXPECT_FALSE(d.getOptional<double>("missing"));
    EXPECT_EQ(d.getOptional<double>("b"), 2.0);
    EXPECT_EQ(d.get<double>("a", 7.0), 7.0);
    EXPECT_FALSE(d.contains("a"));
}

TEST(Coding, ErrorsCarryTheKeyPath)
{
    const Json doc = parse(R"({"scenes": [{}, {}, {"layers": [{"content": {"fontSize": "big"}}]}]})");
    const DecodingError error = decodingError([&] {
        Decoder(doc)["scenes"][std::size_t(2)]["layers"][std::size_t(0)]["content"].get<float>("fontSize");
    });
    EXPECT_EQ(error.path(), "scenes[2].layers[0].content.fontSize");
    EXPECT_NE(std::string(error.what()).find("scenes[2].layers[0].content.fontSize"), std::string::npos);
}

TEST(Coding, WritesShortestFloatsSortedKeysAndRefusesNonFiniteNumbers)
{
    Json doc = Json::object();
    doc["zeta"] = number(0.1f);
    doc["alpha"] = vector3(244.0f / 255.0f, 1.0f, -0.0f);
    doc["mid"] = payloadCase("color", vector3(0.5f, 0.25f, 0.125f));
    const std::string text = serialize(doc);
    EXPECT_LT(text.find("\"alpha\""), text.find("\"mid\""));
    EXPECT_LT(text.find("\"mid\""), text.find("\"zeta\""));
    EXPECT_NE(text.find("0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0.95686275"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  "), std::string::npos) << "pretty-printed";

    // Every float reads back exactly.
    const Json back = parse(text);
    EXPECT_EQ(Decoder(back).get<float>("zeta"), 0.1f);
    EXPECT_EQ(Decoder(back)["alpha"].vector3f()[0], 244.0f / 255.0f);
    const auto [name, payload] = Decoder(back)["mid"].payloadCase({ "color", "gradient" });
    EXPECT_EQ(name, "color");
    EXPECT_EQ(payload.vector3f()[2], 0.125f);

    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        Json broken = Json::object();
        broken["scenes"] = Json::array({ Json::object({ { "size", number(bad) } }) });
        try {
            serialize(broken);
            ADD_FAILURE() << "a non-finite number was written";
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.path(), "scenes[0].size");
        }
    }
}

TEST(Coding, PayloadEnumsNeedExactlyOneKnownCase)
{
    const Json both = parse(R"({"color": {"_0": [0,0,0]}, "gradient": {"_0": {}}})");
    const Json neither = parse(R"({"other": {"_0": 1}})");
    const Json extra = parse(R"({"color": {"_0": [1,0,0]}, "note": 5})");
    const Json noPayload = parse(R"({"color": {}})");
    for (const Json* doc : { &both, &neither }) {
        const DecodingError error = decodingError([&] { Decoder(*doc).payloadCase({ "color", "gradient" }); });
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.");
    }
    EXPECT_EQ(Decoder(extra).payloadCase({ "color", "gradient" }).first, "color");
    EXPECT_EQ(decodingError([&] { Decoder(noPayload).payloadCase({ "color", "gradient" }); }).path(), "color._0");
}

TEST(Coding, AlternatingDictionariesKeepTheLaterDuplicateAndRefuseOddCounts)
{
    const UUID a = *UUID::fromString("00000000-0000-4000-8000-000000000001");
    const UUID b = *UUID::fromString("00000000-0000-4000-8000-000000000002");
    const std::vector<std::pair<UUID, std::int64_t>> entries { { a, 1 }, { b, 2 } };
    const Json written = alternatingDictionary(entries, [](std::int64_t v) { return Json(v); });
    EXPECT_EQ(serializeCompact(written), R"(["00000000-0000-4000-8000-000000000001",1,"00000000-0000-4000-8000-000000000002",2])");

    const Json duplicate = parse(R"(["00000000-0000-4000-8000-000000000001", 1, "00000000-0000-4000-8000-000000000001", 5])");
    const auto read = Decoder(duplicate).alternatingDictionary<std::int64_t>([](const Decoder& d) { return d.int64(); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].second, 5);

    const Json odd = parse(R"(["00000000-0000-4000-8000-000000000001"])");
    EXPECT_EQ(decodingError([&] { Decoder(odd).alternatingDictionary<std::int64_t>([](const Decoder& d) { return d.int64(); }); }).kind(),
              DecodingError::Kind::dataCorrupted);
    const Json badKey = parse(R"(["not-a-uuid", 1])");
    EXPECT_EQ(decodingError([&] { Decoder(badKey).alternatingDictionary<std::int64_t>([](const Decoder& d) { return d.int64(); }); }).path(), "[0]");
}

TEST(Coding, DamagedInputIsADecodingError)
{
    for (const char* text : { "", "{", "[1, 2", "{\"a\": tru}" })
        EXPECT_EQ(decodingError([&] { parse(text); }).kind(), DecodingError::Kind::dataCorrupted) << text;
}
