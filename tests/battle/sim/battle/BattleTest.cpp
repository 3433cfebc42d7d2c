// The battle side: build and initialisation order, the logic frame's order, gold and key frames,
// tower replacement, and the end of a battle (PvE and the PvP result cases).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <tuple>

#include "base/Log.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "tests/battle/sim/battle/BattleFixture.h"

using battletest::EmptyConfig;
using battletest::Side;
using battletest::Trace;
using Lines = std::vector<std::string>;

// The battle type changes only the middle of the sequence: its own parts come after
// QuadTreeManager and before StatBattleEnd.
TEST(BattleBuild, ManagersAreMadeInTheirFixedOrderPerBattleType) {
    struct Case {
        table::BattleType type;
        Lines modeParts;
    };
    const Case cases[] = {
        {table::BattleType::Pve, {"make DefenseAI"}},
        {table::BattleType::Pvp, {"make PropController", "make DefenseAI"}},
        {table::BattleType::Dungen, {"make DungenCard"}},
    };
    for (const Case& c : cases) {
        Side side(EmptyConfig(), c.type);
        side.Build();
        Lines expected = {"make Inputs",          "make Map",           "make BuildManager",
                          "make SpawnManager",    "make BulletManager", "make Actions",
                          "make MapEventManager", "make MapLimit",      "make HeroFeature",
                          "make QuadTreeManager"};
        expected.insert(expected.end(), c.modeParts.begin(), c.modeParts.end());
        expected.insert(expected.end(), {"make StatBattleEnd", "make BattleResult", "make BattleGuide"});
        // Comparing the whole trace also proves that construction stops at making: a manager's
        // Init running this early would add a line and fail the test.
        EXPECT_EQ(side.trace.lines, expected) << static_cast<int>(c.type);
        EXPECT_EQ(side.info.battle, side.battle.get());
        EXPECT_EQ(side->Frame(), 0);
        // A manager that the battle type does not use stays null, even though its maker was
        // supplied.
        EXPECT_EQ(side->PropController != nullptr, c.type == table::BattleType::Pvp);
        EXPECT_EQ(side->DefenseAI != nullptr, c.type != table::BattleType::Dungen);
    }
}

TEST(BattleBuild, ARuleSlotLeftEmptyIsRefusedByNameBeforeAnythingChanges) {
    Trace t;
    battletest::Knobs k;
    struct Case {
        table::BattleType type;
        // Clears one slot in a fresh set of systems, so each refusal has exactly one cause.
        std::function<void(BattleRules&)> empty;
        std::string slot;
    };
    const Case cases[] = {
        {table::BattleType::Pve, [](BattleRules& r) { r.SpawnManager = nullptr; }, "SpawnManager"},
        {table::BattleType::Pve, [](BattleRules& r) { r.States = nullptr; }, "States"},
        {table::BattleType::Pve, [](BattleRules& r) { r.Skills = nullptr; }, "Skills"},
        {table::BattleType::Pvp, [](BattleRules& r) { r.PropController = nullptr; }, "PropController"},
        {table::BattleType::Dungen, [](BattleRules& r) { r.DungenCard = nullptr; }, "DungenCard"},
        {table::BattleType::Pve, [](BattleRules& r) { r.DefenseAI = nullptr; }, "DefenseAI"},
    };
    for (const Case& c : cases) {
        BattleInfo info;
        info.BattleType = c.type;
        BattleSystems systems = battletest::RecordingSystems(t, k);
        c.empty(systems.Rules);
        try {
            Battle battle(info, EmptyConfig(), systems);
            // Reached only if the constructor did not throw, which is itself the failure.
            ADD_FAILURE() << "made without " << c.slot;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "the battle's rule slot " + c.slot + " is empty");
        }
        // The refusal must come before the record is bound, or it would point at a battle that was
        // never finished.
        EXPECT_EQ(info.battle, nullptr) << c.slot;
    }
    // Slots a battle type does not ask for may stay empty; view slots may always stay empty.
    BattleInfo info;
    BattleSystems systems = battletest::RecordingSystems(t, k);
    systems.Rules.DungenCard = nullptr;
    systems.Rules.PropController = nullptr;
    // Takes away the makers of the view parts and Fx as well, so the ten updates below run with no
    // view at all.
    systems.Views = {};
    Battle battle(info, EmptyConfig(), systems);
    battle.Init();
    for (int i = 0; i < 10; ++i) battle.Update();
    EXPECT_EQ(battle.Frame(), 10);
}

