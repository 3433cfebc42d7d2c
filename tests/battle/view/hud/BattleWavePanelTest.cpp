// The wave panel on a battle screen over real sides: the lists of coming waves and their icons,
// the totals, the list two waves ahead, the fight-now plate's seconds and its press (recorded as
// SpawnWave, nothing in playback, and sent to the local test server), the banner, and the map
// limit markers.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapTypes.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleInfoPage.h"
#include "battle/view/hud/BattleMapLimitNode.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "core/ui/TouchWidgets.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "player/PlayerModel.h"
#include "protocol/battle/campaign.h"
#include "protocol/meta/account.h"
#include "support/GameServerConnection.h"
#include "tests/battle/view/hud/HudShown.h"

namespace {

using table::BattleType;
using testsupport::InputKit;

using hudtest::Visible;

// Waves made in the test: the side's spawner answers everything else.
class Waves final : public ISpawnManager {
public:
    // Stands in for the spawner's wave table. TotalWave is this vector's size, and GetWaveDefine
    // reads it with at(), so an index past the end throws instead of handing the panel a bad row.
    std::vector<SheetInfo> waves;
    int32_t cur = -1;
    // An absolute frame number, not a span: the tests set it to the side's current frame plus the
    // frames that should remain.
    int32_t expiry = 0;
    Fix64 left = Fix64(5);
    // Init, Update and the SpawnWave overloads do nothing, so no wave moves on by itself; a test
    // changes the fields or dispatches the battle's events to get a step.
    void Init() override {}
    void Update() override {}
    Fix64 PvpSpawnTime() const override { return Fix64::Zero; }
    void SpawnWave(const std::vector<int32_t>&) override {}
    void SpawnWave(int32_t) override {}
    void CancelSpawnTimer() override {}
    int32_t CurWave() const override { return cur; }
    int32_t TotalWave() const override { return static_cast<int32_t>(waves.size()); }
    void WriteSyncState(BattleStateWriter&) const override {}
    Fix64 GetWaveStartLeftTime(int32_t) const override { return left; }
    int32_t SpawnWaveExprieTick() const override { return expiry; }
    const SheetInfo& GetWaveDefine(int32_t wave) const override { return waves.at(static_cast<size_t>(wave)); }
};

// The two vectors are parallel rows: Wave({5001, 5003}, {3, 2}) is three of 5001 and two of 5003.
// Nothing here compares their lengths, so give one number per monster.
SheetInfo Wave(std::vector<int32_t> monsters, std::vector<int32_t> numbers) {
    SheetInfo wave;
    wave.MonsterID = std::move(monsters);
    wave.MonsterNumber = std::move(numbers);
    // Sized from the wave's own MonsterID, because the parameter has been moved from by now.
    // Appear times and intervals must have one entry per monster row, like the two lists above.
    wave.TimeToAppear.assign(wave.MonsterID.size(), Fix64::Zero);
    wave.IntervalMonster.assign(wave.MonsterID.size(), Fix64::One);
    wave.HpGrowUp = Fix64(2);
    return wave;
}

BattleWaveInfo& Info(InputKit& k) {
    BattleWaveInfo* info = k.kit.Screen().BattleCommonUI->BattleWaveInfo.get();
    EXPECT_NE(info, nullptr);
    return *info;
}

// Joins picture and displayed count into one string per icon, such as "Icon_Monster_5001=7", so a
// single comparison checks the icons' order, their number and their text.
std::vector<std::string> Counts(const BattleWaveList& list) {
    std::vector<std::string> counts;
    for (const BattleWaveIcon* icon : list.waveIcons) counts.push_back(icon->strIcon + "=" + icon->Count->text());
    return counts;
}

TEST(BattleWavePanel, TheListsShowTheComingWavesWithOneIconPerPicture) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleWaveInfo& info = Info(k);
    // The sample map's own waves: the first two listed.
    ASSERT_GE(k.Own().SpawnManager->TotalWave(), 2);
    EXPECT_EQ(info.WaveLists.size(), 2u);
    EXPECT_TRUE(info.WaveLists.contains(0));
    EXPECT_TRUE(info.WaveLists.contains(1));

