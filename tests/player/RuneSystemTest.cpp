// The rune manager: which weapon contents activate a golden rune, its grant, the runes a battle
// takes, the star display, the upgrade, embed and remove replies as the screens see them, the
// unlocks of the player load, and the replies and tables it refuses to act on.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "protocol/meta/techs.h"
#include "support/DailyPoints.h"
#include "tests/player/RuneTeamFixture.h"

namespace {

using namespace runeteamtest;

// Drives the rune manager without a server: a test builds a reply, passes it straight to the
// matching handler, and compares the player's runes, the sent requests and the recorded view
// calls. One recorder stands in for both the rune screen and the main screen's marker, so their
// calls share a single list and its order can be checked across both.
class RuneSystemTest : public RuneTeamFixture {
protected:
    RuneSystemTest() {
        // The load comes before the views are attached, so the redraw it causes leaves nothing in
        // views.calls and a test starts with an empty list.
        Load(Record());
        testsupport::GiveBattlePass(*BattlePassSystem::Instance);
        runes->m_views.Set(UIPanel::RuneWeapon, &views);
        runes->m_markers.Set(UIPanel::Main, &views);
    }
    // Builds the answer to an embed request. Code 0 means done, any other code tested here means
    // refused; slots count from 1.
    SprotoType::EmbedRune::response Embedded(int64_t code, int64_t weapon, int64_t slot, int64_t rune) {
        SprotoType::EmbedRune::response reply;
        reply.code(code);
        reply.rune_weapon_id(weapon);
        reply.slot_idx(slot);
        reply.rune_id(rune);
        return reply;
    }
    // The removal reply names the slot `rune_index`, where the embed reply says `slot_idx`; both
    // are the same 1-based hole number.
    SprotoType::RemoveRune::response Removed(int64_t code, int64_t weapon, int64_t slot, int64_t rune) {
        SprotoType::RemoveRune::response reply;
        reply.code(code);
        reply.rune_weapon_id(weapon);
        reply.rune_index(slot);
        reply.rune_id(rune);
        return reply;
    }
    // `extra` becomes the rune's ExtraPercent. Here a code of 1 is still a full answer: the
    // attempt took place and failed.
    SprotoType::RuneUpgrade::response Upgraded(int64_t code, int64_t rune, int64_t extra) {
        SprotoType::RuneUpgrade::response reply;
        reply.code(code);
        reply.rune_id(rune);
        reply.extra_percent(extra);
        return reply;
    }
    std::vector<std::string> PassPoints() const { return testsupport::PassPoints(*BattlePassSystem::Instance); }
    RecordingRuneViews views;
};

TEST_F(RuneSystemTest, AWeaponActivatesItsGoldenRuneOnlyWithExactlyTheCombinationInAnyOrder) {
    // The golden rune is owned already, so no case grants it.
    players->m_player->m_rune_info[kGolden] = RuneItemInfo(kGolden, 1, 0, 0, table::RuneType::Golden);
    struct Case {
        const char* what;
        int32_t weapon;
        std::vector<std::pair<int64_t, int64_t>> slots;
        int32_t golden;
    };
    // A weapon has to hold the combination and nothing else, with no hole left over. The three
    // right runes are therefore not enough in a weapon of four holes, and neither is filling the
    // fourth with a second blue one. Without a match the answer is 0.
    const std::vector<Case> cases = {
        {"the combination in order", kThreeHoles, {{1, kRed}, {2, kGreen}, {3, kBlue}}, kGolden},
        {"the combination in another order", kThreeHoles, {{1, kBlue}, {2, kRed}, {3, kGreen}}, kGolden},
        {"two of the three", kThreeHoles, {{1, kRed}, {2, kGreen}}, 0},
        {"one rune from outside", kThreeHoles, {{1, kRed}, {2, kGreen}, {3, kOutsider}}, 0},
        {"four holes, the three runes", kFourHoles, {{1, kRed}, {2, kGreen}, {3, kBlue}}, 0},
        {"four holes, a rune twice", kFourHoles, {{1, kRed}, {2, kGreen}, {3, kBlue}, {4, kBlue}}, 0},
    };
    for (const Case& c : cases) {
        runes->SC_GetRuneWeaponInfo(WeaponReply({{c.weapon, c.slots}}));
        EXPECT_EQ(runes->GetActiveWeapon(c.weapon), c.golden) << c.what;
    }
}

TEST_F(RuneSystemTest, TheFirstActivationGrantsTheGoldenRuneAndTheBattleTakesSlotsThenGolden) {
    std::vector<int32_t> gained;
    items->m_item_change_event.Add([&](int32_t id) { gained.push_back(id); });
    // The slots are sent as 3, 1, 2, while the battle list below must run by hole number: red,
    // green, blue, and the golden rune last.
    runes->SC_GetRuneWeaponInfo(WeaponReply({{kThreeHoles, {{3, kBlue}, {1, kRed}, {2, kGreen}}}}));
    ASSERT_FALSE(runes->HasRuneByType(kGolden));

    // This question is also what grants the rune: it is missing on the line above, and owned at
    // level 1 and in use on the lines below. A caller that merely wants to look changes the player
    // with it.
    EXPECT_EQ(runes->AllUsedRuneInBattle(), (std::vector<int32_t>{kRed, kGreen, kBlue, kGolden}));
    ASSERT_TRUE(runes->HasRuneByType(kGolden));
    EXPECT_TRUE(Rune(kGolden).IsOnUse);
    EXPECT_EQ(Rune(kGolden).Level, 1);
    EXPECT_EQ(gained, (std::vector<int32_t>{PieceOf(kGolden)}));
    EXPECT_TRUE(kit.ui().m_tips_panels.empty()) << "a golden rune is not announced as a new rune";

    // Owned now: the next asks grant nothing more.
    EXPECT_EQ(runes->GetActiveWeapon(kThreeHoles), kGolden);
    // The grant adds one golden piece and raises one item change; asking again must not raise the
    // count to 2.
    EXPECT_EQ(items->GetItemCount(PieceOf(kGolden)), 1);
}

TEST_F(RuneSystemTest, AGoldenRunesStarsFollowItsLevelAndOtherRunesHaveNone) {
    // Three levels share a sprite: the sprite number is (level - 1) / 3 + 1 and the count (level -
    // 1) % 3 + 1. Level 4 gives 3 / 3 + 1 = 2 and 0 + 1 = 1, so one star02; level 9 gives three
    // star03.
    for (auto [level, sprite, count] :
         {std::tuple{1, "star01", 1}, {3, "star01", 3}, {4, "star02", 1}, {9, "star03", 3}}) {
        players->m_player->m_rune_info[kGolden] = RuneItemInfo(kGolden, level, 0, 0, table::RuneType::Golden);
        auto star = runes->GetRuneStarData(kGolden);
        ASSERT_TRUE(star.has_value()) << level;
        EXPECT_EQ(star->StarSpriteName, sprite) << level;
        EXPECT_EQ(star->Count, count) << level;
    }
    EXPECT_FALSE(runes->GetRuneStarData(kRed).has_value()) << "not golden";
    EXPECT_FALSE(runes->GetRuneStarData(kLoneGolden).has_value()) << "not owned";
    EXPECT_FALSE(runes->GetRuneStarData(0).has_value());
}

TEST_F(RuneSystemTest, AFailedUpgradeKeepsTheLevelAndASuccessAnnouncesTheNewLevel) {
    base::LogCapture log;
    // Code 1 is a failed attempt: the level stays at 2, but the new extra percentage is taken
    // over, and the daily and battle-pass points count as they do for a success.
    runes->SCRuneUpgrade(Upgraded(1, kRed, 350));
    EXPECT_EQ(Rune(kRed).Level, 2);
    EXPECT_EQ(Rune(kRed).ExtraPercent, 350);
    EXPECT_EQ(RedTips(), std::vector<std::string>{"UI_RuneUpFail"});
    EXPECT_EQ(views.calls, (std::vector<std::string>{"ShowRuneFailEffect", "InitShowInfo", "ShowRuneInfo(true)"}));
    EXPECT_EQ(testsupport::DailyPointsSent(kit.sink().sent), std::vector<std::string>{testsupport::DailyPoint(15, 1)});
    EXPECT_EQ(PassPoints(), std::vector<std::string>{"daily 15: 1"});

    int changed = 0;
    // Added after the failed attempt, so the count of 1 below belongs to the success alone.
    runes->EventRuneChange.Add([&] { ++changed; });
    views.calls.clear();
    runes->SCRuneUpgrade(Upgraded(0, kRed, 0));
    EXPECT_EQ(Rune(kRed).Level, 3);
    EXPECT_EQ(Rune(kRed).ExtraPercent, 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"HideRuneScreen", "InitShowInfo", "ShowRuneInfo(true)"}));
    auto* shown = kit.ui().GetUI<RecordingPopUp>(UIPanel::ShowRuneUp);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->opened.size(), 1u);
    // The pop-up gets the rune id first and the new level second, both stored as int32_t; another
    // integer type would make the casts below throw.
    ASSERT_EQ(shown->opened[0].size(), 2u);
    EXPECT_EQ(std::any_cast<int32_t>(shown->opened[0][0]), kRed);
    EXPECT_EQ(std::any_cast<int32_t>(shown->opened[0][1]), 3);
    // Requests pile up in the sink over the whole test, so this 2 is one entry for the failure and
    // one for the success.
    EXPECT_EQ(testsupport::DailyPointsSent(kit.sink().sent).size(), 2u) << "the points count for a success too";
    EXPECT_EQ(PassPoints(), std::vector<std::string>{"daily 15: 2"});

    // A golden rune also redraws its own view and the weapons' stars.
    players->m_player->m_rune_info[kGolden] = RuneItemInfo(kGolden, 1, 0, 0, table::RuneType::Golden);
    views.calls.clear();
    runes->SCRuneUpgrade(Upgraded(1, kGolden, 0));
    EXPECT_EQ(views.calls, (std::vector<std::string>{"ShowRuneFailEffect", "InitShowInfo", "ShowRuneInfo(true)",
                                                     "ShowGoldenRune 20", "StarShow"}));
}

