// Reading records that may lack nested records, and record ids as table keys.
#include <gtest/gtest.h>

#include "player/RecordAccess.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "tests/player/PlayerTestNames.h"

namespace {

using playertest::sp;

TEST(RecordAccess, AbsentNestedRecordsReadEmptyOrArePutInPlace) {
    sp::Player player;  // nothing sent at all
    const sp::Basic& basic = player::OrEmpty(player.basic());
    EXPECT_TRUE(basic.items().empty());
    EXPECT_EQ(basic.ToString(), "{}");
    EXPECT_FALSE(player.HasBasic());  // reading does not change the record

    auto personal = player::Ensure(player, &sp::Player::personal, &sp::Player::personal);
    ASSERT_NE(personal, nullptr);
    EXPECT_TRUE(player.HasPersonal());
    EXPECT_EQ(player.personal(), personal);
    EXPECT_EQ(player::Ensure(player, &sp::Player::personal, &sp::Player::personal), personal);
}

TEST(RecordAccess, IdsOutsideThe32BitRangeNameNoRow) {
    EXPECT_EQ(player::TableKey(5), 5);
    EXPECT_EQ(player::TableKey(-2147483648LL), INT32_MIN);
    EXPECT_EQ(player::TableKey(2147483647LL), INT32_MAX);
    EXPECT_EQ(player::TableKey(2147483648LL), std::nullopt);
    EXPECT_EQ(player::TableKey((int64_t{1} << 32) + 5), std::nullopt);  // would alias row 5 if cut
}

}  // namespace