    // Two rows sharing a picture show one icon with the summed count; a monster without a row
    // shows none and is logged.
    const_cast<table::MonsterDefine*>(k.kit.config->GetMonsterByid(5002))->Icon = "Icon_Monster_5001";
    Waves waves;
    // 5001 and 5002 share a picture by now, so their counts add up to 3 + 4 = 7. 999999 has no
    // table row and its count of 1 goes nowhere; 5003 keeps its 2.
    waves.waves = {Wave({5001, 5002, 999999, 5003}, {3, 4, 1, 2})};
    // Has to exist before Init, since the missing row is logged while the lists are built.
    base::LogCapture log;
    info.Init(k.Own(), waves);
    ASSERT_EQ(info.WaveLists.size(), 1u);
    EXPECT_EQ(Counts(*info.WaveLists.at(0)), (std::vector<std::string>{"Icon_Monster_5001=7", "Icon_Monster_5003=2"}));
    EXPECT_TRUE(log.Contains("999999"));
    // The list is keyed by the zero-based wave 0 but reads one-based, over the total of one wave.
    EXPECT_EQ(info.WaveLists.at(0)->WaveText->text(), "1/1");
    // The last row with the picture is the one a tap shows, at level 1 with the wave's growth.
    BattleWaveIcon& icon = *info.WaveLists.at(0)->waveIcons.front();
    EXPECT_EQ(icon.monsterDefine->id, 5002);
    k.Frame();
    EXPECT_TRUE(k.kit.panels.Click(*icon.Icon->gameObject()));
    BattleInfoPage& page = *k.kit.Screen().m_battle_info_page;
    ASSERT_TRUE(Visible(page.m_obj_enemy_root.get()));
    EXPECT_EQ(page.m_monster, nullptr) << "no unit behind it";
    EXPECT_FALSE(page.m_choised_monster && page.m_choised_monster->activeSelf());
    // Kept as text and compared after three more frames: the page was opened from a table row with
    // no unit, so its numbers have nothing to follow.
    const std::string life = page.m_attri_enemy_hp->m_text_value->text();
    k.Frame(3);
    EXPECT_EQ(page.m_attri_enemy_hp->m_text_value->text(), life) << "nothing refreshes";

    // One wave: one list; none: no list, the panel still shown; a second Init keeps one
    // subscription of each event.
    waves.waves = {};
    info.Init(k.Own(), waves);
    EXPECT_TRUE(info.WaveLists.empty());
    // An Init with no waves leaves the panel active. That differs from a battle whose waves have
    // all spawned out, where the panel hides itself.
    EXPECT_TRUE(info.gameObject()->activeSelf());
    waves.waves = {Wave({5001}, {1})};
    info.Init(k.Own(), waves);
    EXPECT_EQ(info.WaveLists.size(), 1u);
    k.Frame();
    // Counts children whether active or not, so lists left behind by the earlier Init calls would
    // show up here even if they were hidden.
    EXPECT_EQ(info.ParentGo->transform()->childCount(), 1);
}

TEST(BattleWavePanel, TheSampleMapsWavesListTheirMonstersAndTheBossShowsItsRank) {
    for (const char* setup : {"campaign-2011", "campaign-1013"}) {
        SCOPED_TRACE(setup);
        InputKit k;
        ASSERT_TRUE(k.Load(false, setup));
        BattleWaveInfo& info = Info(k);
        ASSERT_FALSE(info.WaveLists.empty());
        const BattleWaveList& first = *info.WaveLists.begin()->second;
        EXPECT_FALSE(first.waveIcons.empty());
        for (const BattleWaveIcon* icon : first.waveIcons) EXPECT_GT(icon->countValue, 0) << icon->strIcon;
    }
    // The campaign's boss, as a wave icon's tap shows it.
    InputKit k;
    ASSERT_TRUE(k.Load(false, "campaign-1013"));
    const table::MonsterDefine& boss = *k.kit.config->GetMonsterByid(5004);
    // Built straight from the table row with no unit, and with zero for the last two values; the
    // page is then expected to show the row's own Damage unchanged.
    MonsterProperty prop(k.Own().Units(), nullptr, 1, boss, "", Fix64::Zero, Fix64::Zero);
    BattleInfoPage& page = *k.kit.Screen().m_battle_info_page;
    page.ShowEnemy(prop);
    EXPECT_EQ(page.m_local_enemy_level->key, "Fight_Tip_Monster_LV4");
    EXPECT_EQ(page.m_attri_enemy_damage->m_text_value->text(), std::to_string(boss.Damage));
}

