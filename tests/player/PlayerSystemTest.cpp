// The player manager: the player load and the day change as ordered traces of what the managers
// beside it are asked, the channel reports, the rename, head and frame replies, the medals, the
// new-head and new-frame markers and the server's error notice.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveManager.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/SystemInfo.h"
#include "services/GCManager.h"
#include "services/gameservices/GameServicesSdk.h"
#include "services/sdk/SdkService.h"
#include "support/GameServicesDouble.h"
#include "support/TempFolder.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/RecordingRoot.h"

namespace {

using namespace playertest;

// Adds nothing to the fixture; it gives the tests their suite name. The tests share one pattern:
// fill a server record, load it, clear the trace or the sent messages, call one handler directly,
// then compare what was recorded. The clearing matters, because the load itself leaves lines
// behind that would otherwise be counted as the handler's own.
class PlayerSystemTest : public PlayerFixture {};

// The load in the order the other managers rely on: the museum record first (the model's fill
// reads it), then the model's writes and hand-overs into the managers beside it, the log-in's
// finish, the bridges, the notice and battle pass requests, the loaded event and the channel's
// reports; a returning player on channel 10 gets the customer id and no role creation.
TEST_F(PlayerSystemTest, TheLoadRunsItsStepsInOrderAndAReturningPlayerCreatesNoRole) {
    // The channel must be set before the load, since the load reads it to choose its reports. On
    // this one a returning player is expected to give a single AppsFlyer line and none from the
    // Tavro SDK.
    Setting::ChannelType = ChannelType::Tavro_Android;
    tavro->Tavro_UserInfo.uid = "tv-1";
    std::vector<std::string> loadedSaw;
    // The listener notes the model's name at the moment the event fires, so the check on loadedSaw
    // shows that the new model is already in place for listeners. "none" would mean the event came
    // too early.
    players->m_on_player_loaded.Add([&] {
        SdkTrace::Add("loaded");
        loadedSaw.push_back(players->m_player ? players->m_player->m_name : "none");
    });
    auto record = Record();
    auto team = std::make_shared<SprotoType::player::CardSet>();
    team->number(1);
    // One line-up under key 1; the "line-ups 1" expected below is the size of the model's card
    // set, not this key.
    record->mutable_basic().mutable_card_sets()[1] = team;
    auto zone = std::make_shared<SprotoType::player::DailyInstanceZone>();
    zone->id(3);
    SprotoType::player::Personal& personal = record->mutable_personal();
    personal.mutable_daily_instance_zones()[3] = zone;
    record->mutable_basic().sign_count(4);
    record->mutable_basic().sign_symbol(1);
    personal.mutable_invade_battle_info().invade_id(12);
    // The unfinished id, the battle info's id and the key of the daily zone must agree: all three
    // are 3, so the zone manager can find the entry of the unfinished battle and report zone 3.
    personal.unfinish_instance_zone_id(3);
    personal.mutable_instance_zone_battle_info().id(3);
    // Each cached task counter ends up in another manager: type 13 with value 9 becomes the PvP
    // manager's WinCount of 9, and type 26 with value 4 becomes ForgeWeaponCount 4.
    for (auto [type, value] : {std::pair<int64_t, int64_t>{13, 9}, {26, 4}}) {
        auto cache = std::make_shared<SprotoType::player::TaskCache>();
        cache->type(type);
        cache->value(value);
        personal.mutable_task_cache()[type] = cache;
    }
    auto daily = std::make_shared<SprotoType::player::DailyTaskCache>();
    daily->id(701);
    daily->value(3);
    personal.mutable_daily_task_cache()[701] = daily;
    // Progress 1 makes the first daily stage claimable, so the status table checked below reads
    // Get for stage 1 and UnReach for stages 2 and 3.
    personal.mutable_daily_task_progress().progress(1);
    account->m_user_id = 4242;
    // What the managers beside the model hold when the log-in finishes: the model's fill hands
    // them their parts before it.
    auto handedOver = [&] {
        // Each value has a fallback (-1, 0 or a null check), so a part not yet handed over shows
        // up as a wrong line in the comparison instead of crashing inside the callback.
        const DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
        const auto* unfinished = zones->HasUnfinishBattle ? zones->CurDailyData() : nullptr;
        const int64_t invasion = pve->invadeInfo ? pve->invadeInfo->invade_id() : pve->m_invade_id;
        return std::vector<std::string>{
            "museum level " + std::to_string(museum->museum ? museum->museum->level() : -1),
            "line-ups " + std::to_string(players->m_player ? players->m_player->m_card_set.size() : 0),
            "invasion " + std::to_string(invasion),
            "zone 3 listed " + std::to_string(zones->GetDailyEventDataById(3) != nullptr),
            "unfinished zone " + std::to_string(unfinished ? unfinished->DailyZoneId : 0),
        };
    };
    std::vector<std::string> atFinish;
    // The callback does not run here: LoadPlay sends request 100 and the callback fires during
    // Load below. It captures locals by reference, so the load has to happen within this test.
    // Taking the snapshot inside it shows what was ready at the finish, which a check after the
    // load could not tell.
    account->LoadPlay([&] {
        atFinish = handedOver();
        SdkTrace::Add("load finished");
    });
    // An assertion rather than an expectation, because front() on an empty container is undefined.
    ASSERT_FALSE(sink.sent.empty());
    EXPECT_EQ(sink.sent.front().tag, 100);
    EXPECT_EQ(sink.sent.front().text, "{uid:4242;}");
    // Drops what the request left in the trace, so that the expected list starts with the log-in's
    // finish.
    trace.Clear();

    base::LogCapture log;
    // False marks a returning player. It leads to the "loadplayer" log line and no "createRole";
    // the new-account test passes true and expects the opposite.
    Load(record, false);

    // Compares pointers: the museum manager must hold the record's own museum object, not an equal
    // copy.
    EXPECT_EQ(museum->museum.get(), record->personal()->museum().get());
    ASSERT_NE(players->m_player, nullptr);
    EXPECT_EQ(players->m_player->m_creatTime, 1700000000);
    EXPECT_EQ(players->m_loginDate, "2024-05-01");
    EXPECT_EQ(players->m_loginTime, "2024-05-01__13:45:07");
    // The account manager's own requests after the finish are its business: only ours are traced.
    EXPECT_EQ(atFinish, (std::vector<std::string>{"museum level 3", "line-ups 1", "invasion 12", "zone 3 listed 1",
                                                  "unfinished zone 3"}));
    const std::vector<std::string> expected = {
        "load finished", "PlatformServiceManager.Login()",    "send 500", "send 1420",
        "loaded",        "AppsFlyer.setCustomerUserId(4242)",
    };
    EXPECT_EQ(Trace({130, 133}), expected);
    // and writes the managers' own fields.
    EXPECT_EQ(SignSystem::Instance->CurrentSignId, 4);
    EXPECT_TRUE(SignSystem::Instance->SignSymbol);
    ASSERT_NE(pvp->TreasureBoxDic, nullptr);
    // Another pointer comparison: the PvP manager and the model share one container, so a change
    // made through either is seen by both.
    EXPECT_EQ(pvp->TreasureBoxDic, players->m_player->m_treasurebox_index) << "the model's own grooves";
    EXPECT_TRUE(pvp->TreasureBoxDic->empty());
    EXPECT_EQ(pvp->WinCount, 9);
    EXPECT_EQ(TechSystem::Instance->ForgeWeaponCount, 4);
    EXPECT_EQ(TaskSystem::Instance->DailyTaskProcessDic.size(), 1u);
    EXPECT_EQ(TaskSystem::Instance->DailyTaskStatusDic,
              (base::OrderedMap<int32_t, TaskSystem::DailyTaskStatus>{{1, TaskSystem::DailyTaskStatus::Get},
                                                                      {2, TaskSystem::DailyTaskStatus::UnReach},
                                                                      {3, TaskSystem::DailyTaskStatus::UnReach}}));
    EXPECT_EQ(loadedSaw, std::vector<std::string>{"Ann"});
    EXPECT_TRUE(log.Contains("loadplayer"));
    EXPECT_FALSE(log.Contains("createRole"));
}

// The load's sign-ins, each bridge only with its saved flag: the platform services' step first,
// then Facebook, Play Games and Game Center, in this order; a Play Games sign-in that succeeds
// keeps LoginGP at 1 and logs the user.
TEST_F(PlayerSystemTest, ALoadSignsInAgainThroughTheBridgesInOrder) {
    // The settings go to a temporary folder. The path has to be set before LoadSetting runs. This
    // test uses expectations only, since a failed assertion would return early and skip the
    // clean-up at its end.
    testsupport::TempFolder folder;
    engine::Paths::SetPersistentDataPath(folder.Path());
    SaveManager* save = kit.root()->AddComponent<SaveManager>();
    save->LoadSetting();
    testsupport::GameServicesDouble games;
    // Declared after the double it points to, so it is destroyed first and the service does not
    // outlive its implementation.
    SdkService<gameservices::GameServicesSdk>::Install use(games);
    games.authenticateAnswer = true;
    games.userId = "gp-user-3";
    // The three saved flags are what make the load sign in again; with a flag at 0 its bridge
    // would stay silent.
    save->m_setting.LoginFB = 1;
    save->m_setting.LoginGP = 1;
    save->m_setting.LoginGC = 1;
    trace.Clear();
    base::LogCapture log;
    Load(Record());
    std::vector<std::string> signIns;
    // Keeps the calls of interest and stores just the matched prefix, so the comparison is about
    // order and count, not about arguments or other traced requests.
    for (const std::string& line : Trace())
        for (const char* call : {"PlatformServiceManager.Login", "Facebook.LogIn", "PlayGames.Authenticate"})
            if (line.starts_with(call)) signIns.push_back(call);
    EXPECT_EQ(signIns,
              (std::vector<std::string>{"PlatformServiceManager.Login", "Facebook.LogIn", "PlayGames.Authenticate"}));
    EXPECT_TRUE(GCManager::Instance->on_login_finish) << "Game Center keeps its handler, and never answers";
    // The Play Games result is checked after the queued main-thread work has run; the user id line
    // and the absence of the login-failed line depend on it.
    engine::MainThreadQueue::RunPending();
    EXPECT_EQ(save->m_setting.LoginGP, 1);
    EXPECT_TRUE(log.Contains("UID:gp-user-3"));
    EXPECT_FALSE(log.Contains("登录失败"));
    EXPECT_EQ(save->m_setting.LoginGC, 1);
    // The component is destroyed before the path is reset and before the folder goes out of scope,
    // so nothing of it remains for the next test.
    engine::Object::DestroyImmediate(save);
    engine::Paths::SetPersistentDataPath("");
}

// A new account's reports by channel: the role creation of the aggregator (4 to 7), the
// attribution event (8 to 11) and the second publisher's role (10, 11); the account record of the
// mobile analytics service on 4 and 6 comes for every load.
TEST_F(PlayerSystemTest, ANewAccountIsReportedAsEachChannelWants) {
    // The full argument list in its order, with 1700000000 as the creation time. The empty place
    // between two commas is an empty argument, while 无 ("none") stands in the fields without a
    // value.
    const std::string role =
        "ChannelAggregatorSdk.CreateRole(4242, 3, Ann, 0, , 1, 0, 1700000000, 无, 无, 无, 无, 无, 无, 无, 无, 无)";
    // The device id is read from the running machine, so the expected text holds wherever the test
    // runs.
    const std::string registration = "AppsFlyer.trackEvent(af_complete_registration(uid=4242,identify=" +
                                     engine::SystemInfo::Current().deviceUniqueIdentifier + "))";
    // A std::map, so the channels run in the order of their enum values and not as listed. The
    // vectors are compared as a whole: a missing, extra or misplaced report fails.
    const std::map<ChannelType, std::vector<std::string>> cases = {
        {ChannelType::Lan, {}},
        {ChannelType::Kelpra_Android, {"MobileAnalytics.SetAccount(4242, Ann, 0, 3)", role}},
        {ChannelType::KelpraHTM_Ios, {role}},
        {ChannelType::Japan_Android, {"AppsFlyer.setCustomerUserId(4242)", registration}},
        {ChannelType::Tavro_Ios,
         {"AppsFlyer.setCustomerUserId(4242)", registration, "TavroSdk.Tavro_CreateRole(tv-1, 0, 4242, 3, Ann)"}},
    };
    tavro->Tavro_UserInfo.uid = "tv-1";
    for (const auto& [channel, lines] : cases) {
        Setting::ChannelType = channel;
        trace.Clear();
        AppsFlyerHandle::Instance->DeviceAFDic.clear();  // each channel a device that reported nothing yet
        // A fresh capture for each channel; one shared by the loop would let an earlier channel's
        // "createRole" satisfy the check for a later one.
        base::LogCapture log;
        Load(Record(), true);
        std::vector<std::string> reports;
        // Filters by prefix, as rfind with position 0 matches at the start of the line only.
        // Requests and other traced calls are left out, because the table lists reports alone.
        for (const std::string& line : trace.Lines())
            if (line.rfind("MobileAnalytics", 0) == 0 || line.rfind("AppsFlyer", 0) == 0 ||
                line.rfind("ChannelAggregatorSdk", 0) == 0 || line.rfind("TavroSdk", 0) == 0)
                reports.push_back(line);
        EXPECT_EQ(reports, lines) << "channel " << static_cast<int32_t>(channel);
        // The log line belongs to the aggregator's role creation. The Tavro channel creates its
        // role through its own SDK and must not write it.
        EXPECT_EQ(log.Contains("createRole"),
                  channel == ChannelType::Kelpra_Android || channel == ChannelType::KelpraHTM_Ios);
        EXPECT_FALSE(log.Contains("loadplayer"));
    }
}

// Compares the model's address before and after, so replacing it with an equally filled one would
// count as a change. The empty trace shows that no later step of the load ran either.
TEST_F(PlayerSystemTest, AReplyWithoutAPlayerRecordKeepsTheLoadedModel) {
    Load(Record());
    PlayerModel* loaded = players->m_player.get();
    trace.Clear();
    players->OnLoadPlayer(SprotoType::LoadPlayer::response());
    EXPECT_EQ(players->m_player.get(), loaded);
    EXPECT_TRUE(trace.Lines().empty());
}

// The day change in its order; the purple market's count of refreshes used survives it.
TEST_F(PlayerSystemTest, TheDayChangeResetsTheDaysCountersInOrder) {
    // The record stays in hand and "personal" refers into it. The checks after the day change read
    // through that reference, so they also require the managers to write into the loaded record
    // and not into copies.
    auto record = Record();
    SprotoType::player::Personal& personal = record->mutable_personal();
    auto card = std::make_shared<SprotoType::player::MonthlyCard>();
    // A card already collected today, with two days left. The day change takes it to state 1 and
    // one day left, and sets its time to 86400 seconds, one day, past the game clock.
    card->id(kCardGoods);
    card->state(2);
    card->left_count(2);
    personal.mutable_monthly_card_info()[kCardGoods] = card;
    personal.mutable_museum().drop_silver_count(4);
    personal.mutable_museum().pickup_props_count(2);
    personal.buy_climb_count(2);
    personal.mutable_climbing_tower().count(1);
    personal.limited_daily_obtain_gems(7);
    Load(record);
    players->on_monthly_card_change.Add([] { SdkTrace::Add("cards changed"); });
    // Set after the load, so that the day change has used-up values to reset: the gems go from 7
    // to 0 and the dungeon attempts from 1 back to 3.
    pve->GetGemToday = 7;
    pve->DungenAttackRemain = 1;
    // The PvE manager gets the record's own tower object, so its reset from 1 to 5 can be read
    // through the record below.
    pve->ClimbingTower = personal.climbing_tower();
    PlayerModel& model = *players->m_player;
    // Used and remaining refreshes are separate fields. The black market goes from 3 used and 2
    // left to 0 and 5; the purple one from 2 and 1 to 2 and 3, so its remaining count is the full
    // total, without subtracting the used ones.
    model.BlackShopAlreadyRefNum = 3;
    model.PurpleShopAlreadyRefNum = 2;
    model.BlackShopRefLeftNumber = 2;
    model.PurpleShopRefLeftNumber = 1;
    trace.Clear();

    SprotoType::NoticeCrossDay::request push;
    push.cross_day(1);
    players->SCCrossDay(push);

    const std::vector<std::string> expected = {
        "cards changed",
        "send 1420",
    };
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(pve->GetGemToday, 0);
    EXPECT_EQ(pve->DungenAttackRemain, 3);
    EXPECT_EQ(personal.buy_dungen_count(), 0);
    EXPECT_EQ(personal.dungen_attend_remain(), 3);
    EXPECT_EQ(personal.limited_daily_obtain_gems(), 0);
    EXPECT_EQ(card->left_count(), 1);
    EXPECT_EQ(card->state(), 1);
    EXPECT_EQ(card->get_ts(), GameTime::GameSystemTime() + 86400);
    EXPECT_EQ(personal.museum()->drop_silver_count(), 0);
    EXPECT_EQ(personal.museum()->pickup_props_count(), 0);
    EXPECT_EQ(model.BlackShopAlreadyRefNum, 0);
    EXPECT_EQ(model.BlackShopRefLeftNumber, 5);   // "total_refresh_count" of the sample script
    EXPECT_EQ(model.PurpleShopAlreadyRefNum, 2);  // kept
    EXPECT_EQ(model.PurpleShopRefLeftNumber, 3);  // "total_purple_refresh_count"
    EXPECT_EQ(personal.climbing_tower()->count(), 5);
    EXPECT_EQ(personal.buy_climb_count(), 0);
}

// No Load precedes the push, so there is no model. The handler must then leave the PvE counters
// alone, raise no event and send no request.
TEST_F(PlayerSystemTest, ADayChangeBeforeTheFirstLoadChangesNothing) {
    pve->GetGemToday = 7;
    pve->DungenAttackRemain = 1;
    trace.Clear();
    SprotoType::NoticeCrossDay::request push;
    players->SCCrossDay(push);
    EXPECT_EQ(pve->GetGemToday, 7);
    EXPECT_EQ(pve->DungenAttackRemain, 1);
    EXPECT_TRUE(trace.Lines().empty());
    EXPECT_TRUE(sink.sent.empty());
}

// The encyclopedia reply sets each entry's state in the reply's order, an id not yet known added
// after the others.
TEST_F(PlayerSystemTest, TheEncyclopediaReplySetsEachEntrysState) {
    // Traced: 601 is known and changes from 0 to 1 in its place, 602 is not in the reply and keeps
    // 2, and 700 is new and goes last although the reply names it first.
    players->PokedexDic = {{601, 0}, {602, 2}};
    SprotoType::GetPokedex::response reply;
    for (auto [id, status] : {std::pair<int64_t, int64_t>{700, 1}, {601, 1}})
        reply.mutable_pokedex_info().push_back(std::make_shared<SprotoType::player::PokedexInfo>(
            SprotoType::player::PokedexInfo::Values{.id = id, .status = status}));
    players->SCGetPokedex(reply);
    using States = std::vector<std::pair<int64_t, int64_t>>;
    EXPECT_EQ(States(players->PokedexDic.begin(), players->PokedexDic.end()), (States{{601, 1}, {602, 2}, {700, 1}}));
    // An empty reply removes nothing: the reply is merged into the entries, it does not replace
    // them.
    players->SCGetPokedex(SprotoType::GetPokedex::response());
    EXPECT_EQ(players->PokedexDic.size(), 3u);
}

// Medals never go below 0 and the grade follows them; 0 does nothing at all.
TEST_F(PlayerSystemTest, MedalsChangeTheGradeAndReachTheLeaderboard) {
    // Each case starts from 30 medals: -50 would give -20 and is held at 0, 80 gives 110 and grade
    // 2, -15 gives 15 and stays in grade 1. The flag tells whether the event, the log line and the
    // leaderboard report are expected.
    struct Case {
        int32_t change;
        int32_t medals;
        int32_t grade;
        bool reported;
    };
    for (const Case& c :
         {Case{-50, 0, 0, true}, Case{0, 30, 1, false}, Case{80, 110, 2, true}, Case{-15, 15, 1, true}}) {
        // Loads afresh for each case, otherwise the changes would add up and the table's numbers
        // would not fit.
        Load(Record());
        ASSERT_EQ(players->m_player->m_medal, 30);
        int raised = 0;
        players->m_action_medal_changed.Add([&] { ++raised; });
        trace.Clear();
        base::LogCapture log;
        players->AddMedal(c.change);
        EXPECT_EQ(players->m_player->m_medal, c.medals) << c.change;
        EXPECT_EQ(players->m_player->m_grade, c.grade) << c.change;
        EXPECT_EQ(raised, c.reported ? 1 : 0) << c.change;
        EXPECT_EQ(log.Contains("AddMedal:" + std::to_string(c.change)), c.reported) << c.change;
        // The leaderboard gets the new total, not the change: a change of 80 reports 110.
        const std::vector<std::string> score = {"PlayGames.ReportScore(" + std::to_string(c.medals) + ", " +
                                                SdkSettings::GoogleRankId + ")"};
        EXPECT_EQ(Trace(), c.reported ? score : std::vector<std::string>{}) << c.change;
        // The listener holds a reference to this round's counter, so it has to go before the round
        // ends.
        players->m_action_medal_changed.Clear();
    }
}

// The price is that of the renames done before this one: the first is free in the sample script.
TEST_F(PlayerSystemTest, ARenameChargesThePriceOfTheCountBeforeIt) {
    // Starting from 500 crystals: with 0 renames done the price is 0 and 500 remain, with 1 done
    // it is 100 and 400 remain.
    struct Case {
        int64_t renames;
        int32_t crystalsLeft;
    };
    for (const Case& c : {Case{0, 500}, Case{1, 400}}) {
        Load(Record(c.renames));
        std::vector<int32_t> codes;
        int renamed = 0;
        players->m_ReName.Add([&] { ++renamed; });
        sink.sent.clear();
        // Sends the request and keeps the callback until the reply. The reply built below carries
        // just a code, so the name applied then is the one passed here.
        players->ReName("Bea", [&](int32_t code) { codes.push_back(code); });
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0].tag, 107);
        EXPECT_EQ(sink.sent[0].text, "{name:Bea;item_id:1;}");
        SprotoType::UseItemRename::response reply;
        reply.code(0);
        players->OnUseItemReName(reply);
        EXPECT_EQ(codes, std::vector<int32_t>{0});
        EXPECT_FALSE(players->m_action_rename);  // the reply clears its slot
        EXPECT_EQ(items->GetItemCount(kCrystal), c.crystalsLeft) << c.renames;
        EXPECT_EQ(players->m_player->m_name, "Bea");
        EXPECT_EQ(players->m_player->m_rename_count, c.renames + 1);
        EXPECT_EQ(renamed, 1);
        players->m_ReName.Clear();
    }
}

