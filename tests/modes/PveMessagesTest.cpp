// The campaign, endless and ladder battle messages of the PvE mode manager as they leave through
// the send path (decoded by the real codec), and its handling of their replies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "modes/PveRules.h"
#include "protocol/battle/campaign.h"
#include "services/ChannelSdks.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;
using pvetest::Present;
using table::BattleType;

// Drives the PvE manager's send and reply methods against a prepared player and battle, and checks
// what goes out and what the end panel receives. The constructor sets up three sources for a start
// request: the player's own line-up, a fixed configuration and a battle set-up record. Requests
// are read back from the recorded bytes through their tag, so the tests see what is really
// encoded. Replies are handed straight to the handlers, with no server involved. The set-up record
// is not attached to the battle manager here; tests that need it there do so themselves.
class PveMessages : public pvetest::PveFixture {
protected:
    PveMessages() {
        // The arguments are id, level and stars. The three heroes differ in level and stars, so a
        // mix-up between them shows on the wire.
        Own(1001, 10, 3);
        Own(1002, 5, 2);
        Own(1003, 2, 1);
        cards->SetDefaultCardSet(
            std::make_shared<CardSetModel>(1, std::vector<int32_t>{1001, 1002, 1003}, std::vector<int32_t>{101, 201}));
        TechModel tech(101, 2);
        // Two separate forge values, 10 and 5, so that the request's single percentage of 15
        // proves they were summed.
        tech.m_tech_value[0] = 10;
        tech.m_tech_value[3] = 5;
        players->m_player->m_techs[101] = tech;
        // Hero 1002 has level 8 and skin 10021 here but level 5 in the player's own roster, so a
        // start that read the wrong source would be noticed. The tech entry reads type 101, level
        // 4, 20 percent.
        fixed.Heroes = "1002,8,3,10021";
        fixed.Tech = "101,4,20";
        C().SetBattleConfig(fixed);
        // Input uploads take their check point from this row, not from an argument.
        battles->m_check_point_battle = &Row(1011);
        info = std::make_shared<BattleInfo>();
        info->MapID = "map1011.Text";
        // Tower 2005 stands in the set-up in place of 1005. The replacement map below lets a
        // second start send the original id again.
        info->towerList = {BattleInfo::Tower{2005, 20, 1}, BattleInfo::Tower{10101, 101, 1}};
        info->ReplaceTowerDict[1005] = 2005;
        info->hero.ID = 1001;
        info->hero.Level = 10;
        // Hero 1002 stands beside the main hero 1001, so the set-up yields two heroes on the wire,
        // with the main one first.
        info->godTowers.resize(1);
        info->godTowers[0].ID = 1002;
        info->RuneList = {BattleInfo::Rune{1601010, 2}};
        info->techs = {BattleInfo::Tech{101, 2, 15, {}}};
    }
    template <class R>
    R Last(int32_t tag) const {
        // Decodes the newest message under the tag. If none was sent, the check fails and an empty
        // request comes back, so that back() is not called on an empty list.
        const auto sent = SentOf(tag);
        EXPECT_FALSE(sent.empty()) << tag;
        return sent.empty() ? R() : R(std::span<const uint8_t>(sent.back().bytes));
    }
    static std::vector<int64_t> Ids(const std::vector<std::shared_ptr<S::rep::Hero>>& heros, bool mains = false) {
        std::vector<int64_t> out;
        for (const auto& h : heros) out.push_back(mains ? h->main() : h->id());
        return out;
    }
    table::BattleConfig fixed;
    std::shared_ptr<BattleInfo> info;
};