// The panel keeps a window of two waves. Spawn events count a wave's icons down, and when the wave
// is used up its list goes and the list of that wave plus two comes in.
TEST(BattleWavePanel, ASpawnedOutWaveMakesWayForTheListTwoWavesAhead) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleWaveInfo& info = Info(k);
    Waves waves;
    // Four waves are needed so that one still lies outside the window after wave 0 is spent: first
    // 0 and 1 are listed, then 1 and 2, with 3 left for the pre-start event.
    waves.waves = {Wave({5001}, {2}), Wave({5003}, {1}), Wave({5001}, {1}), Wave({5003}, {1})};
    info.Init(k.Own(), waves);
    ::BattleEvent& events = *k.Own().BattleEvent;
    // The first argument is the wave and the last the monster's id. Wave 0 holds two of 5001, so
    // this event takes its icon from 2 to 1.
    events.DispatchWaveSpawnMonster(0, 0, 5001);
    EXPECT_EQ(info.WaveLists.size(), 2u);
    EXPECT_EQ(Counts(*info.WaveLists.at(0)), std::vector<std::string>{"Icon_Monster_5001=1"});
    // A monster of another wave or picture leaves the counts as they are.
    events.DispatchWaveSpawnMonster(0, 0, 5003);
    EXPECT_EQ(Counts(*info.WaveLists.at(0)), std::vector<std::string>{"Icon_Monster_5001=1"});
    // The second and last 5001 of wave 0 brings the count to zero, which removes list 0 and adds
    // list 0 + 2.
    events.DispatchWaveSpawnMonster(0, 0, 5001);
    EXPECT_FALSE(info.WaveLists.contains(0));
    EXPECT_TRUE(info.WaveLists.contains(1));
    EXPECT_TRUE(info.WaveLists.contains(2));
    // The pre-start event adds a wave's list that is not shown yet.
    events.DispatchWavePreStart(3);
    EXPECT_TRUE(info.WaveLists.contains(3));
    // Waves 1, 2 and 3 hold one monster each, and the id must match the wave's picture to count:
    // 5003, 5001, 5003. Wave 3 is already listed when wave 1 ends, and waves 4 and 5 don't exist,
    // so nothing is added and the panel ends empty.
    for (int32_t w : {1, 2, 3}) events.DispatchWaveSpawnMonster(w, 0, w == 2 ? 5001 : 5003);
    EXPECT_TRUE(info.WaveLists.empty());
    EXPECT_FALSE(info.gameObject()->activeSelf());
}

TEST(BattleWavePanel, TotalsReadInfinityForEndlessCheckPointsAndInPvp) {
    struct Case {
        const char* what;
        int32_t difficult;
        bool infinite;
    };
    for (const Case& c :
         {Case{"difficulty 0", 0, true}, Case{"difficulty 7", 7, true}, Case{"difficulty 1", 1, false}}) {
        SCOPED_TRACE(c.what);
        InputKit k;
        // The row is changed before Load because the list's text, checked below, is written while
        // the screen is built and no second Init follows.
        const_cast<table::CheckPointDefine*>(k.kit.config->GetCheckPointByid(1011))->Difficult = c.difficult;
        ASSERT_TRUE(k.Load());
        // The 12 is just a number to format: it comes back as it is unless the check point is
        // endless. The next check reads the same rule from the panel, with the map's real total.
        EXPECT_EQ(BattleWaveList::TotalText(k.Own(), 12), c.infinite ? "∞" : "12");
        EXPECT_EQ(Info(k).WaveLists.at(0)->WaveText->text(),
                  "1/" + (c.infinite ? std::string("∞") : std::to_string(k.Own().SpawnManager->TotalWave())));
    }
    testsupport::BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("pvp-robot-pair", 0), kit.Setup("pvp-robot-pair", 1)));
    EXPECT_EQ(BattleWaveList::TotalText(kit.Own(), 12), "∞");
}

