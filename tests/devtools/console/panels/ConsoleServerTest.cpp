// Console commands on a whole client booted against the local test server: what each sends (or
// does not send) to the server.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/XFile.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"
#include "museum/MuseumSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/meta/museum.h"
#include "pvp/PvpSystem.h"
#include "server/PvpMatches.h"
#include "server/TestGameServer.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/pvp/PvpPeer.h"

using testsupport::ScreenKit;

namespace {

// Two museum events are matched against the command: onUnlockStatue collects ids in the order they
// fire, onActiveStatue counts placements. The ids are checked against the config table, and the
// placement count against the requests the server recorded.
TEST(ConsoleServerTest, AddStatueZeroPlacesEveryQualityThreeStatueAndSendsOneActivationForEach) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    std::vector<int32_t> unlocked;
    int32_t placed = 0;
    auto a = MuseumSystem::Instance->onUnlockStatue.Subscribe([&](int32_t id) { unlocked.push_back(id); });
    auto b = MuseumSystem::Instance->onActiveStatue.Subscribe([&](int32_t, int32_t, int32_t) { ++placed; });
    // Taken after the boot and before the command, so activations sent while booting are not
    // counted as the command's own.
    const size_t before = kit.RequestsOf(SprotoType::MuseumActiveStatue::request::Tag).size();

    ASSERT_TRUE(GMSystem::Instance->DoString("AddStatue 0"));
    std::vector<int32_t> quality3;
    for (const auto& row : ResManager::Config->MuseumStatue)
        if (row.Quality == 3) quality3.push_back(row.Id);
    ASSERT_FALSE(quality3.empty());
    // Statues the museum already held are not unlocked again; the rest in table order.
    size_t next = 0;
    // One forward walk checks both order and quality, because next never moves back. With quality3
    // {3, 5, 8}, unlocked {3, 8} stops at index 0 and then 2. Unlocked {8, 3} stops at 2, then
    // runs to 3, the end, and the check fails. Ids that were skipped over are allowed, since they
    // were held before.
    for (int32_t id : unlocked) {
        while (next < quality3.size() && quality3[next] != id) ++next;
        EXPECT_LT(next, quality3.size()) << "statue " << id << " out of order or not of quality 3";
    }
    // Without a placement the wait below would hold at once with zero new requests, so at least
    // one is demanded first.
    EXPECT_GT(placed, 0);
    EXPECT_TRUE(kit.StepUntil(
        [&] { return kit.RequestsOf(SprotoType::MuseumActiveStatue::request::Tag).size() == before + placed; }));
}