TEST(BattleBuild, AMakerThatMakesNothingLeavesTheRecordUnbound) {
    Trace t;
    battletest::Knobs k;
    BattleInfo info;
    BattleSystems systems = battletest::RecordingSystems(t, k);
    // The slot is filled, so the check for empty slots passes and the failure comes midway:
    // MapLimit is the eighth maker, with seven managers already made. The exception must still
    // leave both pointers in the record null.
    systems.Rules.MapLimit = [](Battle&) { return std::unique_ptr<IMapLimit>(); };
    EXPECT_THROW(Battle(info, EmptyConfig(), systems), std::invalid_argument);
    EXPECT_EQ(info.battle, nullptr);
    EXPECT_EQ(info.CurrentFrame, nullptr);
}

TEST(BattleInit, RunsInItsFixedOrder) {
    Side side(EmptyConfig(), table::BattleType::Pvp);
    side.info.IsRobot = true;
    side.Build();
    // Set between Build and Init, because Init works out the starting gold: 100 from the map plus
    // this 20 gives 120.
    side.battle->BattleProperty->InitGold = 20;
    side.trace.lines.clear();
    Lines gold;
    // The handlers write to the same trace as the fakes, which places the events among the manager
    // calls.
    side->BattleEvent->GoldChanged.Add(
        [&](Fix64 g) { side.trace.Add(base::Format("GoldChanged {0}", static_cast<int32_t>(g))); });
    side->BattleEvent->BattleInited.Add([&] { side.trace.Add("BattleInited"); });
    side->Init();
    // GoldChanged comes before Map.Init, so a map must be able to answer InitGold before it is
    // initialised. The hero is spawned before the automatic player starts, and BattleInited comes
    // last, when everything else is in place.
    const Lines expected = {"MapLimit.Init",        "PropController.Init",    "MapEventManager.Init 0",
                            "HeroFeature.Init",     "GoldChanged 120",        "Map.Init",
                            "QuadTreeManager.Init", "SpawnManager.Init",      "SpawnHero 1001 (3,4)",
                            "DefenseAI.Init",       "DefenseAI.StartAI True", "BattleResult.GetGold += 120",
                            "BattleInited"};
    EXPECT_EQ(side.trace.lines, expected);
    EXPECT_TRUE(side->Inited);
    EXPECT_EQ(side->Gold(), Fix64(120));
}

TEST(BattleInit, FirstCheckPointHidesTheHero) {
    // The second mode is the counterexample: with 100002 the hero must stay visible, so the test
    // fails if hiding ever becomes unconditional.
    for (int32_t mode : {100001, 100002}) {
        Side side(EmptyConfig(), table::BattleType::Pve);
        side.info.Mode = mode;
        side.Build();
        side->Init();
        EXPECT_EQ(side.trace.Only("HideHeroView").size(), mode == 100001 ? 1u : 0u) << mode;
    }
}

TEST(BattleFrame, RunsItsStepsInTheirFixedOrder) {
    Side side(EmptyConfig(), table::BattleType::Pvp);
    side.Build();
    side->Init();
    // Added after Init, so it falls due in the first frame and marks where in the frame
    // BattleTimer is stepped.
    side->BattleTimer->NextFrame([&] { side.trace.Add("BattleTimer node"); });
    side.trace.lines.clear();
    side->InnerUpdate();
    // Bullets record their last positions before the input check, so that step runs even in a
    // frame that is then refused. Timers follow the inputs, and the spawner runs after the
    // bullets.
    const Lines expected = {"BulletManager.RecordLastPos", "CheckInput 1",         "BattleTimer node",
                            "QuadTreeManager.Update",      "BulletManager.Update", "SpawnManager.Update",
                            "PropController.Update"};
    EXPECT_EQ(side.trace.lines, expected);
    EXPECT_EQ(side->Frame(), 1);
}

TEST(BattleFrame, MissingInputsLeaveTheFrameUnchangedAndRunNothingElse) {
    Side side(EmptyConfig(), table::BattleType::Pvp);
    side.Build();
    side->Init();
    for (int i = 0; i < 2; ++i) side->InnerUpdate();
    side.knobs.inputsArrived = false;
    // Waits on the wheel through both refused frames. It must run once, when frame 3 finally goes
    // through, which shows that a refused frame does not step the timers.
    side->BattleTimer->NextFrame([&] { side.trace.Add("BattleTimer node"); });
    side.trace.lines.clear();
    side->InnerUpdate();
    side->InnerUpdate();
    EXPECT_EQ(side.trace.lines,
              (Lines{"BulletManager.RecordLastPos", "CheckInput 3", "BulletManager.RecordLastPos", "CheckInput 3"}));
    // CheckInput saw frame 3, yet the count is back at 2, so the next attempt is frame 3 again and
    // no number is skipped.
    EXPECT_EQ(side->Frame(), 2);
    side.knobs.inputsArrived = true;
    side->InnerUpdate();
    EXPECT_EQ(side->Frame(), 3);
    EXPECT_EQ(side.trace.Only("BattleTimer node").size(), 1u);
}