// An upgrade is checked and paid before its request (red at level 2: 4 pieces, 200 gem stones); a
// short price sends nothing, a failed upgrade gives the price back and a success keeps it paid.
TEST_F(RuneSystemTest, AnUpgradeIsPaidBeforeItsRequestAndAFailureGivesThePriceBack) {
    // Each refusal lacks one thing: first a piece is missing (3 of 4), then a gem stone (199 of
    // 200) with the pieces complete. The tips are compared further down in this order.
    items->SetItemCount(PieceOf(kRed), 3);
    EXPECT_FALSE(runes->PayRuneUpgrade(kRed));
    items->SetItemCount(PieceOf(kRed), 4);
    items->SetItemCount(kGemStone, 199);
    EXPECT_FALSE(runes->PayRuneUpgrade(kRed));
    // Pieces and gem stones are plentiful here, so the level of the components is the one reason
    // left to refuse.
    players->m_player->m_rune_info[kGolden] = RuneItemInfo(kGolden, 2, 0, 0, table::RuneType::Golden);
    items->SetItemCount(PieceOf(kGolden), 100);
    items->SetItemCount(kGemStone, 1000);
    EXPECT_FALSE(runes->PayRuneUpgrade(kGolden)) << "green and blue are below 2";
    EXPECT_EQ(RedTips(),
              (std::vector<std::string>{"UI_RuneFragment_Insufficient", "Buy_Error_Code_1", "UI_RuneWord_NotUp"}));
    EXPECT_TRUE(Sent<SprotoType::RuneUpgrade::request>().empty());

    items->SetItemCount(kGemStone, 200);
    // Paying takes the price at once and sends the request in the same call; both stocks are at 0
    // before any reply has arrived.
    ASSERT_TRUE(runes->PayRuneUpgrade(kRed));
    ASSERT_EQ(Sent<SprotoType::RuneUpgrade::request>().size(), 1u);
    EXPECT_EQ(Sent<SprotoType::RuneUpgrade::request>()[0].rune_id(), kRed);
    EXPECT_EQ(items->GetItemCount(PieceOf(kRed)), 0);
    EXPECT_EQ(items->GetItemCount(kGemStone), 0);
    runes->SCRuneUpgrade(Upgraded(1, kRed, 350));
    EXPECT_EQ(items->GetItemCount(PieceOf(kRed)), 4) << "given back";
    EXPECT_EQ(items->GetItemCount(kGemStone), 200);
    EXPECT_EQ(Rune(kRed).Level, 2);
    EXPECT_EQ(Rune(kRed).ExtraPercent, 350);

    // Paid with what the failed attempt gave back: 4 pieces and 200 gem stones are exactly one
    // price, so this succeeds only if the refund was complete.
    ASSERT_TRUE(runes->PayRuneUpgrade(kRed));
    runes->SCRuneUpgrade(Upgraded(0, kRed, 0));
    EXPECT_EQ(Rune(kRed).Level, 3);
    EXPECT_EQ(items->GetItemCount(PieceOf(kRed)), 0) << "a success keeps its price";
    EXPECT_EQ(items->GetItemCount(kGemStone), 0);
    // A request sent without the price (no screen paid it) gives nothing back.
    runes->CSRuneUpgrade(kRed);
    runes->SCRuneUpgrade(Upgraded(1, kRed, 0));
    EXPECT_EQ(items->GetItemCount(PieceOf(kRed)), 0);
    EXPECT_EQ(items->GetItemCount(kGemStone), 0);
}

