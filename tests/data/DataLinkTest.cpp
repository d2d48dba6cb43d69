/*
 * Checks the JSON form, equality and hashing of the two link types. A DataLink may leave its row
 * open, which means following the scene's row and is written as a missing key; a SceneRowLink
 * needs both of its ids.
 */
#include "data/DataLink.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace tolvo;
using coding::Decoder;

namespace {

template <class T>
T decode(const std::string& text)
{
    const coding::Json json = coding::parse(text);
    return Decoder(json).decode<T>();
}

} // namespace

TEST(DataLink, AnOpenRowIsLeftOutAndReadsBackAsFollowingTheScene)
{
    const DataLink open { UUID(), UUID(), std::nullopt };
    const coding::Json written = coding::encode(open);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_FALSE(written.contains("rowID"));
    const DataLink back = decode<DataLink>(coding::serialize(written));
    EXPECT_EQ(back, open);
    EXPECT_TRUE(back.followsSceneRow());

    const std::string a = open.collectionID.toString(), f = open.fieldID.toString();
    // A null row reads like a missing one, and an unknown key is ignored.
    EXPECT_EQ(decode<DataLink>(R"({"collectionID": ")" + a + R"(", "fieldID": ")" + f + R"(", "rowID": null})"), open);
    EXPECT_EQ(decode<DataLink>(R"({"collectionID": ")" + a + R"(", "fieldID": ")" + f + R"(", "extra": 1})"), open);
}

TEST(DataLink, ARowMakesADifferentValueAndHashSetsKeepBoth)
{
    const DataLink open { UUID(), UUID(), std::nullopt };
    DataLink withRow = open;
    withRow.rowID = UUID();
    EXPECT_NE(open, withRow);
    EXPECT_FALSE(withRow.followsSceneRow());
    // open goes in twice and collapses to one entry; withRow differs only by its row and stays
    // separate, giving 2.
    const std::unordered_set<DataLink> links { open, withRow, open };
    EXPECT_EQ(links.size(), 2u);
    EXPECT_EQ(decode<DataLink>(coding::serialize(coding::encode(withRow))), withRow);
}

TEST(DataLink, DecodingFailures)
{
    const std::string id = UUID().toString();
    // In order: a missing collection id, a number for an id, text that is not a UUID, and a bad
    // row id, which fails rather than being read as an open row.
    for (const std::string& bad : {
             R"({"fieldID": ")" + id + R"("})",
             R"({"collectionID": ")" + id + R"(", "fieldID": 5})",
             R"({"collectionID": "nope", "fieldID": ")" + id + R"("})",
             R"({"collectionID": ")" + id + R"(", "fieldID": ")" + id + R"(", "rowID": "x"})" })
        EXPECT_THROW(decode<DataLink>(bad), coding::DecodingError) << bad;
}

TEST(SceneRowLink, BothKeysAreRequired)
{
    const SceneRowLink link { UUID(), UUID() };
    EXPECT_EQ(decode<SceneRowLink>(coding::serialize(coding::encode(link))), link);
    EXPECT_THROW(decode<SceneRowLink>(R"({"collectionID": ")" + link.collectionID.toString() + R"("})"), coding::DecodingError);
    // The second link is built separately from the same ids, since equal links must hash alike to
    // work in hash sets.
    EXPECT_EQ(std::hash<SceneRowLink>()(link), std::hash<SceneRowLink>()(SceneRowLink { link.collectionID, link.rowID }));
}
