#include "mcp/Base64.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

std::string encoded(std::string_view text)
{
    return base64Encoded({ reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
}

} // namespace

TEST(Base64, EncodesTheStandardVectorsWithPadding)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
        { "\xFB\xFF\xBF", "+/+/" },
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(encoded(input), output) << input;
}

TEST(Base64, EveryByteAtEveryOffsetRoundTrips)
{
    std::vector<std::uint8_t> bytes(3 * 256 + 2);
    std::mt19937 random(3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i < 768 ? std::uint8_t(i / 3 + i % 3 * 85) : std::uint8_t(random());
    for (std::size_t length : { bytes.size() - 2, bytes.size() - 1, bytes.size() }) {
        const std::string text = base64Encoded({ bytes.data(), length });
        const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
        ASSERT_EQ(std::size_t(decoded.size()), length);
        EXPECT_EQ(0, std::memcmp(decoded.constData(), bytes.data(), length));
    }
}

TEST(Base64, MatchesQtAtEveryLengthAroundTheWordSteps)
{
    // Short inputs end in each of the three ways; a long one passes through the word-at-a-time
    // steps and leaves every kind of rest after them.
    std::mt19937 random(11);
    std::vector<std::uint8_t> bytes(100'003);
    for (std::uint8_t& byte : bytes)
        byte = std::uint8_t(random());
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 20; ++length)
        lengths.push_back(length);
    for (std::size_t length : { bytes.size() - 2, bytes.size() - 1, bytes.size() })
        lengths.push_back(length);
    for (std::size_t length : lengths) {
        const QByteArray expected = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(length)).toBase64();
        EXPECT_EQ(base64Encoded({ bytes.data(), length }), expected.toStdString()) << length << " bytes";
    }
}
