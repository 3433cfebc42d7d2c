// The player's saved-state records: the schemas' shape, round trips of a fully filled player, and
// reading a new player's record in which every empty collection and nested record is absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace {

using sp = SprotoType::player;
using player_fixture::MakeFull;
using player_fixture::MakeFullPlayer;

// Takes a record with all fields filled, since the header count is compared with max_field_count;
// a partly filled record may have a smaller count. The name serves only to label failures.
template <class R>
void ExpectRoundTrip(const R& original, const char* name) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = original.encode();
    // Every field present: the header holds one entry per field and one skip per gap of tags.
    ASSERT_GE(bytes.size(), 2u);
    // The first two bytes hold the entry count, low byte first. max_field_count is an entry count
    // and includes skips, so it can be larger than the number of declared fields.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), R::max_field_count);
    R decoded(bytes);
    // Encoding again must give the same bytes, which catches a field that is lost or changed on
    // the way in. The text comparison covers the case where a faulty encoder drops the same field
    // both times: it would be missing from the decoded text but present in the original's.
    EXPECT_EQ(decoded.encode(), bytes);
    EXPECT_EQ(decoded.ToString(), original.ToString());
}

TEST(PlayerRecords, FullPlayerRoundTripsByteIdentically) {
    sp::Player player = MakeFullPlayer();
    std::vector<uint8_t> bytes = player.encode();
    sp::Player decoded(bytes);
    // Comparing bytes also pins the order of map elements, because the decoded maps have to write
    // them out in the same sequence as the originals.
    EXPECT_EQ(decoded.encode(), bytes);
    EXPECT_EQ(decoded.ToString(), player.ToString());

    // A few values checked through the getters, deep in the record.
    ASSERT_TRUE(decoded.HasBasic());
    ASSERT_TRUE(decoded.HasPersonal());
    // The nested records come back as pointers that are null when absent. The two presence
    // assertions above stop the test before these lines would dereference one.
    const sp::Basic& basic = *decoded.basic();
    EXPECT_EQ(basic.name(), player.basic()->name());
    EXPECT_EQ(basic.items().size(), 2u);
    // A map element carries its key as one of its own fields, here id, so the key found after
    // decoding must agree with the item it leads to.
    for (const auto& [key, item] : basic.items()) {
        EXPECT_EQ(key, item->id());
    }
    const sp::Personal& personal = *decoded.personal();
    EXPECT_EQ(personal.recharge_fee_total(), player.personal()->recharge_fee_total());
    // Two is what the fixture puts into each list and map it fills. For maps this holds because
    // the fixture gives both elements different keys; equal keys would leave one.
    EXPECT_EQ(personal.unfinish_log()->inputs().size(), 2u);
    EXPECT_EQ(personal.museum()->facilities().begin()->second->level(),
              player.personal()->museum()->facilities().begin()->second->level());
    EXPECT_EQ(personal.purchased_product_id().size(), 2u);
    EXPECT_EQ(personal.purchased_product_id().begin()->first, player.personal()->purchased_product_id().begin()->first);
    // Checks presence, not the value: the fixture hands out alternating booleans, and a false one
    // has to arrive as present too.
    EXPECT_EQ(personal.introduce_gift().begin()->second->HasIs_bought(), true);
}

// Pairs the type list with the names by position. Nothing checks that the lengths agree, so a type
// without a name would read past the end of the vector, and a name in the wrong place would
// mislabel a failure.
template <class... Rs>
void RoundTripAll(const std::vector<const char*>& names) {
    // The index also spreads the fixture's starting values. Seeds 0, 37, 74 and so on shift its
    // cycles of seven integers and four texts, so records of the same shape get different kinds of
    // values. For example, an integer in the first field is 1 with seed 0, but with seed 37 the
    // counter becomes 38, 38 % 7 is 3, and the value is 32766 + 38 = 32804.
    size_t i = 0;
    // The comma fold runs the calls left to right; the index moves after each call.
    ((ExpectRoundTrip(MakeFull<Rs>(static_cast<int64_t>(i * 37)), names[i]), ++i), ...);
}