TEST(BattleFrame, TimersOfInitFallOnTheirFrames) {
    Side side(EmptyConfig(), table::BattleType::Pvp);
    side.knobs.pvpSpawnTime = Fix64(5);
    side.Build();
    side->Init();
    // One frame past 60, so the call at 60 is included and the one due at 75 is not yet.
    for (int i = 0; i < 61; ++i) side->InnerUpdate();
    // The automatic player thinks from 2 s on, every second (15 frames); waves start at 5 s.
    EXPECT_EQ(side.trace.Only("DefenseAI.Update"),
              (Lines{"DefenseAI.Update @30", "DefenseAI.Update @45", "DefenseAI.Update @60"}));
    EXPECT_TRUE(side.trace.Only("SpawnWave").empty());
    // Ends at frame 81, past the wave's start at 5 x 15 = 75. The wave must appear once and at
    // that frame.
    for (int i = 0; i < 20; ++i) side->InnerUpdate();
    EXPECT_EQ(side.trace.Only("SpawnWave"), (Lines{"SpawnWave 0 @75"}));
}

// The two ways of stepping are opposites: Update works only while the battle runs, ForceUpdate
// only while it is paused.
TEST(BattleFrame, UpdateSkipsWhilePausedAndForceUpdateRunsTwoFrames) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    side->ForceUpdate();
    EXPECT_EQ(side->Frame(), 0);  // running: nothing
    side->Pause(true);
    side->Update();
    EXPECT_EQ(side->Frame(), 0);
    side->ForceUpdate();
    EXPECT_EQ(side->Frame(), 2);
    side->Pause(false);
    side->Update();
    EXPECT_EQ(side->Frame(), 3);
}

TEST(BattleFrame, KeyFramesAreMultiplesOfThree) {
    EXPECT_EQ(BattleDefine::NetFrame(), 3);
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    std::vector<bool> key;
    // Frame 0 is taken before any step. It is divisible by three but still not a key frame, hence
    // the leading false.
    key.push_back(side->IsKeyFrame());
    for (int i = 0; i < 6; ++i) {
        side->InnerUpdate();
        key.push_back(side->IsKeyFrame());
    }
    // Entries stand for frames 0 to 6, so the two true values are frames 3 and 6.
    EXPECT_EQ(key, (std::vector<bool>{false, false, false, true, false, false, true}));
}

TEST(BattleGold, NegativeGoldIsStoredAsZero) {
    Side side(EmptyConfig());
    side.Build();
    std::vector<int64_t> raised;
    side->BattleEvent->GoldChanged.Add([&](Fix64 g) { raised.push_back(g.RawValue()); });
    side->Gold(Fix64(-5));
    // A Fix64 holds 4096 raw steps to the unit, so 6145 is one and a half plus the smallest step.
    // It shows that storing does not round.
    side->Gold(Fix64::FromRaw(6145));
    // The event carries the value as stored: setting -5 raises 0, not -5.
    EXPECT_EQ(raised, (std::vector<int64_t>{0, 6145}));
    EXPECT_EQ(side->Gold().RawValue(), 6145);
}

// ---- tower replacement ----------------------------------------------------------------------