TEST_F(RuneSystemTest, AWeaponReplyWithoutWeaponsLeavesEverySlotEmpty) {
    // The weapons come from the table even when the reply names none: 3 and 4 empty holes. Each
    // weapon is drawn as item and then inner view, and the info is refreshed once after the last.
    runes->SC_GetRuneWeaponInfo(SprotoType::GetRuneWeaponInfo::response());
    ASSERT_EQ(runes->AllRuneWeaponDic.size(), 2u);
    EXPECT_EQ(RecordingRuneViews::Slots(runes->AllRuneWeaponDic.at(kThreeHoles)), "0,0,0");
    EXPECT_EQ(RecordingRuneViews::Slots(runes->AllRuneWeaponDic.at(kFourHoles)), "0,0,0,0");
    EXPECT_TRUE(runes->AllRuneWeaponList.at(kThreeHoles).empty());
    EXPECT_TRUE(runes->AllUsedRuneInBattle().empty());
    EXPECT_EQ(views.calls, (std::vector<std::string>{"item 1 [0,0,0]", "inner 1 [0,0,0]", "item 2 [0,0,0,0]",
                                                     "inner 2 [0,0,0,0]", "InitShowInfo"}));
}

TEST_F(RuneSystemTest, EmbeddingAndRemovingChangeTheSlotsAndARuneListedTwiceLeavesOnce) {
    runes->SC_GetRuneWeaponInfo(WeaponReply({}));
    int changed = 0;
    runes->EventRuneChange.Add([&] { ++changed; });
    views.calls.clear();

    runes->SCEmbedRune(Embedded(1, kThreeHoles, 1, kRed));
    EXPECT_TRUE(views.calls.empty()) << "a refused embedding changes nothing";
    EXPECT_EQ(RecordingRuneViews::Slots(runes->AllRuneWeaponDic.at(kThreeHoles)), "0,0,0");

    // Red is rune 11, so the slot text turns from 0,0,0 into 11,0,0. The inner view gets an extra
    // "embed" mark that a plain redraw does not have.
    runes->SCEmbedRune(Embedded(0, kThreeHoles, 1, kRed));
    EXPECT_TRUE(Rune(kRed).IsOnUse);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"item 1 [11,0,0]", "inner 1 [11,0,0] embed", "InitShowInfo"}));
    // Kept: the same slot again leaves the first on the weapon's list.
    runes->SCEmbedRune(Embedded(0, kThreeHoles, 1, kRed));
    EXPECT_EQ(runes->AllRuneWeaponList.at(kThreeHoles), (std::vector<int32_t>{kRed, kRed}));

    views.calls.clear();
    // One removal takes one entry off the weapon's list, so {red, red} becomes {red}, while the
    // slot is emptied and the rune counts as out of use. `changed` stays at the 2 raised by the
    // two embeddings.
    runes->SC_RemoveRune(Removed(0, kThreeHoles, 1, kRed));
    EXPECT_EQ(runes->AllRuneWeaponList.at(kThreeHoles), std::vector<int32_t>{kRed});
    EXPECT_EQ(RecordingRuneViews::Slots(runes->AllRuneWeaponDic.at(kThreeHoles)), "0,0,0");
    EXPECT_FALSE(Rune(kRed).IsOnUse);
    EXPECT_EQ(changed, 2) << "a removal raises nothing";
    EXPECT_EQ(views.calls, (std::vector<std::string>{"item 1 [0,0,0]", "inner 1 [0,0,0]", "InitShowInfo"}));
}