TEST(PlayerRecords, EveryRecordTypeRoundTrips) {
    // A new record type goes into this list and, at the same position, its name into the one
    // below. Records nested in others are listed on their own as well, so that a failure names the
    // smallest record that shows it.
    RoundTripAll<
        sp::Player, sp::SvrPlayer, sp::ServerData, sp::Basic, sp::Item, sp::CheckPoint, sp::Hero, sp::CardSet, sp::Tech,
        sp::WeaponExtraPct, sp::PokedexInfo, sp::RuneInfo, sp::Star, sp::MarketFlag, sp::RuneSlot, sp::WeaponInfo,
        sp::PropItemInfo, SprotoType::runeWeapon::RuneInWeapon, SprotoType::runeWeapon::RuneWeaponInfo, sp::Personal,
        sp::Energy, sp::GuideProgress, sp::PvpChestGroove, sp::PvpRecord, sp::ArenaReward, sp::PveChallenge, sp::Season,
        sp::PveSeasonWaveInfo, sp::ClimbingTower, sp::Museum, sp::Museum::Statue, sp::Museum::Achievement,
        sp::Museum::Facility, sp::Museum::DropItem, sp::Ach, sp::TaskGroup, sp::Task, sp::TaskCache, sp::DailyTaskCache,
        sp::DailyTaskProgress, sp::ActivityData, sp::Activity, sp::BattlePass, sp::BattlePass::Position,
        sp::PurchasedRecord, sp::PurchasedProduct, sp::MonthlyCard, sp::IntroduceGift, sp::TriggerIntroduceGift,
        sp::IntroduceState, sp::BlackMarket, sp::BlackMarketInfo, sp::NoticeSell, sp::NoticeItem, sp::ShardAwardInfo,
        sp::Chest, sp::Tips, sp::BasicPlayer, sp::VisiPlayer, sp::FriendBaseInfo, sp::Mail, sp::DailyInstanceZone,
        sp::DifficultInfo, sp::InvadeBattleInfo, sp::Working, SprotoType::battle::BattleLog>({"Player",
                                                                                              "SvrPlayer",
                                                                                              "ServerData",
                                                                                              "Basic",
                                                                                              "Item",
                                                                                              "CheckPoint",
                                                                                              "Hero",
                                                                                              "CardSet",
                                                                                              "Tech",
                                                                                              "WeaponExtraPct",
                                                                                              "PokedexInfo",
                                                                                              "RuneInfo",
                                                                                              "Star",
                                                                                              "MarketFlag",
                                                                                              "RuneSlot",
                                                                                              "WeaponInfo",
                                                                                              "PropItemInfo",
                                                                                              "RuneInWeapon",
                                                                                              "RuneWeaponInfo",
                                                                                              "Personal",
                                                                                              "Energy",
                                                                                              "GuideProgress",
                                                                                              "PvpChestGroove",
                                                                                              "PvpRecord",
                                                                                              "ArenaReward",
                                                                                              "PveChallenge",
                                                                                              "Season",
                                                                                              "PveSeasonWaveInfo",
                                                                                              "ClimbingTower",
                                                                                              "Museum",
                                                                                              "Museum.Statue",
                                                                                              "Museum.Achievement",
                                                                                              "Museum.Facility",
                                                                                              "Museum.DropItem",
                                                                                              "Ach",
                                                                                              "TaskGroup",
                                                                                              "Task",
                                                                                              "TaskCache",
                                                                                              "DailyTaskCache",
                                                                                              "DailyTaskProgress",
                                                                                              "ActivityData",
                                                                                              "Activity",
                                                                                              "BattlePass",
                                                                                              "BattlePass.Position",
                                                                                              "PurchasedRecord",
                                                                                              "PurchasedProduct",
                                                                                              "MonthlyCard",
                                                                                              "IntroduceGift",
                                                                                              "TriggerIntroduceGift",
                                                                                              "IntroduceState",
                                                                                              "BlackMarket",
                                                                                              "BlackMarketInfo",
                                                                                              "NoticeSell",
                                                                                              "NoticeItem",
                                                                                              "ShardAwardInfo",
                                                                                              "Chest",
                                                                                              "Tips",
                                                                                              "BasicPlayer",
                                                                                              "VisiPlayer",
                                                                                              "FriendBaseInfo",
                                                                                              "Mail",
                                                                                              "DailyInstanceZone",
                                                                                              "DifficultInfo",
                                                                                              "InvadeBattleInfo",
                                                                                              "Working",
                                                                                              "BattleLog"});
}

// A run of unused tags costs one skip entry however long it is, so Personal has 73 fields and six
// runs, 73 + 6 = 79, with the eleven tags 7 to 17 counted once. Changing a schema's tags can
// therefore change the count even when the number of fields stays the same.
TEST(PlayerRecords, MaxFieldCountCountsFieldsAndGaps) {
    static_assert(sp::Item::max_field_count == 3);
    static_assert(sp::Hero::max_field_count == 7);
    static_assert(sp::Basic::max_field_count == 31);
    // 73 fields; gaps at 0, 7-17, 32, 34, 53, 83.
    static_assert(sp::Personal::max_field_count == 79);
    static_assert(sp::Player::max_field_count == 8);
    static_assert(sp::SvrPlayer::max_field_count == 9);
    static_assert(sp::Museum::max_field_count == 14);
    // A different type from the player's Hero above, though both have the same count.
    static_assert(SprotoType::rep::Hero::max_field_count == 7);
    // The type that encloses the player records declares no fields of its own and so counts zero.
    static_assert(SprotoType::player::max_field_count == 0);
    // The checks above are done by the compiler: a wrong count stops the build, and at run time
    // nothing is left to test.
    SUCCEED();
}

