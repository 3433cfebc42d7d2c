// The weapon forge's requests and replies, the weapon's slot values, and the two exchanges of tower
// pieces, on a loaded player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TechFixture.h"
#include "protocol/meta/items.h"
#include "protocol/meta/techs.h"
#include "protocol/player/possessions.h"
#include "support/DailyPoints.h"

namespace techtest {
namespace {

// Each test loads a player with chosen techs and items, calls the tech manager and then hands it a
// server reply built by hand, so no server takes part. What the manager sends is read back from
// the kit's sink by message tag, and what it changes is read from the player's record and through
// its events. Replies carry no weapon or piece id here, so the state left by the earlier calls in
// a test decides what a reply means. The order of the calls therefore matters, and most expected
// numbers build on the step before.
class TechForgeTest : public TechFixture {};

TEST_F(TechForgeTest, AForgeSendsTheSlotAndOnlyASpinCountsTaskPoints) {
    Load({{kCannonGun, 2}});
    techs->CSForgeWeapon(kCannonGun, 3, false);
    EXPECT_TRUE(Sent(SprotoType::UpdateDailyTask::Tag).empty());
    EXPECT_TRUE(TraceOf("TaskSystem").empty());
    EXPECT_TRUE(PassPoints().empty());
    techs->CSForgeWeapon(kCannonGun, 3, true);
    // The request goes out with either value of the last argument; the two calls differ in the
    // task points alone, which come from the second call. Stopping here unless there are two also
    // keeps the loop below from passing on an empty list.
    ASSERT_EQ(Sent(SprotoType::ForgeWeapon::Tag).size(), 2u);
    for (const auto& s : kit.sink().sent) {
        if (s.tag != SprotoType::ForgeWeapon::Tag) continue;
        SprotoType::ForgeWeapon::request decoded(s.bytes);
        EXPECT_EQ(decoded.weapon_id(), kCannonGun);
        EXPECT_EQ(decoded.slot_pos(), 3);
    }
    EXPECT_EQ(Sent(SprotoType::UpdateDailyTask::Tag), (Strings{testsupport::DailyPoint(13, 1)}));
    EXPECT_TRUE(TraceOf("TaskSystem").empty());
    EXPECT_EQ(PassPoints(), (Strings{"daily 13: 1", "challenge 4: 1"}));
}

TEST_F(TechForgeTest, AReplyWithSlotValuesSpinsAndOneWithoutIsARefusalBothCheckTheStatues) {
    Load({{kCannonGun, 2}});
    // A placed statue whose next quality the gun's forge meets: each check finishes it.
    auto statue = std::make_shared<SprotoType::player::Museum::Statue>();
    // The record keys statues by type, so the key 9 has to match the type set here; the message
    // expected below names the statue by that 9 and not by its id 10009.
    statue->id(10009);
    statue->type(9);
    museum->museum->mutable_statues()[9] = statue;
    // Starting from 4 and not from zero shows that a spin adds one to the count (5) and that a
    // refusal leaves it there.
    techs->ForgeWeaponCount = 4;
    int spins = 0;
    std::vector<int32_t> slots;
    std::vector<Chest> chests;
    int32_t extra = 0;
    std::vector<int64_t> refusals;
    auto spun = techs->OnSpined.Subscribe([&](std::vector<int32_t> s, std::vector<Chest> c, int32_t e) {
        ++spins;
        slots = s;
        chests = c;
        extra = e;
    });
    auto refused = techs->OnForgeRefused.Subscribe([&](int64_t code) { refusals.push_back(code); });

    SprotoType::ForgeWeapon::response reply;
    reply.code(0);
    // The slot values are what make this reply a spin. The refusal further down sets a code and
    // leaves them out.
    reply.slot_info({12, 7, 30});
    reply.extra_roll_times(2);
    auto chest = std::make_shared<SprotoType::player::Chest>();
    chest->id(501);
    auto item = std::make_shared<SprotoType::player::Item>();
    item->id(kGemStone);
    item->count(40);
    chest->items({item});
    reply.chests({chest});
    techs->SCForgeWeapon(reply);
    EXPECT_EQ(Sent(1403), Strings{"{statue:9;}"}) << "the reply checks the statues at once";
    // The first check has entered the statue among the unlocked ones. Taking it out again gives
    // the refusal's check the same statue to finish, which is how the count of 1403 messages can
    // reach two.
    museum->museum->mutable_unlock_statues().erase(9);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(slots, (std::vector<int32_t>{12, 7, 30}));
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0].id, 501);
    EXPECT_EQ(chests[0].items, (std::vector<ItemModel>{{kGemStone, 40}}));
    EXPECT_EQ(extra, 2);
    EXPECT_EQ(techs->ForgeWeaponCount, 5);