TEST(BattleWavePanel, APlateBoundToTheNextBattleCountsFromItsOwnFramesNotTheLastBattlesPreStart) {
    InputKit k;
    ASSERT_TRUE(k.Load(false));
    BattleWavePlate& plate = *k.kit.Screen().BattleCommonUI->BattleWavePlate;
    k.Frame(3);
    // Pausing the side freezes its frame number, so spans counted from now stay exact while
    // k.Frame() still updates the screen.
    k.Own().Pause(true);
    const int32_t now = k.Own().Frame();
    // The last battle's plate was left shown after a pre-start late in that battle.
    plate.OnWavePreStart(2);
    // A start later than the wave's expiry below: kept, it would give a span of 190 - 300 = -110
    // frames and the logged tick error. Init has to replace it.
    plate.startFrameID = now + 300;
    plate.Init(k.kit.Screen());
    Waves waves;
    plate.spawnManager = &waves;
    waves.cur = 0;
    // 190 frames at 273/4096 s are 12.66 s, shown as 12.
    waves.expiry = now + 190;
    base::LogCapture log;
    k.Frame();
    EXPECT_FALSE(log.Contains("tick error"));
    EXPECT_EQ(plate.TimeText->text(), "12");
}

TEST(BattleWavePanel, ThePlateCountsDownAndFightNowRecordsTheWaveOnlyOutsidePlayback) {
    // From ten seconds up the fraction is cut off, so 12.7 reads 12. Below ten there is one
    // rounded decimal, which is why 9.96 reads "10.0" and not "9.9".
    EXPECT_EQ(BattleWavePlate::SecondsText(12.7f), "12");
    EXPECT_EQ(BattleWavePlate::SecondsText(9.96f), "10.0");
    EXPECT_EQ(BattleWavePlate::SecondsText(3.04f), "3.0");
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "a replay" : "a live battle");
        InputKit k;
        ASSERT_TRUE(k.Load(replay));
        if (replay) {
            // The replay page has its own plate outside clean-wave battles.
            ASSERT_NE(k.kit.Screen().BattleCommonUI->BattleWavePlate.get(), nullptr);
        }
        BattleWavePlate& plate = *k.kit.Screen().BattleCommonUI->BattleWavePlate;
        k.Frame(3);
        // With the side paused its frame stays at the value read below, so the remaining time
        // changes only when the test moves expiry.
        k.Own().Pause(true);
        ASSERT_GT(k.Own().Frame(), 0);
        Waves waves;
        plate.spawnManager = &waves;
        const int32_t now = k.Own().Frame();
        plate.OnWavePreStart(0);
        EXPECT_TRUE(plate.gameObject()->activeSelf());
        // 190 frames of 273/4096 s: 12.66 s.
        waves.expiry = now + 190;
        k.Frame();
        EXPECT_EQ(plate.TimeText->text(), "12");
        EXPECT_FALSE(plate.FightNowText->gameObject()->activeSelf());
        // 150 frames are 150 * 273 / 4096 = 9.998 s, just under ten, so the text takes the
        // one-decimal form and rounds up to "10.0".
        waves.expiry = now + 150;
        k.Frame();
        EXPECT_EQ(plate.TimeText->text(), "10.0");
        // A span shorter than a frame is logged and leaves the display.
        plate.startFrameID = waves.expiry;
        base::LogCapture log;
        k.Frame();
        EXPECT_TRUE(log.Contains("tick error"));
        EXPECT_EQ(plate.TimeText->text(), "10.0");
        // Bound hidden, the button shows only where the scene shows it.
        EXPECT_FALSE(plate.FightNowButton->gameObject()->activeSelf());
        plate.FightNowButton->gameObject()->SetActive(true);
        // Compared as a difference, so inputs recorded earlier don't matter: a live press adds
        // exactly one, a press in a replay adds none.
        const size_t before = k.Recorded().size();
        EXPECT_TRUE(k.kit.panels.Click(*plate.FightNowButton->gameObject()));
        const std::vector<BattleRecord::Input> recorded = k.Recorded();
        EXPECT_EQ(recorded.size(), before + (replay ? 0 : 1));
        if (!replay) {
            EXPECT_EQ(recorded.back().type, InputType::SpawnWave);
            EXPECT_TRUE(recorded.back().args.empty());
            // The press hides the button in a live battle, so one showing of it can't record the
            // wave twice.
            EXPECT_FALSE(plate.FightNowButton->gameObject()->activeSelf());
        }
        // The plate hides at the wave's start and when its frame has come.
        plate.OnWavePreStart(1);
        plate.OnWaveStart(1);
        EXPECT_FALSE(plate.gameObject()->activeSelf());
        plate.OnWavePreStart(1);
        // Expiry equal to the current frame means no time is left, and the next screen update
        // hides the plate without waiting for OnWaveStart.
        waves.expiry = k.Own().Frame();
        k.Frame();
        EXPECT_FALSE(plate.gameObject()->activeSelf());
    }
}