// Absent fields are left out of the text altogether, and each shape has its own form: a plain
// field prints as name:value, list elements print without the field's name, and a map element
// prints as key, comma, value.
TEST(PlayerRecords, TextFormsFollowDeclarationOrder) {
    sp::Item item;
    item.id(5);
    item.count(10);
    EXPECT_EQ(item.ToString(), "{id:5;count:10;}");

    sp::CardSet set;
    set.number(1);
    // The two elements appear as 101;102; with nothing to say which field they belong to.
    set.heros({101, 102});
    set.main_hero(101);
    EXPECT_EQ(set.ToString(), "{number:1;101;102;main_hero:101;}");

    sp::Basic basic;
    basic.name("abc");
    // Puts a copy of item into the map under 5, the same number as its id. In the text that number
    // shows twice, once as the key and once inside the record.
    basic.mutable_items()[5] = std::make_shared<sp::Item>(item);
    basic.medal(30);
    EXPECT_EQ(basic.ToString(), "{name:abc;5,{id:5;count:10;};medal:30;}");

    sp::Player player;
    player.uid(7);
    auto onlyName = std::make_shared<sp::Basic>();
    onlyName->name("abc");
    player.basic(onlyName);
    EXPECT_EQ(player.ToString(), "{uid:7;basic:{name:abc;};}");

    sp::IntroduceGift gift;
    gift.group_id(2);
    gift.is_bought(true);
    // Booleans print with a capital letter, True, not in the C++ form.
    EXPECT_EQ(gift.ToString(), "{group_id:2;is_bought:True;}");

    sp::Tips tip;
    tip.StartTime(-3);
    tip.EndTime(0);
    // A field set to 0 is present and prints; only a field that was never set is left out.
    EXPECT_EQ(tip.ToString(), "{StartTime:-3;EndTime:0;}");
}

// The same field has different tags in the two records, 6 in Player and 7 in SvrPlayer, so the
// bytes of one must not be decoded as the other.
TEST(PlayerRecords, ServerCopyMovesOpenIdAndLogoutUpOneTag) {
    sp::Player player;
    player.open_id("x");
    sp::SvrPlayer server;
    server.open_id("x");
    // One skip entry then one data entry: Player skips tags 0-5 (entry 11), SvrPlayer 0-6 (13).
    EXPECT_EQ(player.encode(), (std::vector<uint8_t>{2, 0, 11, 0, 0, 0, 1, 0, 0, 0, 'x'}));
    EXPECT_EQ(server.encode(), (std::vector<uint8_t>{2, 0, 13, 0, 0, 0, 1, 0, 0, 0, 'x'}));
    EXPECT_EQ(sp::SvrPlayer(server.encode()).open_id(), "x");
}

TEST(PlayerRecords, BasicSkipsTagsItDoesNotDeclare) {
    // name "abc" (tag 1), medal 30 (tag 10), and integers at the unused tags 14, 15 and 32.
    std::vector<uint8_t> bytes = {9,  0, 1,  0, 0,  0, 15, 0, 62, 0, 5,   0,   12, 0,
                                  14, 0, 31, 0, 16, 0, 3,  0, 0,  0, 'a', 'b', 'c'};
    sp::Basic basic(bytes);
    EXPECT_EQ(basic.name(), "abc");
    EXPECT_EQ(basic.medal(), 30);
    // The three integers without a declared field are dropped without an error and leave no trace
    // in the text. The declared fields around them keep their values, so data with extra tags
    // still loads.
    EXPECT_EQ(basic.ToString(), "{name:abc;medal:30;}");
}

TEST(PlayerRecords, NewPlayerWithAbsentCollectionsLoadsEmpty) {
    // A present list or map without elements is not written: it arrives absent, and reads empty.
    auto personal = std::make_shared<sp::Personal>();
    // Sets the list to an empty one, which makes the field present in memory. The mutable
    // accessors below are called for the same effect on maps, without adding an element.
    personal->pvp_chest_groove({});
    personal->mutable_purchased_records();
    personal->mutable_monthly_card_info();
    auto basic = std::make_shared<sp::Basic>();
    basic->mutable_items();
    basic->card_sets({});
    sp::Player player;
    player.basic(basic);
    player.personal(personal);

    // One encode and decode is what turns present but empty into absent, so code that relies on
    // the presence of a collection sees a different answer after loading than before saving.
    sp::Player decoded(player.encode());
    const sp::Personal& p = *decoded.personal();
    EXPECT_FALSE(p.HasPvp_chest_groove());
    EXPECT_FALSE(p.HasPurchased_records());
    EXPECT_FALSE(p.HasMonthly_card_info());
    EXPECT_FALSE(p.HasClimbing_tower());
    // List and map getters give an empty collection when the field is absent, so callers can loop
    // over them without a presence check.
    EXPECT_TRUE(p.pvp_chest_groove().empty());
    EXPECT_TRUE(p.purchased_records().empty());
    EXPECT_EQ(p.climbing_tower(), nullptr);
    EXPECT_TRUE(decoded.basic()->items().empty());
    EXPECT_TRUE(decoded.basic()->card_sets().empty());
    // Unlike an empty collection, a nested record without fields is written and arrives present,
    // so both basic and personal print as {}. That is also why the getters above could be
    // dereferenced.
    EXPECT_EQ(decoded.ToString(), "{basic:{};personal:{};}");
}

}  // namespace