// The record has one rename done, so this one would cost 100. That is what gives the unchanged 500
// crystals a meaning, as a free first rename would leave them alone in any case.
TEST_F(PlayerSystemTest, ARefusedRenameOnlyTellsTheCaller) {
    Load(Record(1));
    std::vector<int32_t> codes;
    players->ReName("Bea", [&](int32_t code) { codes.push_back(code); });
    SprotoType::UseItemRename::response reply;
    reply.code(3);
    players->OnUseItemReName(reply);
    EXPECT_EQ(codes, std::vector<int32_t>{3});
    EXPECT_EQ(players->m_player->m_name, "Ann");
    EXPECT_EQ(players->m_player->m_rename_count, 1);
    EXPECT_EQ(items->GetItemCount(kCrystal), 500);
}

// A refusal puts back the id the info panel's choice replaced and says so; an acceptance keeps
// the choice.
TEST_F(PlayerSystemTest, HeadAndFrameRefusalsPutBackTheFormerChoice) {
    Load(Record());
    int changes = 0;
    players->on_player_headframe_change.Add([&] { ++changes; });
    const int32_t headBefore = players->m_player->m_headId, frameBefore = players->m_player->m_frameId;
    // If the loaded ids already equalled the chosen ones, the later checks that they were put back
    // would pass without any restoring.
    ASSERT_NE(headBefore, 14001);
    ASSERT_NE(frameBefore, 15001);
    // Acts as the info panel does: the model is changed first, then the request is made with the
    // new and the former id. The former one must be passed in because the model no longer has it.
    auto choose = [&] {
        players->m_player->m_headId = 14001;
        players->ChangeHead(14001, headBefore);
        players->m_player->m_frameId = 15001;
        players->ChangeFrame(15001, frameBefore);
    };
    choose();
    // Guards the next line, where size() - 2 would wrap around to a huge index with fewer than two
    // messages.
    ASSERT_EQ(sink.sent.size() >= 2, true);
    EXPECT_EQ(sink.sent[sink.sent.size() - 2].tag, 140);
    EXPECT_EQ(sink.sent.back().tag, 141);
    SprotoType::UpdateHeadPortrait::response head;
    head.code(1);
    players->SC_ChangeHead(head);
    SprotoType::UpdateHeadFrame::response frame;
    frame.code(1);
    players->SC_ChangeFrame(frame);
    EXPECT_EQ(changes, 2) << "the screens redraw the former choice";
    EXPECT_EQ(players->m_player->m_headId, headBefore);
    EXPECT_EQ(players->m_player->m_frameId, frameBefore);
    // Starts the count again for the accepted round, which also expects two changes over choose()
    // and both replies.
    changes = 0;
    choose();
    head.code(0);
    players->SC_ChangeHead(head);
    frame.code(0);
    players->SC_ChangeFrame(frame);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(players->GetHeadItemInfo()->id, 14001);
    EXPECT_EQ(players->GetFrameItemInfo()->id, 15001);
}