// The request count taken after the boot is the baseline for the whole test: the test battles, the
// one-row level and the unknown level must leave it unchanged, and only the last command may raise
// it, by one.
TEST(ConsoleServerTest, TestStartsWithoutABattleRequestAndPveStartsTheSecondRowOfTheLevel) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const size_t starts = kit.RequestsOf(SprotoType::PveBattleStart::request::Tag).size();

    // DoString returns true here although no battle starts, so its result tells only that the line
    // ran. The closed loading panel is what shows the refusal.
    ASSERT_TRUE(GMSystem::Instance->DoString("Test 424242"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad)) << "a hero the player lacks starts nothing";
    ASSERT_TRUE(GMSystem::Instance->DoString("Test 99"));
    auto* load = UIManager::Instance->GetUI<BattleLoadController>(UIPanel::BattleLoad);
    ASSERT_TRUE(load && load->battleInfo) << "hero 99 is made fresh for a test battle";
    EXPECT_TRUE(load->battleInfo->IsTest);
    EXPECT_TRUE(load->battleInfo->PoolAllUnit);
    EXPECT_EQ(load->battleInfo->MapID, "test.Text");
    // The predicate never holds, which turns StepUntil into a plain 300 ms of running the client.
    // A request sent a few frames late would still be counted; comparing right after the command
    // would miss it.
    kit.StepUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(kit.RequestsOf(SprotoType::PveBattleStart::request::Tag).size(), starts);

    // A level of one row starts nothing; a level of several starts the row of its second-lowest
    // difficulty.
    const auto& levels = ResManager::Config->_check_point_levels;
    // Points into the config's own rows, which stay valid because levels is a reference to the
    // table and not a copy.
    const std::vector<table::CheckPointDefine*>* multi = nullptr;
    int32_t multiLevel = 0, singleLevel = 0;
    // Keeps the first level of each kind that the iteration meets. A null multi and a zero
    // singleLevel mean that none has been found yet.
    for (const auto& [level, rows] : levels) {
        if (rows.size() >= 2 && !multi) multi = &rows, multiLevel = level;
        if (rows.size() == 1 && !singleLevel) singleLevel = level;
    }
    ASSERT_NE(multi, nullptr);
    // The rows must be in ascending order of difficulty for index 1 to be the second-lowest, which
    // the id check at the end relies on.
    EXPECT_LE((*multi)[0]->Difficult, (*multi)[1]->Difficult);
    if (singleLevel) {
        ASSERT_TRUE(GMSystem::Instance->DoString("Pve " + std::to_string(singleLevel)));
        // A level number the table is not expected to hold is run straight after the one-row
        // level, so one wait covers both.
        ASSERT_TRUE(GMSystem::Instance->DoString("Pve 999999"));
        kit.StepUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(kit.RequestsOf(SprotoType::PveBattleStart::request::Tag).size(), starts);
    }
    ASSERT_TRUE(GMSystem::Instance->DoString("Pve " + std::to_string(multiLevel)));
    ASSERT_TRUE(
        kit.StepUntil([&] { return kit.RequestsOf(SprotoType::PveBattleStart::request::Tag).size() == starts + 1; }));
    const std::string text = kit.RequestsOf(SprotoType::PveBattleStart::request::Tag).back().text;
    // The request names the row's id, not the level number typed in the command.
    EXPECT_NE(text.find("{pve_id:" + std::to_string((*multi)[1]->id)), std::string::npos) << text;
}

// The commands' default maps are in the sample set: each start reaches the battle screen, and
// loading hands its sides to the console's battle commands.
TEST(ConsoleServerTest, TestAndPvpPlayOnTheirDefaultMapsAndTheirSidesReachTheConsole) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    struct Case {
        const char* line;
        const char* map;
        bool opponent;
    };
    // Both cases run in one client, so the Pvp start is made with the first case's battle already
    // loaded. The map id and the opponent tell the second battle from the first.
    for (const Case& c : {Case{"Test 99", "test.Text", false}, Case{"Pvp", "mappvp_a1_1.Text", true}}) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(GMSystem::Instance->DoString(c.line));
        ASSERT_TRUE(kit.StepUntil(
            [] { return UIManager::IsOpened(UIPanel::Battle) && !UIManager::IsOpened(UIPanel::BattleLoad); },
            std::chrono::seconds(30)));
        Battle* own = GMSystem::Instance->LiveBattle();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->BattleInfo->MapID, c.map);
        EXPECT_TRUE(own->BattleInfo->IsTest);
        EXPECT_EQ(GMSystem::Instance->LiveOpponentBattle() != nullptr, c.opponent);
        // Gold is a fixed-point number, so 7 gold is 7 * Fix64::ONE in raw units. No frame is
        // stepped between the two reads, so income earned over time cannot blur the difference.
        const int64_t gold = own->Gold().RawValue();
        ASSERT_TRUE(GMSystem::Instance->DoString("AddGold 7"));
        EXPECT_EQ(own->Gold().RawValue(), gold + 7 * Fix64::ONE);
    }
}

TEST(ConsoleServerTest, AddItemStaysOnTheClient) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Counted over requests of every kind, so any message the command sent would show, not just
    // one about items.
    const size_t requests = kit.RequestsOf().size();
    const int32_t crystals = ItemSystem::Instance->GetItemCount(ItemId::Crystal);
    ASSERT_TRUE(GMSystem::Instance->DoString("AddItem 1 5"));
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(ItemId::Crystal), crystals + 5);
    EXPECT_EQ(kit.RequestsOf().size(), requests);
}