    SprotoType::ForgeWeapon::response refusal;
    refusal.code(3);
    techs->SCForgeWeapon(refusal);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(refusals, (std::vector<int64_t>{3}));
    // A refused forge is not counted: the count stays at the 5 the spin left, and the refusal's
    // code 3 travels through its own event.
    EXPECT_EQ(techs->ForgeWeaponCount, 5);
    EXPECT_EQ(Sent(1403).size(), 2u) << "so does the refusal";
}

TEST_F(TechForgeTest, SlotValuesChangeOnlyTheirSlotAndASlotOutsideTheTwentyChangesNothing) {
    Load({{kCannonGun, 2}});
    TechModel& gun = Player().m_techs.at(kCannonGun);
    techs->WeaponUpgrade(kCannonGun, 1, 5);
    techs->WeaponUpgrade(kCannonGun, 20, 9);
    // Slots are counted from 1 while the array starts at 0, so slot 20 is the last entry, index
    // 19. The sum is then 5 from slot 1 plus 9 from slot 20, 14.
    EXPECT_EQ(gun.m_tech_value[19], 9);
    EXPECT_EQ(gun.SumTechValue(), 14);
    EXPECT_EQ(gun.ForgeLevel(), 2);
    // A copy, not a reference, so that the comparison after the loop sees any change made to the
    // live array.
    const auto before = gun.m_tech_value;
    // These are the values next to the valid range 1 to 20 and a negative one; 0 would become
    // index -1 and 21 index 20, both outside the array.
    for (int32_t slot : {0, 21, -1}) {
        techs->WeaponUpgrade(kCannonGun, slot, 50);
        techs->WeaponReset(kCannonGun, slot);
    }
    EXPECT_EQ(gun.m_tech_value, before);
    EXPECT_EQ(gun.m_tech_level, 2);
    techs->WeaponUnlocked(kCannonGun);
    EXPECT_EQ(gun.m_tech_level, 3);
    // The reset clears slot 20 alone, so the sum falls from 14 to the 5 of slot 1, but it also
    // takes the weapon's level from 3 back to 1.
    techs->WeaponReset(kCannonGun, 20);
    EXPECT_EQ(gun.m_tech_level, 1);
    EXPECT_EQ(gun.SumTechValue(), 5);
    techs->WeaponUpgrade(kLoneWeapon, 1, 5);  // not owned: nothing, logged
    EXPECT_FALSE(techs->HasTechByType(kLoneWeapon));
}

TEST_F(TechForgeTest, TheHighestWeaponLevelLooksTechTypesUpAmongTowerTypes) {
    // The weapons' index is keyed by tower type (101 and 201): the gun (1011) is not found, the
    // cannon tower tech (101) is.
    Load({{kCannonGun, 3}});
    EXPECT_EQ(techs->GetHighestWeaponLevel(), 0);
    // With both techs owned the answer is the cannon tower's 2, although the gun stands at 3.
    Load({{kCannonGun, 3}, {kCannon, 2}});
    EXPECT_EQ(techs->GetHighestWeaponLevel(), 2);
}