TEST_F(RuneSystemTest, EmbeddingOrRemovingTakesTheWeaponsGoldenRuneOutOfUseBeforeTheRequest) {
    runes->SC_GetRuneWeaponInfo(WeaponReply({{kThreeHoles, {{1, kRed}, {2, kGreen}, {3, kBlue}}}}));
    ASSERT_EQ(runes->GetActiveWeapon(kThreeHoles), kGolden);
    // Sending the request already takes the golden rune out of use, before any reply. Outsider in
    // hole 3 would break the combination.
    runes->CSEmbedRune(kThreeHoles, 3, kOutsider);
    EXPECT_FALSE(Rune(kGolden).IsOnUse);
    const auto embeds = Sent<SprotoType::EmbedRune::request>();
    ASSERT_EQ(embeds.size(), 1u);
    EXPECT_EQ(embeds[0].rune_weapon_id(), kThreeHoles);
    EXPECT_EQ(embeds[0].slot_idx(), 3);
    EXPECT_EQ(embeds[0].rune_id(), kOutsider);

    // No reply has come for the embedding, so the slots still hold red, green and blue and the
    // golden rune is active again for the second half of the test.
    ASSERT_EQ(runes->GetActiveWeapon(kThreeHoles), kGolden);
    runes->CS_RemoveRune(kThreeHoles, 2, kGreen);
    EXPECT_FALSE(Rune(kGolden).IsOnUse);
    const auto removals = Sent<SprotoType::RemoveRune::request>();
    ASSERT_EQ(removals.size(), 1u);
    // The request carries the hole number 2 as it was passed in, counted from 1 and not turned
    // into an index.
    EXPECT_EQ(removals[0].rune_index(), 2);
    EXPECT_EQ(removals[0].rune_id(), kGreen);
}

