/*
 * Checks the JSON form of cell values, fields, rows and modes in both directions. Encoded values
 * are compared with exact JSON or read back, and malformed input must throw DecodingError. Row
 * values use nested arrays that alternate key and value, which is why repeated keys and odd
 * lengths get cases of their own.
 */
#include "data/DataField.h"
#include "data/DataMode.h"
#include "data/DataRow.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::coding;

namespace {
const char* const idA = "6F1D2A3B-4C5D-4E6F-8A9B-0C1D2E3F4A5B";
const char* const idB = "11111111-2222-4333-8444-555555555555";
} // namespace

TEST(DataCoding, ValuesReadTextFirstAndEmptyObjectsAsImagesWithoutId)
{
    struct Case {
        const char* json;
        DataValue expected;
    };
    // Text wins whenever its key is present, even when it is empty and an image id stands beside
    // it. A null image and an empty object both mean no image.
    const std::vector<Case> cases {
        { R"({"text":"Hi"})", DataValue::text("Hi") },
        { R"({"image":null})", DataValue::image(std::nullopt) },
        { R"({})", DataValue::image(std::nullopt) },
        { R"({"image":"6f1d2a3b-4c5d-4e6f-8a9b-0c1d2e3f4a5b","text":""})", DataValue::text("") },
        { R"({"image":"6F1D2A3B-4C5D-4E6F-8A9B-0C1D2E3F4A5B"})", DataValue::image(UUID::fromString(idA)) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeDocument<DataValue>(c.json), c.expected) << c.json;
    EXPECT_THROW(decodeDocument<DataValue>(R"({"text":3})"), DecodingError);
    EXPECT_EQ(serializeCompact(encode(DataValue::image(std::nullopt))), R"({"image":null})");
}

TEST(DataCoding, FieldsDefaultToLocalizedAndRefuseUnknownTypes)
{
    // The input has no localized flag, so true is the default; the round trip below shows that a
    // written false survives it.
    const DataField field = decodeDocument<DataField>(std::string(R"({"id":")") + idA + R"(","name":"n","type":"longText"})");
    EXPECT_TRUE(field.isLocalized);
    EXPECT_EQ(field.type, DataFieldType::longText);
    EXPECT_EQ(decodeDocument<DataField>(serializeCompact(encode(DataField { UUID(), "x", DataFieldType::image, false }))).isLocalized, false);
    EXPECT_THROW(decodeDocument<DataField>(std::string(R"({"id":")") + idA + R"(","name":"n","type":"video"})"), DecodingError);
    EXPECT_THROW(decodeDocument<DataField>(std::string(R"({"id":")") + idA + R"(","type":"text"})"), DecodingError);
}

TEST(DataCoding, RowsAreAlternatingArrays)
{
    const UUID field = *UUID::fromString(idA), mode = *UUID::fromString(idB);
    DataRow row { UUID(), {} };
    // Values are grouped by field id first and mode id second, which gives the nesting [field,
    // [mode, value]] expected below.
    row.values[field][mode] = DataValue::text("Hello");
    const Json json = encode(row);
    EXPECT_EQ(json["values"], Json::parse(std::string(R"([")") + idA + R"(",[")" + idB + R"(",{"text":"Hello"}]])"));
    EXPECT_EQ(decodeDocument<DataRow>(serializeCompact(json)), row);
    // The row stays an object and only its values are an array. An empty map is written as []
    // rather than left out, because reading a row without that key fails.
    EXPECT_EQ(serializeCompact(encode(DataRow { row.id, {} }))[0], '{');
    EXPECT_EQ(encode(DataRow { row.id, {} })["values"], Json::array());

    // A repeated key keeps the later value; an odd count is an error.
    const std::string id = row.id.toString();
    const DataRow repeated = decodeDocument<DataRow>(R"({"id":")" + id + R"(","values":[")" + idA + R"(",[")" + idB
        + R"(",{"text":"first"},")" + idB + R"(",{"text":"second"}]]})");
    EXPECT_EQ(repeated.values.at(field).at(mode), DataValue::text("second"));
    EXPECT_THROW(decodeDocument<DataRow>(R"({"id":")" + id + R"(","values":[")" + idA + R"("]})"), DecodingError);
    EXPECT_THROW(decodeDocument<DataRow>(R"({"id":")" + id + R"("})"), DecodingError);
}

TEST(DataCoding, ModesRequireBothKeys)
{
    const DataMode mode { *UUID::fromString(idA), "EN" };
    EXPECT_EQ(decodeDocument<DataMode>(serializeCompact(encode(mode))), mode);
    // Comparing the text instead of parsed JSON also fixes the order of the keys.
    EXPECT_EQ(serializeCompact(encode(mode)), std::string(R"({"id":")") + idA + R"(","name":"EN"})");
    EXPECT_THROW(decodeDocument<DataMode>(R"({"name":"EN"})"), DecodingError);
    EXPECT_THROW(decodeDocument<DataMode>(std::string(R"({"id":")") + idA + R"(","name":1})"), DecodingError);
}