// Replay asks the server for a stored log (117) or a kept battlefield (212); the PvP manager's
// handler of the reply replays it, or shows the not-found tip for an id the server does not know.
TEST(ConsoleServerTest, ReplayPlaysTheStoredCampaignRunOrTheKeptBattlefieldAndAnUnknownIdShowsTheTip) {
    ScreenKit kit;
    // Has to be set before Boot: the test builds its stored run from m_unfinish_log, which must
    // still be there once the player is loaded.
    kit.keepUnfinishedBattle = true;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const PlayerModel* player = PlayerSystem::Instance->m_player.get();
    ASSERT_TRUE(player && player->m_unfinish_log);
    const int64_t uid = player->m_player_id;
    // The sample player's campaign run, stored as a finished battle; a finished match against
    // the PvP tests' peer, kept as if it had been played.
    const std::string logId = kit.game().Battles().Start(uid, *player->m_unfinish_log);
    // Finish is given the account and not a log id, so it closes the run that Start has just
    // opened for that uid.
    ASSERT_TRUE(kit.game().Battles().Finish(uid, 100, "1"));
    SprotoType::pvp::BattleField field;
    field.bf_id("bf-console");
    field.map_id("map3001.Text");
    field.mutable_battle_basic().version(Setting::RepVersion());
    field.mutable_battle_basic().mode(400000);
    // Both sides are copies of the same peer data and differ only in uid. Each gets its own
    // object, so setting the second uid does not change the first entry.
    for (int64_t side : {uid, pvptest::kPeer}) {
        auto entry = std::make_shared<SprotoType::pvp::PvpUserInfo>(pvptest::Peer());
        entry->uid(side);
        field.mutable_user_info().insert_or_assign(side, entry);
    }
    kit.game().Pvp().KeepBattleField(field);

    const auto notFound = Corvane::UILocalize::Get("Battle_Not_Found_Video");
    struct Case {
        const char* line;
        int tag;
        bool plays;  // else the not-found tip
        bool pvp;
    };
    // Kept in a named string because Case stores a bare pointer; the c_str() of a temporary would
    // dangle before the loop reads it.
    const std::string campaign = "Replay false " + logId;
    // The unknown ids come first, while no battle has been loaded, so a closed loading panel and a
    // single new tip can be put down to the failed lookup alone.
    const Case cases[] = {
        {"Replay false no-such-log", SprotoType::GetBattleLog::Tag, false, false},
        {"Replay true no-such-field", SprotoType::GetPvpBattleLog::Tag, false, true},
        {campaign.c_str(), SprotoType::GetBattleLog::Tag, true, false},
        {"Replay true bf-console", SprotoType::GetPvpBattleLog::Tag, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Answers and tips are counted anew for each case, since earlier cases in the same client
        // have already added to both.
        const size_t answered = kit.AnswersOf(c.tag).size();
        const size_t tips = testsupport::RootRedTips(testsupport::TipLines::Made).size();
        ASSERT_TRUE(GMSystem::Instance->DoString(c.line));
        ASSERT_TRUE(kit.StepUntilAnswered(c.tag, answered + 1));
        if (!c.plays) {
            kit.Step();
            const auto red = testsupport::RootRedTips(testsupport::TipLines::Made);
            ASSERT_EQ(red.size(), tips + 1);
            EXPECT_EQ(red.back(), notFound);
            EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
            continue;
        }
        ASSERT_TRUE(kit.StepUntil(
            [] { return UIManager::IsOpened(UIPanel::Battle) && !UIManager::IsOpened(UIPanel::BattleLoad); },
            std::chrono::seconds(30)));
        Battle* own = GMSystem::Instance->LiveBattle();
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->BattleInfo->IsReplay);
        EXPECT_EQ(own->BattleInfo->IsPvp(), c.pvp);
        EXPECT_EQ(GMSystem::Instance->LiveOpponentBattle() != nullptr, c.pvp);
        // Only the campaign run has a log id handed out by Start; the battlefield is known by its
        // bf_id.
        if (!c.pvp) {
            EXPECT_EQ(own->BattleInfo->LogID, logId);
        }
    }
    // The last request with this tag comes from the campaign case, as the battlefield case after
    // it uses the other tag. Its "false" argument leaves battle_type out of the message.
    const auto asked = kit.RequestsOf(SprotoType::GetBattleLog::Tag);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().text.find("is_share:False;"), std::string::npos) << asked.back().text;
    EXPECT_EQ(asked.back().text.find("battle_type"), std::string::npos) << asked.back().text;
}