// The golden rune's next star: levels of the components against the combination's Unlock lists
// (read by golden level - 1), and the two upgrade costs.
TEST_F(RuneSystemTest, AGoldenRunesNextStarNeedsItsComponentsLevelsAndBothCosts) {
    // Replaces the whole entry, so each step starts from a golden rune with just the given level
    // and no leftover state.
    auto golden = [&](int32_t level) {
        players->m_player->m_rune_info[kGolden] = RuneItemInfo(kGolden, level, 0, 0, table::RuneType::Golden);
    };
    golden(1);
    EXPECT_TRUE(runes->IsConditionReached(kGolden)) << "every component at 1 or more";
    // At golden level 2 the second Unlock entry applies. Red is already at 2, so raising green and
    // blue to 2 is all it takes to turn the answer.
    golden(2);
    EXPECT_FALSE(runes->IsConditionReached(kGolden)) << "green and blue are below 2";
    Rune(kGreen).Level = Rune(kBlue).Level = 2;
    EXPECT_TRUE(runes->IsConditionReached(kGolden));
    // The top level is answered with false, as there is no next star to reach, however high the
    // components are.
    golden(10);
    EXPECT_FALSE(runes->IsConditionReached(kGolden)) << "at the maximum level";

    golden(1);
    EXPECT_FALSE(runes->IsResourceEnough(kGolden)) << "no golden pieces";
    items->AddItem(PieceOf(kGolden), 2, false);
    EXPECT_TRUE(runes->IsResourceEnough(kGolden)) << "2 pieces and 100 gem stones at level 1";
    // Taking 901 leaves 99 gem stones, one short of the 100 needed, while the 2 golden pieces are
    // still there; so both costs are checked and not just the pieces.
    items->UseItem(kGemStone, 901, false);
    EXPECT_FALSE(runes->IsResourceEnough(kGolden)) << "99 gem stones";
}

// At the load: every rune whose piece is held and that is not owned is unlocked at level 1, a
// pop-up for each but the golden ones; then the rune screen redraws and only then 1502 is sent.
TEST_F(RuneSystemTest, TheLoadUnlocksHeldPiecesThenAsksForTheWeapons) {
    auto record = Record();
    AddItem(*record, PieceOf(kRed), 3);  // owned already: no second unlock
    AddItem(*record, PieceOf(kLoneGolden), 1);
    AddItem(*record, PieceOf(kGolden), 1);
    // The outsider is removed from the owned runes while its piece is added, which makes it the
    // one ordinary rune to unlock at this load.
    record->mutable_basic().mutable_runes().erase(kOutsider);
    AddItem(*record, PieceOf(kOutsider), 1);
    std::vector<std::string> atRedraw;
    // Runs inside the redraw and notes two things at that moment: whether the outsider is owned
    // yet and how many weapon requests have gone out. The expected "1" followed by the old count
    // proves unlock, then redraw, then request.
    views.onInitShowInfo = [&] {
        atRedraw.push_back(std::to_string(runes->HasRuneByType(kOutsider)) + " " +
                           std::to_string(Sent<SprotoType::GetRuneWeaponInfo::request>().size()));
    };
    // The fixture's constructor has already loaded a player, so requests are counted against this
    // number and not against zero.
    const size_t before = Sent<SprotoType::GetRuneWeaponInfo::request>().size();
    Load(record);

    EXPECT_EQ(Rune(kRed).Level, 2);
    for (int32_t id : {kOutsider, kGolden, kLoneGolden}) {
        EXPECT_EQ(Rune(id).Level, 1) << id;
        EXPECT_FALSE(Rune(id).IsOnUse) << id;
    }
    const auto& queued = kit.ui().m_tips_panels;
    // Three runes are unlocked, yet one pop-up is queued: the two golden ones stay silent, and red
    // was owned before.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->m_panel, UIPanel::ShowNewRune);
    EXPECT_EQ(std::any_cast<int32_t>(queued[0]->m_objs.at(0)), kOutsider);
    EXPECT_EQ(atRedraw, (std::vector<std::string>{"1 " + std::to_string(before)}));
    EXPECT_EQ(Sent<SprotoType::GetRuneWeaponInfo::request>().size(), before + 1);
    EXPECT_TRUE(runes->AllRuneWeaponDic.empty()) << "no weapons until the reply";
}