TEST_F(PveMessages, EachRequestGoesUnderItsTagWithItsFields) {
    BattleRequests::InputMap inputs;
    auto frame = std::make_shared<S::rep::Input>();
    frame->frame_id(12);
    inputs.insert_or_assign(12, frame);
    // Each row lists the names of the fields found in the encoded bytes. The campaign end shows
    // that a zero star, a zero score and an empty result are still sent as fields. Runes appear
    // just for the start from the set-up, the one source here that has some.
    struct Case {
        const char* what;
        std::function<void()> send;
        int32_t tag;
        std::string (*present)(const std::vector<uint8_t>&);
        std::string fields;
    } cases[] = {
        {"a new start on the own line-up",
         [&] { pve->CSPveBattleStart(1011, 77, BattleType::Pve, nullptr, "map1011.Text"); }, 150,
         Present<S::PveBattleStart::request>, "pve_id random_seed towers heros techs version mode map_id"},
        {"a new start on a fixed configuration",
         [&] { pve->CSPveBattleStart(1041, 77, BattleType::Endless, &fixed, "map1012.Text"); }, 150,
         Present<S::PveBattleStart::request>, "pve_id random_seed towers heros techs version mode map_id"},
        {"the start again from the set-up", [&] { pve->CSPveBattleStart(1011, 78, BattleType::Pve, *info); }, 150,
         Present<S::PveBattleStart::request>, "pve_id random_seed towers heros techs version mode runes map_id"},
        {"a restart", [&] { pve->CSPveBattleRestart(1011, 79); }, 154, Present<S::PveBattleRestart::request>,
         "pve_id random_seed"},
        {"an input upload", [&] { pve->CSPveBattleUpdate(30, inputs); }, 151, Present<S::PveBattleUpdate::request>,
         "pve_id frame_id inputs"},
        {"a campaign end", [&] { pve->CSPveBattleEnd(1011, false, 0, "", 1, true, false); }, 152,
         Present<S::PveBattleEnd::request>, "pve_id star score result detail_score wave is_hero_hurt is_used_robot"},
        {"an endless end", [&] { pve->CSPveBranchBattleEnd(1041, 5, 300, "r"); }, 153,
         Present<S::PveSeasonBattleEnd::request>, "pve_id wave score result detail_score"},
        {"a crystal claim", [&] { pve->CSReceiveCrystal(1031, 2); }, 175, Present<S::CrystalPointObtain::request>,
         "pve_id progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is taken right before the call, so exactly one new message must belong to it;
        // a call that sent nothing or sent twice would fail here.
        const size_t before = kit.sink().sent.size();
        c.send();
        ASSERT_EQ(kit.sink().sent.size(), before + 1);
        EXPECT_EQ(kit.sink().sent.back().tag, c.tag);
        EXPECT_EQ(c.present(kit.sink().sent.back().bytes), c.fields);
    }
    // The upload call was given no check point, so 1011 can come only from the row set in the
    // constructor.
    EXPECT_EQ(Last<S::PveBattleUpdate::request>(151).pve_id(), 1011) << "the running battle's check point";
    EXPECT_EQ(Last<S::PveBattleUpdate::request>(151).frame_id(), 30);

    // Without a running check point there is nothing to upload for.
    battles->m_check_point_battle = nullptr;
    pve->CSPveBattleUpdate(31, inputs);
    // The count stays at the one upload from the table above, so the call without a check point
    // sent nothing.
    EXPECT_EQ(SentOf(151).size(), 1u);
}

TEST_F(PveMessages, TheOwnLineUpTheFixedOneAndTheSetUpOnTheWire) {
    pve->CSPveBattleStart(1011, 77, BattleType::Pve, nullptr, "map1011.Text");
    auto own = Last<S::PveBattleStart::request>(150);
    // The line-up names tower types, and the request carries the ids of their level-1 rows: type
    // 101 becomes 10101.
    EXPECT_EQ(own.towers(), (std::vector<int64_t>{10101, 20101}));
    EXPECT_EQ(Ids(own.heros()), (std::vector<int64_t>{1001, 1002, 1003}));
    // The first hero of the line-up is marked as the main one, the others as 0.
    EXPECT_EQ(Ids(own.heros(), true), (std::vector<int64_t>{1, 0, 0}));
    EXPECT_EQ(own.heros()[1]->level(), 5);
    EXPECT_EQ(own.heros()[1]->star(), 2);
    ASSERT_EQ(own.techs().size(), 1u);
    EXPECT_EQ(own.techs()[0]->weapon_extra_pct(), 15) << "the forge values summed";
    EXPECT_EQ(own.version(), Setting::RepVersion());
    // The mode joins battle type and check point: 1 * 100000 + 1011 for the campaign. The endless
    // start below gives 2 * 100000 + 1041 = 201041.
    EXPECT_EQ(own.mode(), 101011);
    EXPECT_EQ(own.random_seed(), 77);
    EXPECT_FALSE(own.HasMusic());

    cards->SetDefaultCardSet(std::make_shared<CardSetModel>(1, std::vector<int32_t>{}, std::vector<int32_t>{101, 201}));
    pve->CSPveBattleStart(1011, 77, BattleType::Pve, nullptr, "map1011.Text");
    EXPECT_FALSE(Last<S::PveBattleStart::request>(150).HasHeros()) << "an empty hero list leaves the wire";

    // A fixed configuration: the branch line-up's towers and the configuration's heroes and techs;
    // no runes even when the set-up record of the player would have some.
    cards->m_card_set_branch = std::make_shared<CardSetModel>(1, std::vector<int32_t>{1002}, std::vector<int32_t>{201});
    pve->CSPveBattleStart(1041, 80, BattleType::Endless, &fixed, "map1012.Text");
    auto configured = Last<S::PveBattleStart::request>(150);
    EXPECT_EQ(configured.towers(), (std::vector<int64_t>{20101}));
    ASSERT_EQ(configured.heros().size(), 1u);
    // Level 8 comes from the configuration; the player's own hero 1002 has level 5. Which heroes
    // go out is still decided by the branch line-up, and its first hero is the main one.
    EXPECT_EQ(configured.heros()[0]->level(), 8);
    EXPECT_EQ(configured.heros()[0]->skin(), 10021);
    EXPECT_EQ(configured.heros()[0]->main(), 1);
    ASSERT_EQ(configured.techs().size(), 1u);
    EXPECT_EQ(configured.techs()[0]->level(), 4);
    // The configuration's percentage goes out as it stands; the player's own forge sum of 15 plays
    // no part.
    EXPECT_EQ(configured.techs()[0]->weapon_extra_pct(), 20);
    EXPECT_FALSE(configured.HasRunes());
    EXPECT_EQ(configured.mode(), 201041);
    EXPECT_EQ(configured.map_id(), "map1012.Text");

    // The start again from the set-up: the replaced tower goes back to the one it replaced.
    pve->CSPveBattleStart(1011, 81, BattleType::Pve, *info);
    auto again = Last<S::PveBattleStart::request>(150);
    // 2005 is turned back into 1005 through the replacement map, while 10101 has no entry there
    // and stays as it is.
    EXPECT_EQ(again.towers(), (std::vector<int64_t>{1005, 10101}));
    EXPECT_EQ(Ids(again.heros(), true), (std::vector<int64_t>{1, 0}));
    ASSERT_EQ(again.runes().size(), 1u);
    EXPECT_EQ(again.runes()[0]->level(), 2);
    EXPECT_EQ(again.map_id(), "map1011.Text");
}

TEST_F(PveMessages, EndsCarryTheirWaveAndTheMissionReportsGoOutOnTheirChannels) {
    SdkTrace trace;
    // A loss after 3 of 10 waves reports wave 4, the one being fought. The false before the last
    // argument goes out as is_hero_hurt 1, so that flag is the reverse of the argument.
    pve->CSPveBattleEnd(1011, false, 0, "", modes::CampaignEndWave(false, 3, 10), false, true);
    auto loss = Last<S::PveBattleEnd::request>(152);
    EXPECT_EQ(loss.wave(), 4);
    EXPECT_EQ(loss.star(), 0);
    EXPECT_EQ(loss.is_hero_hurt(), 1);
    EXPECT_EQ(loss.is_used_robot(), 1);
    // A win reports the last wave, 10, whatever wave is passed as done, and a star of 1.
    pve->CSPveBattleEnd(1011, true, 900, "res", modes::CampaignEndWave(true, 3, 10), true, false);
    auto win = Last<S::PveBattleEnd::request>(152);
    EXPECT_EQ(win.wave(), 10);
    EXPECT_EQ(win.star(), 1);
    EXPECT_EQ(win.result(), "res");
    EXPECT_TRUE(trace.Lines().empty()) << "the build's own channel reports nothing";

    // From here the same calls do report. The trace gathers lines over the whole test, so the
    // final list also proves the order and that no extra line came in between.
    Setting::ChannelType = ChannelType::Kelpra_Android;
    pve->CSPveBattleStart(1011, 77, BattleType::Pve, nullptr, "map1011.Text");
    pve->CSPveBattleStart(1011, 78, BattleType::Pve, *info);  // no report for the start again
    pve->CSPveBattleEnd(1011, true, 900, "", 10, true, false);
    Setting::ChannelType = ChannelType::Kelpra_Ios;
    // The second channel reports a loss as a failed mission with its reason, where the win before
    // it was a completed one.
    pve->CSPveBattleEnd(1011, false, 0, "", 4, true, false);
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"MobileAnalytics.OnMissionBegin(1011)",
                                                       "MobileAnalytics.OnMissionCompleted(1011)",
                                                       "MobileAnalytics.OnMissionFailed(1011, 英雄死亡)"}));
}