// Keeps the last state given for each marker. A marker missing from the map was never sent to this
// view, so comparing whole maps also shows which markers a panel does not get.
class MarkerView : public PlayerRedTipsView {
public:
    void ShowRedTip(RedTipMarker marker, bool shown) override { shownBy[marker] = shown; }
    std::map<RedTipMarker, bool> shownBy;
};

TEST_F(PlayerSystemTest, TheMarkersShowWhatWasReceivedAndNotYetLookedAt) {
    Load(Record());
    MarkerView info, main, museumView;
    players->m_redTipsViews.Set(UIPanel::InfoPlayer, &info);
    players->m_redTipsViews.Set(UIPanel::Main, &main);
    players->m_redTipsViews.Set(UIPanel::Museum, &museumView);
    // One new head and no new frame: the info panel's general marker lights up for the head alone,
    // while the main and museum panels get just the Head marker.
    players->m_player->m_NewGetHead = {14001};
    players->UpdateRedTips();
    using M = RedTipMarker;
    EXPECT_EQ(info.shownBy, (std::map<M, bool>{{M::NewFrame, false}, {M::NewHead, true}, {M::New, true}}));
    EXPECT_EQ(main.shownBy, (std::map<M, bool>{{M::Head, true}}));
    EXPECT_EQ(museumView.shownBy, (std::map<M, bool>{{M::Head, true}}));
    players->m_player->m_NewGetHead.clear();
    // Setting null takes the view out. Its map is emptied afterwards, so anything found there
    // later could come only from a further call to it. The views still registered must be told
    // false, or their markers would stay lit.
    players->m_redTipsViews.Set(UIPanel::Museum, nullptr);
    museumView.shownBy.clear();
    players->UpdateRedTips();
    EXPECT_EQ(info.shownBy, (std::map<M, bool>{{M::NewFrame, false}, {M::NewHead, false}, {M::New, false}}));
    EXPECT_EQ(main.shownBy, (std::map<M, bool>{{M::Head, false}}));
    EXPECT_TRUE(museumView.shownBy.empty());
}