// Follows one press through the whole path: log in, start the battle on the server, load the same
// battle on the screen, press, then read the update requests the server received. The order
// matters, as the server takes updates only for a started battle.
TEST(BattleWavePanel, FightNowInACampaignBattleReachesTheServerInTheNextUpdateOnce) {
    InputKit k;
    std::unique_ptr<server::TestGameServer> srv = testsupport::StartFastGameServer();
    const auto step = [&] { k.kit.panels.Step(); };
    ASSERT_TRUE(testsupport::ConnectNetManager(*srv, step));
    // The server takes the updates of a logged-in player's started battle.
    srv->AddFixedAccount(2, "wavecheck");
    // Id and token have to match the account added just above; the id is sent as a string.
    SprotoType::Login::request login;
    login.account_type(0);
    login.account_id("2");
    login.token("wavecheck");
    NetManager::Instance->Send(login);
    // Looks through all answers so far for a tag. Login and battle start are each sent once in
    // this test, so finding the tag means that request was answered.
    auto answered = [&](int tag) {
        for (const auto& a : srv->Answers())
            if (a.tag == tag) return true;
        return false;
    };
    ASSERT_TRUE(testsupport::StepUntil(
        step, [&] { return answered(SprotoType::Login::Tag); }, std::chrono::milliseconds(5000)));
    k.kit.players->m_player = std::make_unique<PlayerModel>();
    // The campaign's manager carries the updates.
    k.kit.panels.root()->AddComponent<PveSystem>();
    // The start request takes its check point, seed and mode from this setup, so the server's
    // battle agrees with the one loaded on the screen below.
    auto setup = k.kit.Setup("campaign-1011");
    SprotoType::PveBattleStart::request start;
    start.pve_id(BattleFunc::GetModeArg(setup->Mode));
    start.random_seed(setup->RandomSeed);
    start.mode(setup->Mode);
    NetManager::Instance->Send(start);
    ASSERT_TRUE(testsupport::StepUntil(
        step, [&] { return answered(SprotoType::PveBattleStart::Tag); }, std::chrono::milliseconds(5000)));
    // The starter's check point, as the start's answer leaves it.
    k.kit.battles->m_check_point_battle = k.kit.config->GetCheckPointByid(BattleFunc::GetModeArg(setup->Mode));
    ASSERT_TRUE(k.Load());
    BattleWavePlate& plate = *k.kit.Screen().BattleCommonUI->BattleWavePlate;
    plate.OnWavePreStart(0);
    plate.FightNowButton->gameObject()->SetActive(true);
    ASSERT_TRUE(k.kit.panels.Click(*plate.FightNowButton->gameObject()));
    // SpawnWave is input type 5 and carries no arguments.
    std::string sent;
    // Counts afresh over all requests received so far, clearing the collected text first, so it
    // can be polled repeatedly without counting an input twice. Two SpawnWave inputs in one update
    // would count as two.
    auto spawnWaves = [&] {
        int32_t found = 0;
        sent.clear();
        for (const auto& r : srv->Requests()) {
            if (r.tag != SprotoType::PveBattleUpdate::Tag) continue;
            sent += r.text + "\n";
            for (size_t at = r.text.find("type:5"); at != std::string::npos; at = r.text.find("type:5", at + 1))
                ++found;
        }
        return found;
    };
    EXPECT_TRUE(testsupport::StepUntil(
        step, [&] { return spawnWaves() > 0; }, std::chrono::milliseconds(5000)));
    // Thirty more frames give a repeated send the chance to arrive; the count must still be one.
    k.Frame(30);
    EXPECT_EQ(spawnWaves(), 1) << sent;
    // Reads the text gathered by the last spawnWaves call, so this check has to come after it.
    EXPECT_EQ(sent.find("args"), std::string::npos) << sent;
    testsupport::StopFastGameServer(srv, step);
}

