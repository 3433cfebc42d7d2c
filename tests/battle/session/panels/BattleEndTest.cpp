// The end of a battle on the battle screen, with real sides loaded from the sample set-ups and the
// real mode managers sending into the panel kit's recording sink: the stars and scores (the
// configuration script is a fixture that notes its arguments), the museum and battle-pass commits,
// the statistics report, the end flow of each kind, restart, replay and clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleScores.h"
#include "battle/session/PropSystem.h"
#include "battle/session/StatSystem.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/render/RtsCamera.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ui/PanelArgs.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/battle/stat.h"
#include "pvp/PvpSystem.h"
#include "services/DataAnalytics.h"
#include "support/ClientParts.h"
#include "support/DailyPoints.h"
#include "support/PassPoints.h"
#include "tests/battle/view/BattleScreenKit.h"
#include "tutorial/GuideManager.h"

namespace {

namespace S = SprotoType;
using table::BattleType;
using testsupport::BattleScreenKit;

// Notes every call as "name type value ..." (integers as such, numbers to four places) and
// answers a fixed score.
constexpr const char* kNotingScript = R"(
calls = {}
local function note(name, ...)
  local t = {name}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    if math.type(v) == "integer" then t[#t + 1] = "int " .. v else t[#t + 1] = string.format("num %.4f", v) end
  end
  calls[#calls + 1] = table.concat(t, " ")
end
return {
  PveCampaignScore = function(...) note("PveCampaignScore", ...) return 777 end,
  PveEndlessScore = function(...) note("PveEndlessScore", ...) return 555 end,
  DungeonsScore = function(...) note("DungeonsScore", ...) return 333 end,
}
)";

// Adds to the battle screen's kit the managers that take part when a battle ends, and reads back
// what they sent or counted. A kit holds one battle at a time, so the tests that end battles in a
// loop make a new one per case.
class EndKit : public BattleScreenKit {
public:
    EndKit() {
        // A fixed time lets the tests compare end times and seeds exactly.
        GameTime::SetGameSystemTime(1'800'000'000);
        engine::GameObject* root = panels.root();
        testsupport::MakeManagers<LuaManager, PveSystem, DailyInstanceZoneSystem, PvpSystem, TaskSystem,
                                  BattlePassSystem, StatSystem, PropSystem, DataAnalytics>(*root);
        lua = LuaManager::Instance;
        pve = PveSystem::Instance;
        zones = DailyInstanceZoneSystem::Instance;
        pvp = PvpSystem::Instance;
        // Without a battle pass there would be no entries to hold points, and PassEntries would
        // have nothing to find.
        testsupport::GiveBattlePass(*BattlePassSystem::Instance, *config);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor. The script empties its list of calls when it runs, so running it
        // again starts the notes afresh.
        EXPECT_TRUE(lua->RunConfigScript(kNotingScript));
    }

    // The script's noted calls, in order.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        // If the script in use keeps no such table, the result is an empty list and not a failure.
        if (auto calls = lua->GetTable("calls", true))
            for (const auto& c : *calls) out.push_back(c.get<std::string>());
        return out;
    }
    std::vector<int32_t> SentTags() {
        std::vector<int32_t> tags;
        for (const auto& s : panels.sink().sent)
            if (s.tag != 149 && s.tag != 144) tags.push_back(s.tag);  // panel and daily-task reports aside
        return tags;
    }
    template <class R>
    std::vector<R> Sent() {
        std::vector<R> out;
        for (const auto& s : panels.sink().sent)
            if (s.tag == R::Tag) out.emplace_back(std::span<const uint8_t>(s.bytes));
        return out;
    }
    // Runs the end routine after the given result to its end (the death scene's 3 s included).
    void RunEnd(int32_t result) {
        // What was sent while the battle loaded or ran is dropped, so the tags seen afterwards
        // belong to the end alone.
        panels.sink().sent.clear();
        Own().GameResult(result);
        // endStep is -1 once the routine is through. The limit of 200 steps keeps a stuck routine
        // from hanging the test; the caller's checks then fail instead.
        for (int i = 0; i < 200 && Screen().endStep != -1; ++i) panels.Step();
    }
    // The battle pass's entries holding points whose text starts so ("daily 16: 2" for "daily 16:").
    static std::vector<std::string> PassEntries(const std::string& prefix) {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the text only. The colon belongs in the
        // prefix: "daily 1" would also match "daily 16: 2".
        for (const std::string& entry : testsupport::PassPoints(*BattlePassSystem::Instance))
            if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
        return out;
    }

    LuaManager* lua = nullptr;
    PveSystem* pve = nullptr;
    DailyInstanceZoneSystem* zones = nullptr;
    PvpSystem* pvp = nullptr;
};

// The result screen's arguments of an open its stand-in recorded.
std::optional<BattleEndArgs> EndArgsOf(const UIObjects& objs) {
    // The arguments are turned back from positions into the typed record. If they do not fit, the
    // caller gets an empty optional, and the reason in why is dropped.
    BattleEndArgs args;
    std::string why;
    if (!panelargs::FromPositions(objs, args, why)) return std::nullopt;
    return args;
}

// ---- stars and scores ----

TEST(BattleScores, TheScriptGetsItsArgumentsInOrderAndTypeAndEarlyResultsNeedNoScript) {
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    Battle& own = kit.Own();
    // The counters are set through the concrete result, so the script's arguments are known before
    // the call.
    auto& result = static_cast<BattleResult&>(*own.BattleResult);
    result.KillTime = Fix64::FromRaw(6144);  // 1.5
    own.BattleResult->AddKillMonsterScore(Fix64(40));
    result.SpendGold = Fix64(120);
    // A raw value of 4096 is 1, so the extra 1024 is a quarter. Such fractions are exact, and the
    // four places noted by the script hold no rounding error.
    result.GetGold = Fix64::FromRaw(4096 * 300 + 1024);  // 300.25
    const auto* point = kit.config->GetCheckPointByid(1011, nullptr);
    ASSERT_NE(point, nullptr);
    // CurWave counts from 0, or is -1 before the first wave, so the script is given one more than
    // that.
    const int32_t wave = own.SpawnManager->CurWave() + 1, waves = own.SpawnManager->TotalWave();
    ASSERT_GT(waves, 0);

    // Before the side is set up the campaign score is a flat 100, and the empty list of calls
    // shows that the script was not asked.
    own.Inited = false;
    EXPECT_EQ(BattleScores::PveCampaignScore(own), 100);
    EXPECT_TRUE(kit.Calls().empty());
    own.Inited = true;
    EXPECT_EQ(BattleScores::PveCampaignScore(own), 777);
    EXPECT_EQ(BattleScores::PveEndlessScore(own), 555);
    EXPECT_EQ(BattleScores::DungenScore(own), 333);
    // The wave, the number of waves, the kill time and the monster score are common to all three
    // functions. The first two must arrive as integers and the others as numbers, which the noting
    // script tells apart.
    const std::string tail =
        " int " + std::to_string(wave) + " int " + std::to_string(waves) + " num 1.5000 num 40.0000";
    // Only the campaign function gets more: two integers in front, and the stars and the gold
    // spent and gained at the end. The script takes its arguments by position, so a changed order
    // would give wrong scores without any error.
    const std::vector<std::string> want = {
        "PveCampaignScore int 1 int " + std::to_string(point->PveLevel) + tail + " int " +
            std::to_string(own.BattleResult->Star()) + " num 120.0000 num 300.2500",
        "PveEndlessScore" + tail,
        "DungeonsScore" + tail,
    };
    EXPECT_EQ(kit.Calls(), want);
}

TEST(BattleScores, AScoreTheScriptCannotGiveIsZeroAndWithoutWavesTheModeScoresAreTen) {
    EndKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    Battle& own = kit.Own();
    own.Inited = true;
    // Each script loads without fault and goes wrong only when it is called. The value past 32
    // bits is 1 << 40, about 1.1 million million, where an int32 ends at 2147483647; it has to
    // become 0 and not a cut-off number.
    const std::vector<std::pair<const char*, std::string>> scripts = {
        {"no such function", "return {}"},
        {"an error", "return {PveCampaignScore = function() error('broken') end}"},
        {"not whole", "return {PveCampaignScore = function() return 2.5 end}"},
        {"past 32 bits", "return {PveCampaignScore = function() return 1 << 40 end}"},
        {"no result", "return {PveCampaignScore = function() end}"},
        {"the budget", "return {PveCampaignScore = function() while true do end end}"},
    };
    // Lowered so that the script that loops without end is stopped quickly.
    kit.lua->InstructionBudget = 100'000;
    for (const auto& [what, script] : scripts) {
        ASSERT_TRUE(kit.lua->RunConfigScript(script)) << what;
        EXPECT_EQ(BattleScores::PveCampaignScore(own), 0) << what;
    }
    // A side whose spawner has no waves never asks the script.
    ASSERT_TRUE(kit.lua->RunConfigScript(kNotingScript));
    // A spawner that does nothing. What matters is the pair of answers -1 and 0, those of a side
    // that has no waves at all.
    struct NoWaves final : ISpawnManager {
        void Init() override {}
        void Update() override {}
        Fix64 PvpSpawnTime() const override { return {}; }
        void SpawnWave(const std::vector<int32_t>&) override {}
        void SpawnWave(int32_t) override {}
        void CancelSpawnTimer() override {}
        int32_t CurWave() const override { return -1; }
        int32_t TotalWave() const override { return 0; }
        void WriteSyncState(BattleStateWriter&) const override {}
    };
    // The real spawner is set aside and put back at the end, so the side is torn down with the
    // spawner it was loaded with.
    std::unique_ptr<ISpawnManager> spawner = std::exchange(own.SpawnManager, std::make_unique<NoWaves>());
    EXPECT_EQ(BattleScores::PveEndlessScore(own), 10);
    EXPECT_EQ(BattleScores::DungenScore(own), 10);
    // Running the noting script above emptied its list, so an empty list here means that the two
    // tens were given without a call.
    EXPECT_TRUE(kit.Calls().empty());
    own.SpawnManager = std::move(spawner);
}

TEST(BattleScores, TheInBattleScoreFollowsTheCountersOnlyInACampaignBattle) {
    EndKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    Battle& own = kit.Own();
    const table::CommonDefine& c = *kit.config->GetCommon();
    own.BattleResult->AddKillTime(Fix64(30));
    own.BattleResult->AddKillMonsterScore(Fix64(12));
    // The score goes by the battle system's type and not by the record's, so this is the field to
    // switch.
    kit.battles->m_battle_type = BattleType::Pve;
    EXPECT_EQ(BattleScores::InBattleScore(own), BattleScores::BattleBasicScore(30.0f, 12.0f));
    // The weights come from the configuration, so the expected score is worked out here and not
    // written as a number. The sum is rounded up: 41.2 would give 42.
    EXPECT_EQ(BattleScores::BattleBasicScore(30.0f, 12.0f),
              static_cast<int32_t>(std::ceil(c.BattleScoreConfigTimeC * 30.0f + c.BattleScoreConfigAllKillC * 12.0f)));
    kit.battles->m_battle_type = BattleType::Endless;
    // The counters are well above zero at this point, so the 0 below comes from the battle's type
    // and not from an empty result.
    own.BattleResult->AddKillTime(Fix64(30));
    EXPECT_EQ(BattleScores::InBattleScore(own), 0);
}

TEST(BattleScores, CommitsGoToTheMuseumAndTheBattlePassByKindAndResult) {
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    Battle& own = kit.Own();
    ASSERT_FALSE(info->towerList.empty());
    const int32_t firstType = info->towerList[0].Type;
    // The first line-up tower was put in place of type 1 by a feature: it counts as type 1.
    info->ReplaceTowerTypeDict.insert({1, firstType});
    // Three different figures, 2 skill uses, 50 hero damage and 9 tower damage, so that a commit
    // that took the wrong counter would show.
    BattleStatData& stat = own.BattleResult->StatData();
    stat.HeroUseSkillCount = 2;
    stat.HeroAttackDamage = 50;
    stat.AddTowerAttackDamage(firstType, 9);
    const int32_t point = BattleFunc::GetModeArg(info->Mode);
    const int32_t hero = info->hero.ID;
    std::vector<std::string> got;
    // Writes a museum commit as "type:key:value", followed by + when the add flag is set and ^
    // when it is not. The battle pass's commits go into the same list with bp in front, so the
    // order across both is checked too.
    auto museum = [&](MuseumAchievementType type, int32_t key, int32_t value, bool add) {
        got.push_back(std::to_string(static_cast<int32_t>(type)) + ":" + std::to_string(key) + ":" +
                      std::to_string(value) + (add ? "+" : "^"));
    };
    auto pass = [&](EnumChallengeTask type, int32_t n) {
        got.push_back("bp" + std::to_string(static_cast<int32_t>(type)) + ":" + std::to_string(n));
    };
    // The museum commits of a battle that counts. Tower keys are the type times 100, and the
    // replaced tower goes under the type it replaced: its 9 damage is noted as "5:100:9+",
    // whatever firstType is.
    auto full = [&](bool campaign) {
        std::vector<std::string> w = {"37:" + std::to_string(hero) + ":2+", "34:" + std::to_string(hero) + ":50+",
                                      "35:" + std::to_string(hero) + ":1+", "5:100:9+"};
        for (const auto& t : info->towerList)
            w.push_back("6:" + std::to_string((t.Type == firstType ? 1 : t.Type) * 100) + ":1+");
        // One more entry per tower for the campaign, with the check point as its value and the add
        // flag off.
        if (campaign)
            for (const auto& t : info->towerList)
                w.push_back("7:" + std::to_string((t.Type == firstType ? 1 : t.Type) * 100) + ":" +
                            std::to_string(point) + "^");
        return w;
    };
    // This commit is expected after a lost campaign battle as well, where it is the only one.
    const std::string passPve = "36:" + std::to_string(hero) + ":" + std::to_string(point) + "^";
    const std::string towers = "bp7:" + std::to_string(own.Towers.size());
    struct Case {
        const char* what;
        BattleType type;
        GameState state;
        bool replay;
        std::vector<std::string> want;
    };
    std::vector<std::string> wonCampaign = full(true);
    wonCampaign.insert(wonCampaign.end(), {passPve, "bp5:50", "bp6:2", towers});
    // An endless battle counts in full although it is lost. It lacks the entries that name a check
    // point.
    std::vector<std::string> lostEndless = full(false);
    lostEndless.insert(lostEndless.end(), {"bp5:50", "bp6:2", towers});
    const std::vector<Case> cases = {
        {"a lost campaign battle", BattleType::Pve, GameState::Lose, false, {passPve}},
        {"a won campaign battle", BattleType::Pve, GameState::Win, false, wonCampaign},
        {"a lost endless battle", BattleType::Endless, GameState::Lose, false, lostEndless},
        {"a lost invasion", BattleType::Invade, GameState::Lose, false, {}},
        {"a replay", BattleType::Pve, GameState::Win, true, {}},
    };
    // One loaded side serves all cases, and nothing but type, state and replay mark changes. The
    // second and third case expect the same counter values, so a commit must leave the counters as
    // they were.
    for (const Case& c : cases) {
        info->BattleType = c.type;
        info->GameState = c.state;
        info->IsReplay = c.replay;
        got.clear();
        // The museum comes first and the battle pass second, in the order in which the expected
        // lists are put together.
        BattleScores::CommitAchieve(own, museum);
        BattleScores::CommitBattlePass(own, pass);
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// ---- the statistics report ----

TEST(StatReport, TheReportCarriesTheRecordWithTheModeScoreAndNeverField15) {
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    // The runes go into the record before the load; the report lists them in this order.
    info->RuneList = {{11, 2}, {12, 3}};
    ASSERT_TRUE(kit.Load(info));
    Battle& own = kit.Own();
    own.StatBattleEnd->AddTower(101, 1, 2, 30);
    own.StatBattleEnd->AddProp(5, 1);
    // A value is set on purpose, so that its absence from the request shows that it is held back
    // and not merely zero.
    own.StatBattleEnd->robot = 1;
    kit.panels.sink().sent.clear();
    // Without this the campaign score would be the flat 100 and the script's 777 would not reach
    // the report.
    own.Inited = true;
    info->LastFrameID(150);
    info->GameState = GameState::Win;
    StatSystem::Stat(own);
    auto reports = kit.Sent<S::StatBattleEnd::request>();
    ASSERT_EQ(reports.size(), 1u);
    const auto& r = reports[0];
    EXPECT_EQ(r.time(), 9);  // 150 x 273 / 4096 = 9.99
    EXPECT_EQ(r.map_id(), info->MapID);
    EXPECT_EQ(r.hero_id(), info->hero.ID);
    EXPECT_EQ(r.battle_type(), 1);
    EXPECT_EQ(r.star(), own.BattleResult->Star());
    EXPECT_EQ(r.end_type(), 1);
    EXPECT_EQ(r.end_ts(), GameTime::GameSystemTime());
    EXPECT_EQ(r.score(), 777);  // the campaign row's Difficult is not 0
    EXPECT_FALSE(r.HasRobot());
    ASSERT_EQ(r.towers().size(), 1u);
    EXPECT_EQ(r.towers()[0]->weapon_extra_pct(), 30);
    ASSERT_EQ(r.props().size(), 1u);
    EXPECT_EQ(r.props()[0]->id(), 5);
    // The item has no weapon level, and the field is left out of the request, not sent as 0.
    EXPECT_FALSE(r.props()[0]->HasWeapon_level());
    ASSERT_EQ(r.runes().size(), 2u);
    EXPECT_EQ(r.runes()[1]->level(), 3);
}

TEST(StatReport, WhatEachKindReportsAsItsScoreAndWhatSendsNothing) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t mode;  // 0: the set-up's
        bool replay;
        bool sends;
        int32_t score;
    };
    // The script's answers 777 and 555 tell the two campaign functions apart. The other kinds
    // still send a report, with score 0, while a replay and a PvP match send none.
    const std::vector<Case> cases = {
        {"campaign", BattleType::Pve, 0, false, true, 777},
        {"endless (a Difficult 0 row)", BattleType::Endless, 0, false, true, 555},
        {"invasion", BattleType::Invade, 0, false, true, 0},
        {"daily zone", BattleType::DailyZone, 0, false, true, 0},
        {"dungeon", BattleType::Dungen, 0, false, true, 0},
        {"climbing", BattleType::ClimbingTower, 0, false, true, 0},
        {"a replay", BattleType::Pve, 0, true, false, 0},
        {"PvP", BattleType::Pvp, 0, false, false, 0},
    };
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    Battle& own = kit.Own();
    own.Inited = true;
    // An endless row for the endless case.
    int32_t endless = 0;
    // Ends with the last row whose Difficult is 0. Which one it is does not matter, as that column
    // is what picks the endless score.
    for (const auto& row : kit.config->CheckPoint)
        if (row.Difficult == 0) endless = row.id;
    ASSERT_NE(endless, 0);
    const int32_t campaignMode = info->Mode;
    for (const Case& c : cases) {
        info->BattleType = c.type;
        info->IsReplay = c.replay;
        // The endless case alone points the mode at the row found above. The others keep the
        // campaign's mode and differ by their type.
        info->Mode = c.type == BattleType::Endless ? endless : campaignMode;
        own.StatBattleEnd->score = 0;  // each case as a fresh record
        kit.panels.sink().sent.clear();
        StatSystem::Stat(own);
        auto reports = kit.Sent<S::StatBattleEnd::request>();
        // A fatal check, because reports[0] is read next and would not exist if nothing was sent.
        ASSERT_EQ(reports.size(), c.sends ? 1u : 0u) << c.what;
        if (c.sends) {
            EXPECT_EQ(reports[0].score(), c.score) << c.what;
        }
    }
}

// ---- the end flow ----

TEST(BattleEnd, ALostCampaignBattlePlaysTheDeathAndSendsItsLossWithTheClampedWaveAndItsPoints) {
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    Battle& own = kit.Own();
    kit.panels.Step(5);
    // The life is taken away by hand, without a fight, so the end request has to say that the hero
    // was hurt.
    own.Hero->Prop->Life = 0;
    std::vector<std::string> looks;
    UnitViewRecorder view(looks, "hero");
    // The hero holds a plain pointer to the local recorder. The recorder is destroyed before the
    // kit, so the pointer is cleared further down, before the battle is torn down.
    own.Hero->View = &view;
    // The two kills are reported without a monster. Just their number counts here; it comes back
    // below as 2.
    own.BattleEvent->DispatchMonsterDead(nullptr);
    own.BattleEvent->DispatchMonsterDead(nullptr);
    kit.RunEnd(-1);
    EXPECT_EQ(kit.Screen().endStep, -1);
    EXPECT_TRUE(kit.Screen().deathScene);
    EXPECT_NE(std::find(looks.begin(), looks.end(), "hero play 8 1"), looks.end());
    own.Hero->View = nullptr;
    auto ends = kit.Sent<S::PveBattleEnd::request>();
    ASSERT_EQ(ends.size(), 1u);
    const auto* point = kit.config->GetCheckPointByid(1011, nullptr);
    EXPECT_FALSE(ends[0].star());
    // The wave is one more than CurWave, held between 0 and the row's WaveCount: with -1 before
    // the first wave it is 0, and past the last wave it stays at WaveCount.
    EXPECT_EQ(ends[0].wave(), std::clamp(own.SpawnManager->CurWave() + 1, 0, point->WaveCount));
    EXPECT_TRUE(ends[0].is_hero_hurt());
    // The end request, then the statistics.
    EXPECT_EQ(kit.SentTags(), (std::vector<int32_t>{152, 400}));
    const std::vector<std::string> daily = testsupport::DailyPointsSent(kit.panels.sink().sent);
    // The daily tasks are told of the two kills twice for a lost campaign battle, while the battle
    // pass holds them a single time. The two therefore need separate checks.
    EXPECT_EQ(std::count(daily.begin(), daily.end(), testsupport::DailyPoint(16, 2)), 2);
    EXPECT_EQ(EndKit::PassEntries("daily 16:"), std::vector<std::string>{"daily 16: 2"}) << "the two kills, once";
    EXPECT_EQ(std::count(daily.begin(), daily.end(), testsupport::DailyPoint(8, 1)), 1);
    EXPECT_TRUE(BattleScreenKit::OpensOf(UIPanel::BattleEnd).empty());  // the reply opens it
}

TEST(BattleEnd, DeathScenesOnlyForALossOrTheBeatenOpponentAndAPvpDrawHasNoWinner) {
    struct Case {
        const char* what;
        bool pvp;
        int32_t result;
        bool death;
        // -1 marks that the own player's id is expected; it is known only after the set-up is
        // loaded. A draw sends 0.
        int64_t winner;  // PvP only
    };
    const std::vector<Case> cases = {
        {"a won campaign battle", false, 1, false, 0},
        {"a campaign draw", false, 0, false, 0},
        {"a won PvP match", true, 1, true, -1},
        {"a PvP draw", true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new kit per case, since the end routine can run once per loaded battle here.
        EndKit kit;
        auto own = kit.Setup(c.pvp ? "pvp-robot-pair" : "campaign-1011", 0);
        auto robot = c.pvp ? kit.Setup("pvp-robot-pair", 1) : nullptr;
        ASSERT_TRUE(kit.Load(own, robot));
        // Recorded views on both heroes: only the losing one plays its death.
        std::vector<std::string> looks;
        // Both recorders write to one list under their own names, so the list also tells which
        // hero played.
        UnitViewRecorder ownView(looks, "own"), otherView(looks, "opponent");
        kit.Own().Hero->View = &ownView;
        if (c.pvp) kit.Scene().Run->Side(1).Hero->View = &otherView;
        // Items used in the match; the same 3 has to turn up in the battle pass at the end of the
        // loop.
        PropSystem::Instance->UsePropCount = 3;
        kit.RunEnd(c.result);
        EXPECT_EQ(kit.Screen().deathScene, c.death);
        // In a won PvP match the scene belongs to the opponent's hero. Without a death scene the
        // list stays empty, and the expected text is empty as well.
        EXPECT_EQ(looks.empty() ? "" : looks.back(), c.death ? "opponent play 8 1" : "");
        kit.Own().Hero->View = nullptr;
        if (c.pvp) kit.Scene().Run->Side(1).Hero->View = nullptr;
        if (!c.pvp) continue;
        auto results = kit.Sent<S::PvpBattleResult::request>();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].winner(), c.winner == -1 ? own->Playerinfo.uid : c.winner);
        EXPECT_TRUE(kit.Sent<S::StatBattleEnd::request>().empty());
        // The match's item uses go to the battle pass's challenge.
        EXPECT_EQ(EndKit::PassEntries("challenge 1:"), std::vector<std::string>{"challenge 1: 3"});
    }
}

TEST(BattleEnd, EachKindSendsItsEndRequestAndReplaysAndKindsWithoutOneOpenTheResultAtOnce) {
    struct Case {
        const char* what;
        BattleType type;
        bool replay;
        std::vector<int32_t> tags;
        bool resultScreen;
        int killsInTasks, killsInPass;  // how often the killed monsters count
    };
    // In the tags the end request comes first and the statistics, 400, second. The museum sends
    // statistics but has no end request, so it has no reply to wait for and opens the result by
    // itself. A replay sends nothing and counts no kills.
    const std::vector<Case> cases = {
        {"endless", BattleType::Endless, false, {153, 400}, false, 1, 1},
        {"ladder", BattleType::EndlessLadder, false, {153, 400}, false, 1, 1},
        {"invasion", BattleType::Invade, false, {160, 400}, false, 2, 1},
        {"daily zone", BattleType::DailyZone, false, {174, 400}, false, 1, 1},
        {"dungeon", BattleType::Dungen, false, {181, 400}, false, 1, 1},
        {"climbing", BattleType::ClimbingTower, false, {184, 400}, false, 1, 1},
        {"museum", BattleType::Museum, false, {400}, true, 1, 1},
        {"a campaign replay", BattleType::Pve, true, {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndKit kit;
        auto info = kit.Setup("campaign-1011");
        // The replay mark goes in before the load, the type after it: all cases load as the same
        // campaign battle, and the new type is first seen by the end routine.
        info->IsReplay = c.replay;
        ASSERT_TRUE(kit.Load(info));
        info->BattleType = c.type;
        // Set for all cases, though the daily zone is the kind that needs a current zone when it
        // ends.
        kit.zones->m_cur_daily_data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
        engine::GameObject* waiting = kit.panels.ui().m_obj_waiting;
        ASSERT_NE(waiting, nullptr);
        // Switched off by hand, so that an active overlay afterwards can come only from the end
        // routine.
        waiting->SetActive(false);
        kit.Own().BattleEvent->DispatchMonsterDead(nullptr);
        kit.RunEnd(1);
        EXPECT_EQ(kit.SentTags(), c.tags);
        // The overlay waits for a reply only when a request went out.
        EXPECT_EQ(waiting->activeSelf(), !c.resultScreen);
        const auto daily = testsupport::DailyPointsSent(kit.panels.sink().sent);
        EXPECT_EQ(std::count(daily.begin(), daily.end(), testsupport::DailyPoint(16, 1)), c.killsInTasks);
        EXPECT_EQ(EndKit::PassEntries("daily 16:"),
                  c.killsInPass == 0 ? std::vector<std::string>{}
                                     : std::vector<std::string>{"daily 16: " + std::to_string(c.killsInPass)});
        const auto opens = BattleScreenKit::OpensOf(UIPanel::BattleEnd);
        ASSERT_EQ(opens.size(), c.resultScreen ? 1u : 0u);
        // The kinds that wait for a reply are done here, as the result opens with that reply.
        if (!c.resultScreen) continue;
        const auto args = EndArgsOf(opens[0]);
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(args->type, c.type);
        EXPECT_EQ(args->battle, &kit.Own());
        EXPECT_TRUE(args->chests.empty() && args->items.empty() && !args->refused) << "nothing of a reply";
    }
}

TEST(BattleEnd, APvpReplayEndsOnItsOwnScreenAndATestBattleLeavesThroughTheSceneSwitch) {
    {
        EndKit kit;
        auto own = kit.Setup("pvp-robot-pair", 0);
        auto robot = kit.Setup("pvp-robot-pair", 1);
        // Both sides are marked, as both come from the same recorded match.
        own->IsReplay = robot->IsReplay = true;
        ASSERT_TRUE(kit.Load(own, robot));
        kit.RunEnd(1);
        EXPECT_TRUE(kit.SentTags().empty());
        ASSERT_EQ(BattleScreenKit::OpensOf(UIPanel::BattleEndPvPReplay).size(), 1u);
    }
    {
        EndKit kit;
        auto info = kit.Setup("campaign-1011");
        // The battle is lost, yet a test battle plays no death scene, sends no request and shows
        // no result. It goes to the scene loading panel and the battle screen closes.
        info->IsTest = true;
        ASSERT_TRUE(kit.Load(info));
        kit.RunEnd(-1);
        EXPECT_TRUE(kit.SentTags().empty());
        EXPECT_FALSE(kit.Screen().deathScene);
        ASSERT_EQ(BattleScreenKit::OpensOf(UIPanel::ScenesLoad).size(), 1u);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Battle));
    }
}

TEST(BattleEnd, ARestartSendsTheRunningKindsRestartOrAfterTheEndItsStartAndLoadsTheSameRecordAgain) {
    struct Case {
        const char* what;
        BattleType type;
        bool ended;
        int32_t tag;
    };
    const std::vector<Case> cases = {
        {"a running campaign battle", BattleType::Pve, false, 154},
        {"an ended campaign battle", BattleType::Pve, true, 150},
        {"a running climbing battle", BattleType::ClimbingTower, false, 185},
        {"an ended climbing battle", BattleType::ClimbingTower, true, 182},
        {"a running invasion", BattleType::Invade, false, 161},
        {"a running daily zone", BattleType::DailyZone, false, 176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndKit kit;
        auto info = kit.Setup("campaign-1011");
        ASSERT_TRUE(kit.Load(info));
        // Check point and zone are set for all cases alike, so a case differs by its type and by
        // whether the battle has ended.
        kit.battles->m_check_point_battle = kit.config->GetCheckPointByid(1011, nullptr);
        kit.zones->m_cur_daily_data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
        // The end runs while the record is still a campaign battle. The type is switched
        // afterwards, and the requests of this end are cleared below, so that the restart's tag
        // stands alone.
        if (c.ended) kit.RunEnd(1);
        info->BattleType = c.type;
        // 123 past the kit's start time, so a seed taken from the clock at the restart differs
        // from any taken earlier.
        GameTime::SetGameSystemTime(1'800'000'123);
        kit.panels.sink().sent.clear();
        // Holding the old scene keeps its address in use, so the later comparison cannot mistake a
        // new scene for it.
        const std::shared_ptr<BattleScene> before = BattleScene::Latest();
        kit.Screen().Restart();
        // The record is reset in place: a new seed, frame 0 and an open result. The request has to
        // carry the same seed, or the server's record would not match the battle played.
        EXPECT_EQ(info->RandomSeed, 1'800'000'123);
        EXPECT_EQ(info->LastFrameID(), 0);
        EXPECT_EQ(info->GameState, GameState::Unfinish);
        ASSERT_EQ(kit.SentTags(), std::vector<int32_t>{c.tag});
        if (c.tag == 185) {
            const auto r = kit.Sent<S::ClimbingTowerBattleRestart::request>().at(0);
            EXPECT_EQ(r.random_seed(), 1'800'000'123);
            EXPECT_EQ(r.id(), BattleFunc::GetModeArg(info->Mode));
        }
        if (c.tag == 154) {
            const auto r = kit.Sent<S::PveBattleRestart::request>().at(0);
            EXPECT_EQ(r.random_seed(), 1'800'000'123);
            EXPECT_EQ(r.pve_id(), 1011);
        }
        if (c.type != BattleType::Pve) continue;
        // The same record loads again as a new side on a new screen.
        info->BattleType = BattleType::Pve;
        // The real sleep gives work that does not run on the stepped clock time to finish. The
        // limit ends a load that hangs after 5000 rounds, at least 5 s.
        for (int i = 0; i < 5000 && !UIManager::IsOpened(UIPanel::Battle); ++i) {
            kit.panels.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::Battle));
        EXPECT_NE(BattleScene::Latest(), before);
        // The new side points to the very record of the first battle and not to a copy.
        EXPECT_EQ(kit.Own().BattleInfo, info.get());
    }
}

TEST(BattleEnd, AReplayRestartsUnchangedAndSendsNothing) {
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    info->IsReplay = true;
    // Kept for comparison: a replay repeats the recorded battle, and a new seed would make it
    // another one.
    const int32_t seed = info->RandomSeed;
    ASSERT_TRUE(kit.Load(info));
    kit.RunEnd(1);
    kit.panels.sink().sent.clear();
    // The scene is held across the restart so that its emptied fields can still be read.
    const std::shared_ptr<BattleScene> before = BattleScene::Latest();
    kit.Screen().Restart();
    EXPECT_TRUE(kit.SentTags().empty());
    EXPECT_EQ(info->RandomSeed, seed);
    EXPECT_TRUE(info->IsReplay);
    // Checked without further steps: the battle screen is gone and the loading panel is open as
    // soon as Restart returns.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Battle));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleLoad));
    EXPECT_EQ(before->RootGo, nullptr);
    EXPECT_EQ(before->Run, nullptr);  // the record is free for the new load
}

TEST(BattleEnd, ACleanedBattleIsNotCleanedTwiceAndAReplayLoadsTheMarkedRecord) {
    EndKit kit;
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    BattleController& screen = kit.Screen();
    engine::GameObject* gold = screen.TipsAddGoldPosition();
    ASSERT_NE(gold, nullptr);
    // Two tips hang below the gold position, as if they were still on the screen when the battle
    // is cleaned.
    for (int i = 0; i < 2; ++i) engine::GameObject::Create("tip")->transform()->SetParent(gold->transform(), false);
    kit.RunEnd(1);
    engine::GameObject* root = kit.Scene().RootGo;
    ASSERT_NE(root, nullptr);
    kit.panels.sink().sent.clear();
    screen.CleanBattle(true);
    EXPECT_EQ(kit.Scene().RootGo, nullptr);
    // The tips belong to the screen and not to the battle's root, so they have to be removed
    // separately.
    EXPECT_EQ(gold->transform()->childCount(), 0);
    EXPECT_EQ(engine::GameObject::Find("BattleRoot"), nullptr);
    // Once cleaned, nothing is left to clean.
    engine::GameObject::Create("tip")->transform()->SetParent(gold->transform(), false);
    // A tip was added after the first clean and is still there after this call, so the second
    // clean returns before it touches the screen.
    screen.CleanBattle(true);
    EXPECT_EQ(gold->transform()->childCount(), 1);

    // A replay of the record starts on the loading panel with the record marked.
    screen.Replay(info);
    // The mark is set on the shared record itself, so whoever else holds the record sees it as a
    // replay too.
    EXPECT_TRUE(info->IsReplay);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleLoad));
    EXPECT_TRUE(kit.SentTags().empty());
}

}  // namespace

TEST(BattleEnd, WhileThePvpGuideRunsTheMatchOpensTheResultWithTheGuidesTableAndSendsNoResult) {
    // A win, a loss and a draw: the result decides what the screen shows, not whether a request
    // goes out.
    for (const int32_t result : {1, -1, 0}) {
        SCOPED_TRACE(result);
        EndKit kit;
        // An id other than 0 is what tells the end routine that the guide's match is running.
        kit.panels.root()->AddComponent<GuideManager>()->pvp_guide_id = 5;
        auto own = kit.Setup("pvp-robot-pair", 0);
        ASSERT_TRUE(kit.Load(own, kit.Setup("pvp-robot-pair", 1)));
        kit.RunEnd(result);
        EXPECT_TRUE(kit.Sent<S::PvpBattleResult::request>().empty()) << "the tutorial's match files no result";
        const auto opens = BattleScreenKit::OpensOf(UIPanel::BattleEnd);
        ASSERT_EQ(opens.size(), 1u);
        const auto args = EndArgsOf(opens[0]);
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(args->type, BattleType::Pvp);
        // The result goes through unchanged, while experience, medals and victories are 0 and
        // there is no chest, for a win as well.
        EXPECT_EQ(args->gameState, result);
        EXPECT_EQ(args->heroExp, 0);
        EXPECT_EQ(args->heroMedal, 0);
        EXPECT_EQ(args->dailyVictoryCount, 0);
        EXPECT_FALSE(args->chest.has_value());
        EXPECT_EQ(args->battle, &kit.Own());
    }
}

TEST(BattleEnd, APvpResultCarriesTheOwnTowersTheRobotsUnderRtowersAndTheOwnWave) {
    for (const bool robot : {true, false}) {
        SCOPED_TRACE(robot ? "against a robot" : "against a player");
        EndKit kit;
        auto own = kit.Setup("pvp-robot-pair", 0);
        auto other = kit.Setup("pvp-robot-pair", 1);
        // The marks go into the records before the load, so the end routine finds them on the
        // loaded sides.
        other->IsRobot = robot;
        own->IsRobot = false;
        ASSERT_TRUE(kit.Load(own, other));
        Battle& opponent = kit.Scene().Run->Side(1);
        ASSERT_TRUE(kit.Own().StatBattleEnd && opponent.StatBattleEnd);
        // Whatever the load has entered is cleared, so each side has exactly one known tower.
        kit.Own().StatBattleEnd->towers.clear();
        opponent.StatBattleEnd->towers.clear();
        // The fields are id, count, tech level, weapon level and weapon extra percentage. The two
        // towers differ in id and count, so mixed-up sides would show.
        kit.Own().StatBattleEnd->towers[101] = {101, 2, 1, 0, 0};
        opponent.StatBattleEnd->towers[301] = {301, 3, 2, 1, 5};
        kit.RunEnd(1);
        auto results = kit.Sent<S::PvpBattleResult::request>();
        ASSERT_EQ(results.size(), 1u);
        const auto& sent = results[0];
        ASSERT_EQ(sent.towers().size(), 1u);
        EXPECT_EQ(std::tuple(sent.towers()[0]->id(), sent.towers()[0]->count()), std::tuple(101, 2));
        // The wave goes out as CurWave itself, without the 1 that the campaign's end request adds.
        EXPECT_EQ(sent.wave(), kit.Own().SpawnManager ? kit.Own().SpawnManager->CurWave() : 0);
        if (!robot) {
            EXPECT_TRUE(sent.rtowers().empty()) << "a player's towers are its own to report";
            continue;
        }
        ASSERT_EQ(sent.rtowers().size(), 1u);
        const auto& r = *sent.rtowers()[0];
        // All five fields are compared, so a robot's tower has to arrive complete and in the right
        // fields.
        EXPECT_EQ(std::tuple(r.id(), r.count(), r.tech_level(), r.weapon_level(), r.weapon_extra_pct()),
                  std::tuple(301, 3, 2, 1, 5));
    }
}