namespace {

// Talent 50 has two actions, and only the second replaces a tower: 101 becomes 201.
struct ReplaceConfig {
    table::Config config;
    ReplaceConfig() {
        table::HeroFeatureDefine talent;
        talent.id = 50;
        talent.ActionList = {500, 501};
        config.HeroFeature.push_back(talent);
        table::HeroFeatureActionDefine other;
        other.id = 500;
        // A decoy: its arguments would read as "replace 101 by 109" if the action type were not
        // checked, and 109 has no tower row.
        other.HeroFeatureType = table::HeroFeatureType::AddGold;
        other.ActionArgs1 = {Fix64(101)};
        other.ActionArgs2 = {Fix64(109)};
        config.HeroFeatureAction.push_back(other);
        table::HeroFeatureActionDefine replace;
        replace.id = 501;
        replace.HeroFeatureType = table::HeroFeatureType::ReplaceUnit;
        replace.ActionArgs1 = {Fix64(101)};
        replace.ActionArgs2 = {Fix64(201)};
        config.HeroFeatureAction.push_back(replace);
        // Tower 201 has type 7, which does not follow from its id, so a type that was guessed
        // rather than looked up would show.
        for (auto [id, type] : {std::pair{101, 1}, std::pair{102, 2}, std::pair{201, 7}}) {
            table::TowerDefine tower;
            tower.id = id;
            tower.TowerType = type;
            config.Tower.push_back(tower);
        }
        // Comes after the last row is added, so the indexes cover all of them.
        config.BuildIndexes();
    }
};

// Keeps the list's order, because the tests also check where a replacement is put.
std::vector<int32_t> TowerIDs(const BattleInfo& info) {
    std::vector<int32_t> ids;
    for (const auto& t : info.towerList) ids.push_back(t.ID);
    return ids;
}

}  // namespace

TEST(BattleReplaceTower, TalentsReplaceTowersBeforeTheBattleIsBuilt) {
    struct Case {
        table::BattleType type;
        std::vector<int32_t> towers;
        int32_t talentValue;
        std::vector<int32_t> expected;
        bool replaced;
    };
    // In PvE the new tower takes the old one's place in the list. In a card dungeon it is put in
    // front of the old one, which stays: {102, 101} becomes {102, 201, 101}.
    const Case cases[] = {
        {table::BattleType::Pve, {102, 101}, 1, {102, 201}, true},
        {table::BattleType::Dungen, {102, 101}, 1, {102, 201, 101}, true},  // both stay
        {table::BattleType::Pve, {101, 201}, 1, {101, 201}, false},         // the new one is there
        {table::BattleType::Pve, {102}, 1, {102}, false},                   // no old one
        {table::BattleType::Pve, {101}, 0, {101}, false},                   // talent not unlocked
    };
    ReplaceConfig rc;
    for (const Case& c : cases) {
        BattleInfo info;
        info.BattleType = c.type;
        // The talent is listed even when the value is 0, so that case checks the value and not
        // merely the presence of an entry.
        info.hero.heroFeatures[50] = c.talentValue;
        for (int32_t id : c.towers) {
            BattleInfo::Tower t;
            t.ID = id;
            t.Level = 3;
            // Matches the types in ReplaceConfig: 101 gives 1, 102 gives 2, and 201 is the
            // exception with 7.
            t.Type = id == 201 ? 7 : id - 100;
            info.towerList.push_back(t);
        }
        Trace t;
        battletest::Knobs k;
        // Construction alone does the replacing; Init is not called here.
        Battle battle(info, rc.config, battletest::RecordingSystems(t, k));
        EXPECT_EQ(TowerIDs(info), c.expected);
        EXPECT_EQ(info.ReplaceTowerDict.size(), c.replaced ? 1u : 0u);
        if (c.replaced) {
            // The dictionaries lead from old to new, 101 to 201 and type 1 to type 7, while
            // ReplacedTowerType goes back from 7 to 1. The new tower keeps the old one's level 3
            // but takes its own type.
            EXPECT_EQ(info.ReplaceTowerDict.at(101), 201);
            EXPECT_EQ(info.ReplaceTowerTypeDict.at(1), 7);
            EXPECT_EQ(info.GetTower(201)->Level, 3);
            EXPECT_EQ(info.GetTower(201)->Type, 7);
            EXPECT_EQ(info.ReplacedTowerType(7), 1);
        }
    }
}

// The talent is unlocked and the tower is in the list, but the configuration has no row for
// either. Construction must go through and leave the list alone.
TEST(BattleReplaceTower, MissingRowsAreSkipped) {
    table::Config config;  // no talent, action or tower rows
    BattleInfo info;
    info.hero.heroFeatures[50] = 1;
    info.towerList.push_back(BattleInfo::Tower{});
    info.towerList.back().ID = 101;
    Trace t;
    battletest::Knobs k;
    Battle battle(info, config, battletest::RecordingSystems(t, k));
    EXPECT_EQ(TowerIDs(info), (std::vector<int32_t>{101}));
}