TEST(BattleWavePanel, TheBannerShowsTheWaveAndTheMovePointsFromTheSecondWave) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t wave;
        bool text;
        bool movePoints;
    };
    // The text column is where the two kinds differ: a campaign battle names the wave at 0 and at
    // 2, a climbing battle only at 0. Move points show for campaign wave 2 alone.
    const Case cases[] = {
        {"campaign wave 0", BattleType::Pve, 0, true, false},
        {"campaign wave 2", BattleType::Pve, 2, true, true},
        {"climbing wave 0", BattleType::ClimbingTower, 0, true, false},
        {"climbing wave 2", BattleType::ClimbingTower, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputKit k;
        ASSERT_TRUE(k.Load());
        // The banner as it shows in a battle of the kind.
        k.Own().BattleInfo->BattleType = c.type;
        // The recorder must replace the side's effects before the wave start is dispatched,
        // because the banner's move-point flight is read back from its lines.
        auto recorder = std::make_shared<BattleFxRecorder>();
        recorder->MovePointEffect = true;
        k.Own().Fx = recorder;
        BattleTipsEnemyCome& banner = *k.kit.Screen().BattleTipsEnemyCome;
        k.Own().BattleEvent->DispatchWaveStart(c.wave);
        EXPECT_TRUE(banner.gameObject()->activeSelf());
        EXPECT_EQ(banner.Wave->text().empty(), !c.text);
        // What the hero recovers decides the expectation, so it is read from the hero and not
        // fixed: at 0 neither the number nor a flight appears, and at 1 or more there is one
        // flight, not one per point.
        const int32_t mp = k.Own().Hero->GetMPRecover();
        EXPECT_EQ(banner.MovePoint->gameObject()->activeSelf(), c.movePoints && mp > 0);
        int32_t flights = 0;
        for (const std::string& line : recorder->Lines)
            if (line.rfind("fly 200001", 0) == 0) ++flights;
        EXPECT_EQ(flights, c.movePoints && mp >= 1 ? 1 : 0);
    }
}

// ---- map limit markers ---------------------------------------------------------------------------

MapLimitInfos Limits(std::vector<std::pair<EnumLimitType, std::vector<Fix64>>> entries) {
    MapLimitInfos limits;
    // A type given twice keeps its last entry, since the assignment replaces the earlier one.
    for (auto& [type, para] : entries) limits.LimitDataDic[type] = LimitInfo{type, std::move(para)};
    return limits;
}

// Lists sprite names in child order, skipping inactive children, so icons hidden by a later fill
// don't count. An active icon without a sprite gives an empty string, which makes it visible in a
// comparison.
std::vector<std::string> Icons(const BattleMapLimitNode& node) {
    std::vector<std::string> icons;
    engine::Transform* grid = node.Grid->transform();
    for (int32_t i = 0; i < grid->childCount(); ++i) {
        engine::GameObject* icon = grid->GetChild(i)->gameObject();
        if (!icon->activeSelf()) continue;
        const auto* image = icon->GetComponent<engine::Image>();
        icons.push_back(image->sprite() ? image->sprite()->name() : "");
    }
    return icons;
}