TEST_F(RuneSystemTest, TheMainScreensMarkerFollowsTheRuneScreensRedDots) {
    views.redTip = true;
    // The manager asks the rune screen for its dot, remembers the answer for IsRuneUpgrade and
    // passes it on to the main screen's marker, once per call.
    runes->UpdateTipsRed();
    EXPECT_TRUE(runes->IsRuneUpgrade());
    views.redTip = false;
    runes->UpdateTipsRed();
    EXPECT_FALSE(runes->IsRuneUpgrade());
    EXPECT_EQ(views.calls, (std::vector<std::string>{"marker on", "marker off"}));
    // Detaching the screen matters more than the dot: redTip is true again, but there is no rune
    // screen left to ask, so the stored answer is false.
    runes->m_views.Set(UIPanel::RuneWeapon, nullptr);
    views.redTip = true;
    runes->UpdateTipsRed();
    EXPECT_FALSE(runes->IsRuneUpgrade()) << "without the rune screen no dot shows";
}

// What the tables or the player lack: answered safely, changing nothing, with a log line.
TEST_F(RuneSystemTest, RepliesAndTablesThatNameNothingChangeNothing) {
    runes->SC_GetRuneWeaponInfo(WeaponReply({{kThreeHoles, {}}, {7, {{1, kRed}}}}));
    ASSERT_TRUE(runes->AllRuneWeaponDic.contains(7)) << "a weapon the table lacks is kept as sent";
    // Capturing starts here, so the lines looked for at the end come from the calls below and not
    // from the weapon reply above.
    base::LogCapture log;
    EXPECT_EQ(runes->GetActiveWeapon(7), 0);
    EXPECT_FALSE(runes->IsConditionReached(kOutsider)) << "no combination row";
    // Level 4 reads the fourth entry of each component's Unlock list, which is past its end; the
    // answer is false with a log line naming component 11, the red rune.
    players->m_player->m_rune_info[kGolden] = RuneItemInfo(kGolden, 4, 0, 0, table::RuneType::Golden);
    EXPECT_FALSE(runes->IsConditionReached(kGolden)) << "past the Unlock lists";

    views.calls.clear();
    // All four replies report success with code 0, yet each names a rune that is not owned or a
    // weapon that does not exist. None may touch the slots, create a rune, redraw a view or earn
    // points.
    runes->SCEmbedRune(Embedded(0, kThreeHoles, 1, kLoneGolden));  // not owned
    runes->SCEmbedRune(Embedded(0, 9, 1, kRed));                   // no such weapon
    runes->SC_RemoveRune(Removed(0, 9, 1, kRed));
    runes->SCRuneUpgrade(Upgraded(0, kLoneGolden, 0));
    EXPECT_EQ(RecordingRuneViews::Slots(runes->AllRuneWeaponDic.at(kThreeHoles)), "0,0,0");
    EXPECT_TRUE(runes->AllRuneWeaponList.at(kThreeHoles).empty());
    EXPECT_FALSE(runes->HasRuneByType(kLoneGolden));
    EXPECT_TRUE(views.calls.empty());
    EXPECT_TRUE(testsupport::DailyPointsSent(kit.sink().sent).empty());
    EXPECT_TRUE(PassPoints().empty());
    // One text for each kind of refusal, so an ignored reply can still be found in the log; 21 is
    // the lone golden rune that the player never owned.
    for (const char* line : {"rune weapon 7 without its row", "no formula row", "component 11", "rune 21 not owned",
                             "weapon 9 unknown", "rune upgrade reply for rune 21"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