TEST(BattleReplaceTower, TwoReplacingTalentsApplyInStageOrder) {
    // Stage 1 is talent 60 (tower 101 -> 201), stage 2 talent 50 (tower 101 -> 301): the first
    // stage replaces the tower, the second finds no tower 101 left. Walking the talents by id
    // would replace it with 301 instead.
    table::Config config;
    for (auto [talentID, stage, actionID, newTower] : {std::tuple{60, 1, 600, 201}, std::tuple{50, 2, 500, 301}}) {
        table::HeroFeatureDefine talent;
        talent.id = talentID;
        talent.HeroId = 1001;
        talent.Stage = stage;
        talent.TriggerLevel = 1;
        talent.ActionList = {actionID};
        config.HeroFeature.push_back(talent);
        table::HeroFeatureActionDefine action;
        action.id = actionID;
        action.HeroFeatureType = table::HeroFeatureType::ReplaceUnit;
        action.ActionArgs1 = {Fix64(101)};
        action.ActionArgs2 = {Fix64(newTower)};
        config.HeroFeatureAction.push_back(action);
    }
    for (auto [id, type] : {std::pair{101, 1}, std::pair{201, 2}, std::pair{301, 3}}) {
        table::TowerDefine tower;
        tower.id = id;
        tower.TowerType = type;
        tower.Level = 1;
        config.Tower.push_back(tower);
    }
    config.BuildIndexes();
    // Runs before the Hero below is made, since that constructor takes its talents from this
    // configuration.
    config.LoadFeatureHeroStage();
    BattleInfo info;
    info.hero = BattleInfo::Hero(1001, 5, 0, 0, true, &config);
    ASSERT_EQ(info.hero.heroFeatures.size(), 2u);
    // Guards the premise of the test: the talents are kept in stage order, so 60 comes before 50.
    // With a container sorted by id the final check would mean nothing.
    EXPECT_EQ(info.hero.heroFeatures.begin()->first, 60);
    info.towerList.push_back(BattleInfo::Tower{101, 1, 1});
    Trace t;
    battletest::Knobs k;
    Battle battle(info, config, battletest::RecordingSystems(t, k));
    EXPECT_EQ(TowerIDs(info), (std::vector<int32_t>{201}));
    EXPECT_EQ(info.ReplaceTowerDict.at(101), 201);
}

// ---- the end of a battle --------------------------------------------------------------------