TEST(BattleMapLimitNode, IconsShowOnCupCheckPointsAndOutsideTheCampaignInTheirOrder) {
    // The ids arrive as fixed-point numbers and are cut, not rounded: 1004.9 finds row 1004. They
    // are out of numeric order on purpose of the check that icons keep the order given.
    const MapLimitInfos table = Limits({{EnumLimitType::ConfigTableLimit, {Fix64(1007), Fix64(1003), Fix64(1004.9)}}});
    {
        InputKit k;
        ASSERT_TRUE(k.Load());
        BattleMapLimitNode& node = *k.kit.Screen().BattleCommonUI->BattleMapLimitNode;
        node.Init(k.Own(), table);
        EXPECT_FALSE(node.gameObject()->activeSelf()) << "a normal check point";
        // Changes the loaded row in place; the next Init reads it, with no new Load needed.
        const_cast<table::CheckPointDefine*>(k.kit.config->GetCheckPointByid(1011))->Difficult = 4;
        node.Init(k.Own(), table);
        ASSERT_TRUE(node.gameObject()->activeSelf()) << "a cup check point";
        EXPECT_EQ(Icons(node),
                  (std::vector<std::string>{"Icon_MapLimit_1007", "Icon_MapLimit_1003", "Icon_MapLimit_1004"}));

        // Holding a finger on an icon shows its row; lifting it hides it. A second fill keeps one
        // handler of each.
        node.Init(k.Own(), table);
        k.Frame();
        engine::GameObject* icon = node.Grid->transform()->GetChild(0)->gameObject();
        auto* press = icon->GetComponent<LongPressEventTrigger>();
        EXPECT_EQ(press->OnLongPress.listenerCount(), 1u);
        EXPECT_EQ(press->OnLongPressRelease.listenerCount(), 1u);
        // The touch must be held past this threshold before OnLongPress fires, so the twenty steps
        // below have to last longer than it.
        press->durationThreshold = 0.2f;
        const engine::Vector2 at = k.kit.panels.ScreenCenter(*icon);
        engine::Touches::Down(at);
        for (int32_t i = 0; i < 20; ++i) k.kit.panels.Step();
        EXPECT_TRUE(node.Intro->activeSelf());
        EXPECT_EQ(node.Name->key, "maplimit_1007_name");
        engine::Touches::Up(at);
        k.kit.panels.Step();
        EXPECT_FALSE(node.Intro->activeSelf());

        // Other kinds leave the widget as it was; a row id without a row keeps its icon hidden.
        node.Init(k.Own(), Limits({{EnumLimitType::TowerNumLimit, {Fix64(3)}}}));
        // A limit of another kind neither hides the widget nor clears it: the three icons of the
        // previous fill remain.
        EXPECT_TRUE(node.gameObject()->activeSelf());
        EXPECT_EQ(Icons(node).size(), 3u);
        base::LogCapture log;
        node.Init(k.Own(), Limits({{EnumLimitType::ConfigTableLimit, {Fix64(4), Fix64(1001)}}}));
        // Id 4 has no row, so its icon stays hidden and a line is logged. The icon left over from
        // the earlier fill of three is hidden too, leaving just 1001.
        EXPECT_EQ(Icons(node), std::vector<std::string>{"Icon_MapLimit_1001"});
        EXPECT_FALSE(log.Lines().empty());
        // No limits at all does hide the widget, unlike limits of another kind.
        node.Init(k.Own(), MapLimitInfos{});
        EXPECT_FALSE(node.gameObject()->activeSelf()) << "a map without limits";
    }
    testsupport::BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("pvp-robot-pair", 0), kit.Setup("pvp-robot-pair", 1)));
    // The PvP page has no markers of its own; the replay page's widget serves as the one of PvP.
    BattleMapLimitNode* node =
        kit.Screen().BattleReplayPve->gameObject()->GetComponentInChildren<BattleMapLimitNode>(true);
    ASSERT_NE(node, nullptr);
    node->gameObject()->SetActive(true);
    // The same table as in the campaign part, but with no cup check point set up: outside the
    // campaign the icons show without one.
    node->Init(kit.Own(), table);
    EXPECT_EQ(Icons(*node),
              (std::vector<std::string>{"Icon_MapLimit_1007", "Icon_MapLimit_1003", "Icon_MapLimit_1004"}));
}

}  // namespace
