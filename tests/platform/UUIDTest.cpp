#include "platform/uuid/UUID.h"

#include <gtest/gtest.h>
#include <unordered_set>

using tolvo::UUID;

TEST(UUID, NewIdentifiersAreRandomVersion4InUpperCase)
{
    std::unordered_set<UUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const UUID id;
        EXPECT_TRUE(seen.insert(id).second);
        const std::string text = id.toString();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        for (char c : text)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
    }
}

TEST(UUID, ReadsUpperAndLowerCaseAndRefusesMalformedText)
{
    const auto upper = UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const auto lower = UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(lower->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    for (const char* bad : { "", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             "E621E1F8_C36C-495A-93FC-0C247A3E6E5F", "{621E1F8-C36C-495A-93FC-0C247A3E6E5}" })
        EXPECT_FALSE(UUID::fromString(bad)) << bad;
}