TEST(BattleEnd, PveWinAndLoss) {
    for (bool win : {true, false}) {
        Side side(EmptyConfig());
        side.info.Playerinfo.uid = 77;
        side.Build();
        side->Init();
        BattleUpdate stepper;
        stepper.Init(side.battle.get());
        for (int i = 0; i < 4; ++i) side->InnerUpdate();
        // Nine whole units plus a fraction of 100 raw steps; the result line must drop the
        // fraction and say gold:9.
        side->Gold(Fix64::FromRaw(4096 * 9 + 100));
        std::vector<int32_t> results;
        side->BattleEvent->GameResult.Add([&](int32_t r) { results.push_back(r); });
        side.trace.lines.clear();
        side->BattleEvent->DispatchGameOver(win);
        EXPECT_EQ(side.info.GameState, win ? GameState::Win : GameState::Lose);
        EXPECT_TRUE(side->IsOver);
        EXPECT_TRUE(side->Pause());
        // The fake view only logs DisableStepper, so that call is not what clears this flag.
        EXPECT_FALSE(stepper.enabled);
        EXPECT_EQ(side.info.LastFrameID(), 4);
        EXPECT_EQ(side.info.Result, "uid:77,path:7,gold:9,life:0,frame4");
        // Listeners get 1 for a win and -1 for a loss; 0 is the draw tried further down.
        EXPECT_EQ(results, (std::vector<int32_t>{win ? 1 : -1}));
        EXPECT_EQ(side.trace.lines, (Lines{"TimeScale 1", win ? "Sound winner" : "Sound lost", "DisableStepper"}));
        // Only the first end counts.
        side->GameResult(0);
        // The late draw neither changes the state nor raises the event a second time.
        EXPECT_EQ(side.info.GameState, win ? GameState::Win : GameState::Lose);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST(BattleEnd, ReplayComparesItsStatusLine) {
    struct Case {
        std::string expected;
        int32_t ret;
        ReplayCheck check;
    };
    // The side really ends with frame2, so the first line matches and the others differ by one
    // frame. On a mismatch the result decides: a win gives UnPassWin, a draw or a loss UnPass.
    const Case cases[] = {
        {"uid:5,path:7,gold:100,life:0,frame2", 1, ReplayCheck::Pass},
        {"uid:5,path:7,gold:100,life:0,frame3", 1, ReplayCheck::UnPassWin},
        {"uid:5,path:7,gold:100,life:0,frame3", 0, ReplayCheck::UnPass},
        {"uid:5,path:7,gold:100,life:0,frame3", -1, ReplayCheck::UnPass},
    };
    for (const Case& c : cases) {
        Side side(EmptyConfig());
        side.info.Playerinfo.uid = 5;
        side.info.IsReplay = true;
        side.info.Result = c.expected;
        side.Build();
        side->Init();
        side->InnerUpdate();
        side->InnerUpdate();
        side->GameResult(c.ret);
        EXPECT_EQ(side.info.ReplayCheck, c.check) << c.expected << " " << c.ret;
        // In a replay the stored line is the reference and must not be overwritten by the new one.
        EXPECT_EQ(side.info.Result, c.expected);
    }
}

namespace {

// A live player-versus-player match: both sides built, then initialised own side first.
struct Match {
    // Declared before shared and so constructed first. That works only because RecFx does no more
    // than store the reference in its constructor.
    std::shared_ptr<battletest::RecFx> presentation;
    // Receives the view calls of both sides; the rule fakes still write to own.trace and
    // opp.trace.
    Trace shared;
    Side own;
    Side opp;
    BattleUpdate stepper;
    Match(int64_t ownUid, int64_t oppUid)
        : presentation(std::make_shared<battletest::RecFx>(shared)),
          own(EmptyConfig(), table::BattleType::Pvp, ownUid, presentation),
          opp(EmptyConfig(), table::BattleType::Pvp, oppUid, presentation) {
        opp.info.Side = 1;
        own.Build();
        opp.Build();
        // Each record needs the other battle's address, so both sides must be built before the
        // links are set, and the links are set before either Init runs.
        own.info.OpponentBattle = opp.battle.get();
        opp.info.OpponentBattle = own.battle.get();
        own->Init();
        opp->Init();
        stepper.Init(own.battle.get(), opp.battle.get());
        // Three steps of both sides, which is why the expected result lines end in frame3.
        for (int i = 0; i < 3; ++i) stepper.UpdateBattle();
    }
};

}  // namespace

TEST(BattleEndPvp, OwnWinsFirstThenOpponentLoses) {
    Match m(10, 20);
    // A win alone does not end a match: the state is set, but both sides go on until the
    // opponent's outcome is known.
    m.own->BattleEvent->DispatchGameOver(true);
    EXPECT_EQ(m.own.info.GameState, GameState::Win);
    EXPECT_FALSE(m.own->IsOver);
    EXPECT_FALSE(m.opp->IsOver);
    EXPECT_TRUE(m.stepper.enabled);

    m.opp->BattleEvent->DispatchGameOver(false);
    EXPECT_TRUE(m.own->IsOver);
    EXPECT_TRUE(m.opp->IsOver);
    EXPECT_EQ(m.own.info.GameState, GameState::Win);
    EXPECT_EQ(m.opp.info.GameState, GameState::Lose);
    // One line for the whole match: both sides' parts joined by an underscore, the lower uid
    // first. Both records hold the same text.
    const std::string line = "uid:10,path:7,gold:100,life:0,frame3_uid:20,path:7,gold:100,life:0,frame3";
    EXPECT_EQ(m.own.info.Result, line);
    EXPECT_EQ(m.opp.info.Result, line);
    EXPECT_EQ(m.own.info.ReplayCheck, ReplayCheck::None);
    // The opponent's own handler ended it with a fresh line equal to the stored one.
    EXPECT_EQ(m.opp.info.ReplayCheck, ReplayCheck::Pass);
    EXPECT_FALSE(m.stepper.enabled);
}

TEST(BattleEndPvp, OwnWinsFirstThenOpponentWinsToo) {
    Match m(10, 20);
    m.own->BattleEvent->DispatchGameOver(true);
    // The second win turns the match into a draw, recorded on the own side, which is also the one
    // that ends.
    m.opp->BattleEvent->DispatchGameOver(true);
    EXPECT_TRUE(m.own->IsOver);
    EXPECT_FALSE(m.opp->IsOver);
    EXPECT_EQ(m.own.info.GameState, GameState::Draw);
    // The opponent's own handler set its state back to Win without ending it (deliberately kept).
    EXPECT_EQ(m.opp.info.GameState, GameState::Win);
    EXPECT_FALSE(m.own.info.Result.empty());
    EXPECT_EQ(m.own.info.Result, m.opp.info.Result);
}

TEST(BattleEndPvp, OpponentWinsFirstThenOwnWins) {
    Match m(10, 20);
    // The same two wins in the other order. Here the own side's win comes last and leaves both
    // states at Draw, unlike in the test above.
    m.opp->BattleEvent->DispatchGameOver(true);
    EXPECT_FALSE(m.own->IsOver);
    EXPECT_FALSE(m.opp->IsOver);
    m.own->BattleEvent->DispatchGameOver(true);
    EXPECT_EQ(m.own.info.GameState, GameState::Draw);
    EXPECT_EQ(m.opp.info.GameState, GameState::Draw);
    EXPECT_TRUE(m.own->IsOver);
}

TEST(BattleEndPvp, OwnLossEndsBothAndTheLineIsInUidOrder) {
    // The own side has the higher uid on purpose: its part must come second in the line, so both
    // players' devices would write the same text.
    Match m(30, 20);
    // Unlike a win, a loss settles the match at once, without waiting for the opponent's own
    // result.
    m.own->BattleEvent->DispatchGameOver(false);
    EXPECT_EQ(m.own.info.GameState, GameState::Lose);
    EXPECT_EQ(m.opp.info.GameState, GameState::Win);
    EXPECT_EQ(m.own.info.Result, "uid:20,path:7,gold:100,life:0,frame3_uid:30,path:7,gold:100,life:0,frame3");
    // The opponent's handler on the own game over then ends the opponent with a win, whose line
    // equals the stored one.
    EXPECT_TRUE(m.opp->IsOver);
    EXPECT_EQ(m.opp.info.ReplayCheck, ReplayCheck::Pass);
    // Both sides share one view, so the trace shows the order of the endings: the own loss, then
    // the opponent's win.
    EXPECT_EQ(m.shared.Only("Sound"), (Lines{"Sound lost", "Sound winner"}));
}

// ---- win check ------------------------------------------------------------------------------

TEST(BattleWin, NoMonstersLeftWinsAfterTheConfirmation) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    // Puts the check on frame 1, the 1 in the expected sum 1 + 45.
    side->InnerUpdate();
    side->CheckGameWin();  // as the spawner does once the last wave has spawned
    int32_t wonAt = -1;
    side->BattleEvent->GameResult.Add([&](int32_t r) {
        if (r == 1) wonAt = side->Frame();
    });
    // The limit of 60 lies above the expected 46, so a win that never comes fails the test instead
    // of looping for ever.
    for (int i = 0; i < 60 && !side->IsOver; ++i) side->Update();
    // 3 s on the spawner's wheel: 45 frames after the check.
    EXPECT_EQ(wonAt, 1 + 45);
    EXPECT_EQ(side.info.GameState, GameState::Win);
}

TEST(BattleEndPvp, ASideDestroyedFirstLeavesNoHandlerBehind) {
    for (bool ownFirst : {true, false}) {
        Trace shared;
        auto presentation = std::make_shared<battletest::RecFx>(shared);
        Side own(EmptyConfig(), table::BattleType::Pvp, 1, presentation);
        Side opp(EmptyConfig(), table::BattleType::Pvp, 2, presentation);
        own.Build();
        opp.Build();
        own.info.OpponentBattle = opp.battle.get();
        opp.info.OpponentBattle = own.battle.get();
        own->Init();
        // Destroying the own side first: both started. Destroying the opponent first: a match whose
        // second side never started, so only the own side had subscribed.
        if (ownFirst) opp->Init();
        Side& gone = ownFirst ? own : opp;
        Side& left = ownFirst ? opp : own;
        // Destroys only the battle; its Side and record live on. A subscription left behind in the
        // other battle would now refer to a destroyed object.
        gone.battle.reset();
        // The record holds a plain pointer, which the test clears itself because the battle it led
        // to is gone.
        left.info.OpponentBattle = nullptr;
        // A loss is used because it ends the side at once, with no opponent left to wait for.
        left->BattleEvent->DispatchGameOver(false);  // no handler of the destroyed side runs
        EXPECT_TRUE(left->IsOver) << ownFirst;
    }
}

// ---- errors inside a logic frame -------------------------------------------------------------

TEST(BattleFrame, AnErrorInsideAFrameEndsThatFrameOnlyAndIsLogged) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    // The error is thrown from a timer node, in the middle of the frame, so there are steps before
    // it that count and steps after it that must not run.
    side->BattleTimer->NextFrame([&] {
        side.trace.Add("BattleTimer node");
        side->Gold(Fix64(42));  // what ran of the frame stays
        throw std::runtime_error("sqrt error");
    });
    side.trace.lines.clear();
    base::LogCapture log;
    // The exception must not reach the caller: Update catches it, logs it and counts it.
    EXPECT_NO_THROW(side->Update());
    // The timer ran and failed: the unit step, removal, bullets and spawner of that frame did not.
    EXPECT_EQ(side.trace.lines, (Lines{"BulletManager.RecordLastPos", "CheckInput 1", "BattleTimer node"}));
    EXPECT_EQ(side->Gold(), Fix64(42));
    EXPECT_EQ(side->Frame(), 1);  // the frame counts as done
    EXPECT_EQ(side->FrameErrors(), 1);
    EXPECT_TRUE(log.Contains("logic frame 1 ended by an error: sqrt error"));
    side->Update();
    EXPECT_EQ(side->Frame(), 2);
    // The trace was last cleared before the failed frame, so this single line belongs to the
    // second frame and shows that the battle went on normally.
    EXPECT_EQ(side.trace.Only("SpawnManager.Update").size(), 1u);
    EXPECT_EQ(side->FrameErrors(), 1);
}