// The logs go up first (their upload's lines in the engine log); then the error panel shows the
// code and its OK restarts the client, then logs out of the channel's SDK. A push without a body
// uploads only.
TEST_F(PlayerSystemTest, TheErrorNoticeUploadsTheLogsAndOffersARestart) {
    Load(Record());
    // The item log's name takes the date without leading zeros: 1 May 2024 gives
    // itemlogs2024_5_1.txt.
    const DateTime today = GameTime::GetCurrentDateTime();
    const std::string itemLog = "itemlogs" + std::to_string(today.Year()) + "_" + std::to_string(today.Month()) + "_" +
                                std::to_string(today.Day()) + ".txt";
    // Chosen before the notice because the OK button's logout goes to the SDK of the current
    // channel, here the aggregator.
    Setting::ChannelType = ChannelType::Kelpra_Android;
    testsupport::RecordingRoot root;
    trace.Clear();
    auto uploads = [](const base::LogCapture& log) {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.text.starts_with("uploadLogFile : ") || line.text.starts_with("not exists "))
                lines.push_back(line.text);
        return lines;
    };
    // The third file does not exist in the test, so the upload reports that instead of sending it.
    // The same three lines are expected with and without a code.
    const std::vector<std::string> sequence = {"uploadLogFile : templogs.txt", "uploadLogFile : " + itemLog,
                                               "not exists " + AliyunOssController::LogFileName()};
    {
        // The inner scope ends this capture before the next one opens, so the two notices' uploads
        // are not counted together.
        base::LogCapture log;
        players->OnOopsNotify(SprotoType::OopsNotify::request{});
        // The frame step gives a panel the chance to open, so that finding it closed means
        // something; the notice with a code also needs a step before its panel is checked.
        kit.Step();
        EXPECT_EQ(uploads(log), sequence);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinOops));
    }
    base::LogCapture log;
    SprotoType::OopsNotify::request notice;
    notice.code("E-1042");
    players->OnOopsNotify(notice);
    EXPECT_EQ(uploads(log), sequence);
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinOops));
    EXPECT_EQ(kit.TextOf("WinOops/Content"), "E-1042");
    // Showing the panel restarts nothing; the restart waits for the click on OK.
    EXPECT_EQ(root.restarts, 0);
    EXPECT_TRUE(kit.Click("WinOops/ButtonOK"));
    EXPECT_EQ(root.restarts, 1);
    EXPECT_TRUE(log.Contains("222222222222"));
    EXPECT_EQ(Trace({149}), std::vector<std::string>{"ChannelAggregatorSdk.Logout()"});
}

}  // namespace