TEST(ConsoleServerTest, ReplayCheatFetchesTheStoredLogWhichReplacesBattleSaveAndReplaysEachTime) {
    ScreenKit kit;
    kit.keepUnfinishedBattle = true;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Two finished runs of the account, made from the sample player's campaign run (a log of the
    // client's replay version) with two seeds.
    const PlayerModel* player = PlayerSystem::Instance->m_player.get();
    ASSERT_TRUE(player && player->m_unfinish_log);
    const int64_t uid = kit.game().UidOf(kit.RequestsOf().front().sid);
    ASSERT_NE(uid, 0);
    std::vector<std::string> ids;
    // Start and Finish are paired within each pass, so one run is closed before the next is
    // opened. The differing seeds make the two logs distinguishable after loading.
    for (int64_t seed : {11, 12}) {
        SprotoType::battle::BattleLog setup = *player->m_unfinish_log;
        setup.random_seed(seed);
        ids.push_back(kit.game().Battles().Start(uid, setup));
        ASSERT_TRUE(kit.game().Battles().Finish(uid, 100, "1"));
    }
    const auto stored = kit.game().Battles().Logs(uid);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const size_t asked = kit.RequestsOf(SprotoType::GetPveabnormalLog::Tag).size();
        ASSERT_TRUE(GMSystem::Instance->DoString("ReplayCheat " + std::to_string(uid) + " " + ids[i]));
        // Read back from battleSave, the log opens the loading panel as a replay.
        ASSERT_TRUE(kit.StepUntil([&] {
            // On the second pass the loading panel may still be open from the first, so the log id
            // is what proves that the new log has arrived.
            const auto& info = BattleSystem::Instance->BattleInfo;
            return UIManager::IsOpened(UIPanel::BattleLoad) && info && info->LogID == ids[i];
        }));
        EXPECT_TRUE(BattleSystem::Instance->BattleInfo->IsReplay);
        // The ids were stored in seed order, so index 0 expects 11 and index 1 expects 12. A stale
        // battleSave would show the first seed again.
        EXPECT_EQ(BattleSystem::Instance->BattleInfo->RandomSeed, 11 + static_cast<int64_t>(i));
        EXPECT_EQ(kit.RequestsOf(SprotoType::GetPveabnormalLog::Tag).size(), asked + 1);
        // Looked up by id, so the check does not depend on the order in which the server lists its
        // logs.
        std::optional<SprotoType::battle::BattleLog> log;
        for (const auto& l : stored)
            if (l.log_id() == ids[i]) log = l;
        ASSERT_TRUE(log);
        EXPECT_EQ(XFile::LoadPersisitentByteFile("battleSave"), log->encode());
    }
    // An id the account has no log under: an empty reply, battleSave kept.
    const auto kept = XFile::LoadPersisitentByteFile("battleSave");
    // The capture starts before the command so that the message cannot be missed. An empty reply
    // opens no new replay to wait for, which leaves the log line as the sign that it was handled.
    base::LogCapture capture;
    ASSERT_TRUE(GMSystem::Instance->DoString("ReplayCheat " + std::to_string(uid) + " none"));
    ASSERT_TRUE(kit.StepUntil([&] { return capture.Contains("the reply carries no battle log"); }));
    EXPECT_EQ(XFile::LoadPersisitentByteFile("battleSave"), kept);
}

}  // namespace