TEST_F(PveMessages, TheRepliesStoreTheLogIdAndOpenTheEndPanelOnceTheSuppressionIsTaken) {
    pve->SCPveBattleStart(S::PveBattleStart::response({.log_id = "L-1"}));  // no set-up record: nothing
    // The manager now shares this record, so the log id written by the reply can be read through
    // `info`.
    battles->BattleInfo = info;
    pve->SCPveBattleStart(S::PveBattleStart::response({.log_id = "L-2"}));
    EXPECT_EQ(info->LogID, "L-2");
    pve->SCPveBattleStart(S::PveBattleStart::response());
    EXPECT_EQ(info->LogID, "L-2") << "a reply without the id leaves it";

    S::PveBattleEnd::response end;
    end.code(0);
    end.mutable_items().push_back(std::make_shared<S::player::Item>(S::player::Item::Values{.id = 5, .count = 100}));
    auto chest = std::make_shared<S::player::Chest>();
    chest->id(501);
    // The chest's contents differ from the reply's own items, so the checks below show that the
    // two lists are kept apart and not merged.
    chest->mutable_items().push_back(std::make_shared<S::player::Item>(S::player::Item::Values{.id = 1, .count = 3}));
    end.mutable_chests().push_back(chest);
    end.statues({4});

    // The flag is set here without naming a battle end. The next end reply uses it up: it opens no
    // panel and clears the flag, so the same reply sent a second time is shown.
    pve->continueGame = true;
    pve->SCPveBattleEnd(end);
    EXPECT_TRUE(End()->opens.empty()) << "the end of a declined resume shows nothing";
    EXPECT_FALSE(pve->continueGame);
    pve->SCPveBattleEnd(end);
    ASSERT_EQ(End()->opens.size(), 1u);
    BattleEndArgs shown = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[0]);
    EXPECT_EQ(shown.type, BattleType::Pve);
    EXPECT_EQ(shown.items, std::vector<ItemModel>{ItemModel(5, 100)});
    ASSERT_EQ(shown.chests.size(), 1u);
    EXPECT_EQ(shown.chests[0].id, 501);
    EXPECT_EQ(shown.chests[0].items, std::vector<ItemModel>{ItemModel(1, 3)});
    EXPECT_EQ(shown.statues, std::vector<int64_t>{4});

    // The season reply does not carry a battle type; the panel's type is expected to match the one
    // set here on the battle's record.
    info->BattleType = BattleType::EndlessLadder;
    S::PveSeasonBattleEnd::response season;
    season.mutable_items().push_back(std::make_shared<S::player::Item>(S::player::Item::Values{.id = 1, .count = 9}));
    pve->SCPveBranchBattleEnd(season);
    // The panel records its openings in order, so the season end is the second entry, at index 1.
    ASSERT_EQ(End()->opens.size(), 2u);
    shown = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[1]);
    EXPECT_EQ(shown.type, BattleType::EndlessLadder);
    EXPECT_TRUE(shown.statues.empty());
    EXPECT_EQ(shown.items, std::vector<ItemModel>{ItemModel(1, 9)});
}