TEST(BattleFrame, AnErrorBeforeTheFrameCountMovedStillCountsTheFrame) {
    // Throws from the input check itself, before timers, bullets or spawner have had their turn,
    // and does so in every frame.
    class Failing final : public IBattleInputs {
    public:
        bool CheckInput() override { throw std::logic_error("broken input"); }
    };
    Trace t;
    battletest::Knobs k;
    BattleInfo info;
    BattleSystems systems = battletest::RecordingSystems(t, k);
    systems.Rules.Inputs = [](Battle&) { return std::make_unique<Failing>(); };
    Battle battle(info, EmptyConfig(), systems);
    battle.Init();
    battle.InnerUpdate();
    battle.ForceUpdate();  // running: nothing
    battle.Pause(true);
    battle.ForceUpdate();  // paused: two frames, both ended by the error
    // One frame from InnerUpdate, none from the first ForceUpdate and two from the second make 3,
    // each with its error.
    EXPECT_EQ(battle.Frame(), 3);
    EXPECT_EQ(battle.FrameErrors(), 3);
}

// ---- wiring --------------------------------------------------------------------------------------

TEST(BattleBuild, TheTechsReadTheCardDungeonsLevels) {
    class Levels final : public IDungeonLevels {
    public:
        int32_t TowerLevel(table::TowerStyle) const override { return 1; }
        // Differs from the record's level of 3, so the result tells which of the two was read.
        int32_t HeroLevel() const override { return 7; }
        int32_t GodTowerLevel() const override { return 1; }
    };
    class Deck final : public IDungenCard {
    public:
        void Init() override {}
        const IDungeonLevels* Levels() const override { return &levels; }
        void UseCard(int32_t, int32_t, int32_t) override {}
        void DeleteCard(int32_t) override {}
        void ChooseTech(int32_t) override {}
        // The word class is needed because the method Levels hides the type of the same name
        // inside Deck.
        class Levels levels;
    };
    Trace t;
    battletest::Knobs k;
    BattleInfo info;
    info.BattleType = table::BattleType::Dungen;
    info.hero.Level = 3;
    BattleSystems systems = battletest::RecordingSystems(t, k);
    systems.Rules.DungenCard = [](Battle&) { return std::make_unique<Deck>(); };
    Battle battle(info, EmptyConfig(), systems);
    EXPECT_EQ(battle.BattleTech->GetHeroLevel(), 7);
    // The type is changed on the record after construction and still takes effect, so the techs
    // look at the record on each call rather than keeping the choice made at the start.
    info.BattleType = table::BattleType::Pve;  // outside card dungeons the record's level counts
    EXPECT_EQ(battle.BattleTech->GetHeroLevel(), 3);
}

TEST(BattleBuild, AHeldSubscriptionOutlivesTheObjectThatAddedIt) {
    struct Adder {
        base::Subscription Add(Battle& b, int& calls) {
            // The handler captures calls and not this, so it touches nothing of the Adder once
            // that is destroyed.
            return b.BattleEvent->WaveStart.Subscribe([&calls](int32_t) { ++calls; });
        }
    };
    int calls = 0;
    Side side(EmptyConfig());
    side.Build();
    {
        auto adder = std::make_unique<Adder>();
        // Hands the subscription to the battle, which then decides how long the handler stays
        // connected.
        side->Hold(adder->Add(*side.battle, calls));
    }  // the adder is gone; the battle holds its handler
    side->BattleEvent->DispatchWaveStart(1);
    EXPECT_EQ(calls, 1);
    // Exactly one handler: holding the subscription neither dropped it nor added it twice.
    EXPECT_EQ(side->BattleEvent->WaveStart.Count(), 1u);
}