TEST_F(TechForgeTest, TheExchangesMovePiecesLocallyAndOnlyTheOneToCommonPiecesIsCounted) {
    Load({{kCannon, 1}}, {{kCannonPiece, 50}, {kCommonPiece, 10}, {kGemStone, 100}});
    int changes = 0;
    auto changed = techs->OnTowerPieceChanged.Subscribe([&] { ++changes; });
    auto counted = [&] { return Player().playerData->personal()->exchange_tower_piece_num(); };

    // Both exchanges take the amount gained before the amount given, so the same position means
    // common pieces in one and tower pieces in the other. Here the gain is 0, and below the price
    // is 0 and -1; each is dropped before a request or a change event.
    techs->ExchangeTower2CommonPiece(kCannonPiece, 0, 20);
    techs->ExchangeCommonPiece2Tower(kCannonPiece, 20, 0);
    techs->ExchangeCommonPiece2Tower(kCannonPiece, 20, -1);
    EXPECT_TRUE(Sent(SprotoType::ExchangeTowerPiece::Tag).empty());
    EXPECT_EQ(changes, 0);

    // The pieces move before any reply: common 10 + 2 = 12, cannon 50 - 20 = 30, and the price
    // takes gem stones from 100 to 70.
    techs->ExchangeTower2CommonPiece(kCannonPiece, 2, 20, ItemModel(kGemStone, 30));
    EXPECT_EQ(Held(kCommonPiece), 12);
    EXPECT_EQ(Held(kCannonPiece), 30);
    EXPECT_EQ(Held(kGemStone), 70);
    EXPECT_EQ(counted(), 1);
    techs->ExchangeCommonPiece2Tower(kCannonPiece, 10, 4);
    EXPECT_EQ(Held(kCommonPiece), 8);
    EXPECT_EQ(Held(kCannonPiece), 40);
    EXPECT_EQ(counted(), 1);
    EXPECT_EQ(changes, 2);
    std::vector<bool> directions;
    for (const auto& s : kit.sink().sent) {
        if (s.tag != SprotoType::ExchangeTowerPiece::Tag) continue;
        SprotoType::ExchangeTowerPiece::request decoded(s.bytes);
        directions.push_back(decoded.exchange_to_common());
        EXPECT_EQ(decoded.tower_piece_id(), kCannonPiece);
    }
    EXPECT_EQ(directions, (std::vector<bool>{true, false}));

    // The first is accepted; the second's refusal is told with a literal and moves its pieces back.
    SprotoType::ExchangeTowerPiece::response ok, refused;
    ok.code(0);
    refused.code(1);
    techs->SCExchangeTowerPiece(ok);
    EXPECT_TRUE(RedTips().empty());
    // The reply holds just a code, so it has to be matched with the exchange still unanswered, the
    // second one. Undoing that gives common 8 + 4 = 12 and cannon 40 - 10 = 30; undoing the first
    // instead would give 6 and 60.
    techs->SCExchangeTowerPiece(refused);
    EXPECT_EQ(RedTips(), (Strings{"exchange error"}));
    EXPECT_EQ(Held(kCommonPiece), 12);
    EXPECT_EQ(Held(kCannonPiece), 30);
    EXPECT_EQ(counted(), 1);
    // Two exchanges and one undoing make three changes; the accepted reply raised none, since its
    // pieces had already moved.
    EXPECT_EQ(changes, 3);

    // A refused exchange to common pieces gives back its price and its count too.
    techs->ExchangeTower2CommonPiece(kCannonPiece, 2, 20, ItemModel(kGemStone, 30));
    // Before this reply the record stood at 14 common pieces, 10 cannon pieces, 40 gem stones and
    // a count of 2; the refusal has to restore all four.
    techs->SCExchangeTowerPiece(refused);
    EXPECT_EQ(Held(kCommonPiece), 12);
    EXPECT_EQ(Held(kCannonPiece), 30);
    EXPECT_EQ(Held(kGemStone), 70);
    EXPECT_EQ(counted(), 1);
}

}  // namespace
}  // namespace techtest