TEST_F(PveMessages, ASuppressionTakesOnlyTheReplyOfTheEndItWasSetForAndARefusedEndCreditsNothing) {
    battles->BattleInfo = info;
    S::PveBattleEnd::response end;
    end.code(0);
    end.mutable_items().push_back(std::make_shared<S::player::Item>(S::player::Item::Values{.id = 5, .count = 100}));
    // The declined resume of a climbing battle: its end never answered, a campaign battle's end
    // reply must still open the panel, and the climbing reply is the one taken.
    pve->SetContinueGame(S::ClimbingTowerBattleEnd::Tag);
    pve->SCPveBattleEnd(end);
    ASSERT_EQ(End()->opens.size(), 1u) << "another mode's reply";
    EXPECT_TRUE(pve->continueGame);
    // A season end is also another mode's reply, so it opens the panel and leaves the suppression
    // waiting.
    pve->SCPveBranchBattleEnd(S::PveSeasonBattleEnd::response({.code = 0}));
    ASSERT_EQ(End()->opens.size(), 2u);
    pve->CSInvadeBattleEnd(1012, true, "won", false);
    EXPECT_TRUE(pve->continueGame) << "an invasion's own end leaves another mode's suppression";
    pve->SCClimbingTowerBattleEnd(S::ClimbingTowerBattleEnd::response({.code = 0}));
    EXPECT_EQ(End()->opens.size(), 2u) << "the climbing reply it was set for";
    EXPECT_FALSE(pve->continueGame);
    // The suppression holds for one reply. The second climbing reply is shown like any other, the
    // third opening in all.
    pve->SCClimbingTowerBattleEnd(S::ClimbingTowerBattleEnd::response({.code = 0}));
    EXPECT_EQ(End()->opens.size(), 3u);

    // A refusal: the panel opens marked, with nothing to credit, and the player is told.
    end.code(4);
    // The reply still carries 100 of item 5 from the set-up above, so the empty list in the panel
    // shows that the refusal code decides, not the absence of rewards.
    pve->SCPveBattleEnd(end);
    ASSERT_EQ(End()->opens.size(), 4u);
    const BattleEndArgs shown = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[3]);
    EXPECT_EQ(shown.type, BattleType::Pve);
    EXPECT_TRUE(shown.refused);
    EXPECT_TRUE(shown.items.empty());
    EXPECT_TRUE(shown.statues.empty());
    EXPECT_EQ(RedTips(), std::vector<std::string>{"The server refused"});
}

TEST_F(PveMessages, ASweepRefusalShowsErrorAndAnyOtherCodeReachesThePrepareWindow) {
    // Code 1 alone is turned into the error tip. The window receives 0 and 2 in order of arrival,
    // so a nonzero code is not by itself a refusal here. The refused code comes last, and still
    // nothing is added to the window's list.
    for (int64_t code : {0, 2, 1}) pve->SCPveBattleSweep(S::PveBattleSweep::response({.code = code}));
    EXPECT_EQ(views.sweepCodes, (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(RedTips(), std::vector<std::string>{"The server refused"});
}

}  // namespace
