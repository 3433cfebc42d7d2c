// The automatic player's tower choice, upgrades and placement of towers and god towers.
#include <gtest/gtest.h>

#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/units/Tower.h"
#include "tests/battle/ai/AIFixture.h"

using aitest::AIWorld;
using flowtest::kBigTower;
using flowtest::kTower;
using flowtest::kTowerTop;
using flowtest::kWalker;

namespace {

constexpr int32_t kAttack = 5001;       // a circle attack of R1 300: range1 150
constexpr int32_t kShortAttack = 5002;  // R1 200: range1 100

struct ChoiceWorld : AIWorld {
    ChoiceWorld() {
        for (auto [id, r1] : std::vector<std::pair<int32_t, std::string>>{{kAttack, "300"}, {kShortAttack, "200"}}) {
            table::ActiveSkillDefine s;
            s.id = id;
            s.TargetArgs.RangeType = table::TargetRangeType{1};
            s.TargetArgs.R1 = r1;
            config->ActiveSkill.push_back(s);
        }
        for (auto& t : config->Tower) {
            t.NormalAttack = kAttack;
            t.TowerStyle = table::TowerStyle{1};
        }
        // Walkers are type 1, in column 1; tower type 1 scores 5 a monster, rank power 1.
        for (auto& m : config->Monster) m.TypeID = 1;
        table::AIMainDefine main;
        main.Monsterid = 1;
        main.Column = 1;
        config->AIMain.push_back(main);
        table::AITowerDefine tower;
        tower.TowerID = 1;
        tower.AttackNum = 1;
        tower.RankPower = {1};
        config->AITower.push_back(tower);
        table::AITowerAttackDefine attack;
        attack.TowerID = 1;
        attack.M1 = 5;
        config->AITowerAttack.push_back(attack);
        table::AITowerSkillDefine skill;
        skill.TowerID = 1;
        config->AITowerSkill.push_back(skill);
        for (int32_t wave = 1; wave <= 5; ++wave) {
            MapTextWriter::Wave w = Wave({kWalker}, {0}, {1}, {100});
            w.WaveId = wave;
            map.Waves.push_back(w);
        }
        info->towerList = {{kTower, 1, 1}, {kBigTower, 2, 1}};
    }
    void MakeWith(DefenseAISwitches switches) {
        config->BuildIndexes();
        config->PreSet();
        parsed = MapInfoLoad(*config).StringToData(map.ToText(), 0);
        BattleRun::SideSetup side{info, parsed, {}};
        side.AI = switches;
        auto made = BattleRun::Make(*config, std::move(side));
        if (!made) throw std::runtime_error(made.Error());
        run = std::move(*made);
        ai().StartAI = true;
    }
    std::vector<BattleRecord::Input> Of(InputType type) {
        std::vector<BattleRecord::Input> out;
        for (auto& i : TakeRecorded())
            if (i.type == type) out.push_back(i);
        return out;
    }
};

// The seeds whose first Range(0, 100) draw lies in [lo, hi].
std::vector<uint32_t> SeedsDrawing(int32_t lo, int32_t hi, size_t n) {
    std::vector<uint32_t> seeds;
    for (uint32_t s = 1; seeds.size() < n && s < 100000; ++s) {
        SRandom r(s);
        const int32_t c = r.Range(0, 100);
        if (c >= lo && c <= hi) seeds.push_back(s);
    }
    return seeds;
}

}  // namespace

TEST(DefenseAITowerChoice, TheBandsAndTheAppointedTowerInTheScoringAndStyleBandsOnly) {
    struct Band {
        int32_t lo, hi;
        bool later;    // from the first fifth of the waves on
        bool appoint;  // the appointed tower is built
        int32_t draws;
    };
    const std::vector<Band> bands = {
        {0, 84, false, false, 2},  // early: random pick
        {85, 99, false, true, 1},  // early: scoring (no proposal is needed with an appointed tower)
        {0, 29, true, false, 2},   // later: random pick
        {30, 49, true, true, 2},   // later: style band, one idle draw with no tower on the field
        {50, 99, true, true, 1},   // later: scoring
    };
    for (const Band& b : bands)
        for (uint32_t seed : SeedsDrawing(b.lo, b.hi, 3)) {
            ChoiceWorld w;
            w.MakeWith({false, kTowerTop});
            DefenseAI& ai = w.ai();
            ai.EnemypercentInfo.MonsterIdList.clear();  // nothing to score: the draws stay few
            if (b.later) w.battle().SpawnManager->SpawnWave(2);
            ai.random = SRandom(seed);
            SRandom expect(seed);
            for (int32_t i = 0; i < b.draws; ++i) expect.Next();
            const int32_t id = ai.GetSuitTowerID();
            EXPECT_EQ(id == kTowerTop, b.appoint) << b.lo << " seed " << seed;
            EXPECT_EQ(ai.random.randSeed, expect.randSeed) << b.lo << " seed " << seed;
        }
}

TEST(DefenseAITowerChoice, TheRandomSwitchDrawsOncePerChoice) {
    ChoiceWorld w;
    w.MakeWith({true, kTowerTop});
    SRandom expect = w.ai().random;
    const int32_t pick = w.ai().GetSuitTowerID();
    expect.Next();
    EXPECT_EQ(w.ai().random.randSeed, expect.randSeed);
    EXPECT_TRUE(pick == kTower || pick == kBigTower);
}

TEST(DefenseAITowerChoice, AScoredProposalIsKeptOnlyBelowFiftyFromWaveFive) {
    for (uint32_t seed : SeedsDrawing(85, 99, 12)) {
        ChoiceWorld w;
        w.MakeWith({});
        DefenseAI& ai = w.ai();
        ai.UpdateNextWaveEnemyPercent(0);
        ASSERT_EQ(ai.EnemypercentInfo.MonsterIdList, (std::vector<int32_t>{1}));
        // Before wave 5 the proposal stands: tower type 1 scores, type 2 has no AI rows (0).
        ai.random = SRandom(seed);
        ai.CurrentWaveNumber = 4;
        EXPECT_EQ(ai.GetSuitTowerID(), kTower);
        ai.random = SRandom(seed);
        ai.CurrentWaveNumber = 5;
        SRandom expect(seed);
        expect.Range(0, 100);
        const bool kept = expect.Range(0, 100) < 50;
        const int32_t id = ai.GetSuitTowerID();
        if (kept) {
            EXPECT_EQ(id, kTower);
            EXPECT_EQ(ai.random.randSeed, expect.randSeed);
        } else {
            expect.Next();  // the random pick after all
            EXPECT_EQ(ai.random.randSeed, expect.randSeed);
        }
    }
}

TEST(DefenseAIMends, ScoringWithoutATypeOrAnAIRowAndALevelOutsideTheRankList) {
    ChoiceWorld w;
    w.config->Tower[1].Level = 2;  // kTowerTop: level 2, but rank power lists one level
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    EXPECT_GT(ai.GetValueByColumn(1, 1, 1, 1.0f, kTower), 0.0f);
    EXPECT_EQ(ai.GetValueByColumn(1, 1, 1, 1.0f, kTowerTop), 0.0f);  // level outside RankPower
    EXPECT_EQ(ai.GetValueByColumn(1, 2, 1, 1.0f, kBigTower), 0.0f);  // no AI rows for type 2
    EXPECT_EQ(ai.GetValueByColumn(77, 1, 1, 1.0f, kTower), 0.0f);    // a column outside 1 to 76
    // No monster type to score against: the scoring band takes the random pick.
    ai.EnemypercentInfo.MonsterIdList.clear();
    const uint32_t seed = SeedsDrawing(85, 99, 1).front();
    ai.random = SRandom(seed);
    SRandom expect(seed);
    expect.Next();
    expect.Next();
    const int32_t id = ai.GetSuitTowerID();
    EXPECT_TRUE(id == kTower || id == kBigTower);
    EXPECT_EQ(ai.random.randSeed, expect.randSeed);
}

TEST(DefenseAIMends, ScoringAgainstATypeWithoutAnAIMainRowTakesTheRandomPick) {
    // The same seed in the early scoring band: type 1 has its AIMainDefine row and is scored
    // (one draw, the scored tower); type 7 has none, so the choice is the random pick (a second
    // draw) instead of a lookup of a missing row.
    const uint32_t seed = SeedsDrawing(85, 99, 1).front();
    for (int32_t type : {1, 7}) {
        ChoiceWorld w;
        for (auto& m : w.config->Monster) m.TypeID = type;
        w.MakeWith({});
        DefenseAI& ai = w.ai();
        ai.UpdateNextWaveEnemyPercent(0);
        ASSERT_EQ(ai.EnemypercentInfo.MonsterIdList, (std::vector<int32_t>{type}));
        ASSERT_EQ(w.config->GetAIMainByMonsterid(type) != nullptr, type == 1);
        ai.random = SRandom(seed);
        SRandom expect(seed);
        expect.Next();
        const int32_t id = ai.GetSuitTowerID();
        if (type == 1) {
            EXPECT_EQ(id, kTower);
        } else {
            expect.Next();
            EXPECT_TRUE(id == kTower || id == kBigTower);
            SRandom pick(seed);
            pick.Range(0, 100);
            EXPECT_EQ(id, w.info->towerList[static_cast<size_t>(pick.Range(0, 2))].ID);
        }
        EXPECT_EQ(ai.random.randSeed, expect.randSeed) << type;
    }
}

TEST(DefenseAITowerChoice, GoldEqualToTheCostBuildsThroughTheSavingCheck) {
    ChoiceWorld w;
    w.info->towerList = {{kTower, 1, 1}};
    w.MakeWith({true, 0});
    DefenseAI& ai = w.ai();
    const Fix64 cost = w.battle().BattleProperty->GetBuildCost(*w.config->GetTowerByid(kTower));
    w.battle().Gold(cost);
    ai.TowerAIUpdate();
    const auto built = w.Of(InputType::BuildingTower);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].args[0], kTower);
    EXPECT_EQ(ai.AINextAction, DefenseAI::NextAction::None);
    EXPECT_EQ(ai.TowerAIFrame, 1);
    EXPECT_FALSE(ai.AiStartToSaveGold);
    // Next to the walked road, never on it.
    const BattleGrid cell(built[0].args[1], built[0].args[2]);
    EXPECT_EQ(std::count(ai.AlreadyWalkedPath.begin(), ai.AlreadyWalkedPath.end(), cell), 0);
    // One gold less: it saves.
    w.battle().Gold(cost - Fix64(1));
    ai.TowerAIUpdate();
    EXPECT_TRUE(w.Of(InputType::BuildingTower).empty());
    EXPECT_TRUE(ai.AiStartToSaveGold);
    EXPECT_EQ(ai.AiSaveGoldNum, cost);
}

TEST(DefenseAIPlacement, ARangeOfAHundredOrLessFallsBackToAnUpgrade) {
    ChoiceWorld w;
    for (auto& t : w.config->Tower) t.NormalAttack = kShortAttack;
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    Tower* standing = w.run->PlaceTower(kTower, BattleGrid(3, 3));
    ASSERT_NE(standing, nullptr);
    ASSERT_TRUE(standing->IsStartWork());
    standing->Prop->CanUpgrade = true;
    w.battle().Gold(Fix64(10000));
    ai.TowerSetAI(kTower);
    const auto upgrades = w.Of(InputType::UpgradeTower);
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].args, (std::vector<int32_t>{standing->Prop->TowerID}));
    EXPECT_TRUE(ai.TowerAIFrame == 1 || ai.TowerAIFrame == 2);
    // Too little gold: it saves for the upgrade instead.
    w.battle().Gold(Fix64(0));
    ai.TowerSetAI(kTower);
    EXPECT_TRUE(ai.AiStartToSaveGold);
    EXPECT_EQ(ai.ReadyToBuildTowerID, standing->Prop->TowerID);
}

// The road-side search's form of the build check (the placed cells and the path's cells taken from
// sets made once) answers as the plain check at every cell of the map, for each footprint, on the
// road and off it, beside a standing tower.
TEST(DefenseAIPlacement, TheSearchsBuildCheckAnswersAsThePlainOneAtEveryCell) {
    ChoiceWorld w;
    w.MakeWith({});
    ASSERT_NE(w.run->PlaceTower(kTower, BattleGrid(3, 3)), nullptr);
    const BuildManager& builder = *dynamic_cast<const BuildManager*>(w.battle().BuildManager.get());
    const ::Map& map = *w.battle().Map->Logical();
    CellSet way;
    way.Assign(map.Path);
    const CellSet placed = builder.PlacedCells();
    int32_t accepted[2] = {0, 0};
    for (int32_t id : {kTower, kBigTower}) {
        const table::GridsDefine& footprint = builder.TowerFootprint(w.config->GetTowerByid(id)->GridID);
        for (const auto& cell : map.mapInfo->MapGridSelfList)
            for (bool onRoad : {false, true}) {
                const int32_t x = cell->GridPosX, y = cell->GridPosY;
                SCOPED_TRACE(std::to_string(id) + " at " + std::to_string(x) + "," + std::to_string(y) +
                             (onRoad ? " on the road" : " off it"));
                const bool plain = builder.CheckBuildPoint(footprint, x, y, onRoad);
                ASSERT_EQ(builder.CheckBuildPoint(footprint, x, y, onRoad, placed, way), plain);
                accepted[onRoad] += plain;
            }
    }
    // Some cells take the tower on the road and some off it.
    EXPECT_GT(accepted[0], 0);
    EXPECT_GT(accepted[1], 0);
}

TEST(DefenseAIPlacement, TwoBestPointsDrawAndOneDoesNot) {
    ChoiceWorld w;
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    const std::vector<BattleGrid> road = {BattleGrid(200, 200)};
    SRandom before = ai.random;
    EXPECT_EQ(ai.SelectTowerPoint({BattleGrid(100, 200), BattleGrid(900, 900)}, road, Fix64(150), Fix64(0), kTower),
              BattleGrid(100, 200));
    EXPECT_EQ(ai.random.randSeed, before.randSeed);
    EXPECT_EQ(ai.LargestNumP, (std::vector<BattleGrid>{BattleGrid(100, 200)}));
    const BattleGrid p =
        ai.SelectTowerPoint({BattleGrid(100, 200), BattleGrid(300, 200)}, road, Fix64(150), Fix64(0), kTower);
    before.Next();
    EXPECT_EQ(ai.random.randSeed, before.randSeed);
    EXPECT_TRUE(p == BattleGrid(100, 200) || p == BattleGrid(300, 200));
    EXPECT_EQ(ai.SelectTowerPoint({}, road, Fix64(150), Fix64(0), kTower), DefenseAI::NoPos);
}

// A point counts a road cell whose distance d has r2 < d <= r1, d as BattleGrid::Distance gives it:
// the edges fall on exact roots, and a squared distance that wraps negative counts as distance 0.
TEST(DefenseAIPlacement, TheRoadBandKeepsItsEdgesAtTheExactRoots) {
    ChoiceWorld w;
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    const std::vector<BattleGrid> road = {BattleGrid(0, 0)};
    const BattleGrid far(3000, 3000);  // never within r1 below: the count of the other point decides
    struct Case {
        BattleGrid point;
        int64_t r1, r2;  // raw
        bool counts;
    };
    const Case cases[] = {
        {{1, 1}, 5792, 0, true},  // Distance (0,0)-(1,1) is raw 5792
        {{1, 1}, 5791, 0, false},     {{1, 1}, 8192, 5792, false},
        {{1, 1}, 8192, 5791, true},   {{3, 4}, 20480, 20479, true},  // a whole root: 5
        {{3, 4}, 20479, 0, false},    {{0, 0}, 0, -1, true},         // the cell itself: distance 0
        {{0, 0}, 4096, 0, false},     {{50000, 0}, 0, -1, true},     // 50000² wraps negative: distance 0
        {{50000, 0}, 4096, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.ToString() + " r1 " + std::to_string(c.r1) + " r2 " + std::to_string(c.r2));
        ASSERT_EQ(BattleGrid::Distance(c.point, road[0]) <= Fix64::FromRaw(c.r1) &&
                      BattleGrid::Distance(c.point, road[0]) > Fix64::FromRaw(c.r2),
                  c.counts);
        ai.SelectHeroPoint({c.point, far}, road, Fix64::FromRaw(c.r1), Fix64::FromRaw(c.r2));
        // A point that counts is the only best one; else both count nothing and tie.
        const std::vector<BattleGrid> best =
            c.counts ? std::vector<BattleGrid>{c.point} : std::vector<BattleGrid>{c.point, far};
        EXPECT_EQ(ai.LargestNumP, best);
    }
}

// Over a road of many points (grouped by column, counted several at a time), every pair of points
// ranks as the counts of BattleGrid::Distance in the band rank them: the pair's best are the ones
// with the larger count.
TEST(DefenseAIPlacement, ALongRoadCountsEachPointAsTheDistancesDo) {
    ChoiceWorld w;
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    uint32_t state = 12345;
    const auto next = [&state](int32_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(n));
    };
    std::vector<BattleGrid> road;
    for (int i = 0; i < 203; ++i) road.emplace_back(25 * next(40) - 100, 25 * next(40) - 300);
    road.push_back(road[7]);  // a point twice counts twice
    std::vector<BattleGrid> points;
    for (int i = 0; i < 24; ++i) points.emplace_back(25 * next(44) - 150, 25 * next(44) - 350);
    points.emplace_back(16383, -16383);  // the corner of the small coordinates, far from the road
    const std::pair<int64_t, int64_t> bands[] = {{150, 0}, {300, 100}, {212, 150}, {700, 699}, {1, -1}};
    for (auto [r1, r2] : bands) {
        const Fix64 outer(static_cast<int32_t>(r1)), inner(static_cast<int32_t>(r2));
        const auto count = [&](BattleGrid p) {
            int32_t n = 0;
            for (BattleGrid q : road) n += BattleGrid::Distance(p, q) <= outer && BattleGrid::Distance(p, q) > inner;
            return n;
        };
        for (size_t a = 0; a < points.size(); ++a)
            for (size_t b = a + 1; b < points.size(); ++b) {
                SCOPED_TRACE(points[a].ToString() + " " + points[b].ToString() + " band " + std::to_string(r1));
                ai.SelectHeroPoint({points[a], points[b]}, road, outer, inner);
                const int32_t na = count(points[a]), nb = count(points[b]);
                std::vector<BattleGrid> best;
                if (na >= nb) best.push_back(points[a]);
                if (nb >= na) best.push_back(points[b]);
                ASSERT_EQ(ai.LargestNumP, best);
            }
    }
}

TEST(DefenseAIPlacement, AFullRoadMakesTheRoadTowerUpgrade) {
    ChoiceWorld w;
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    // An upgradable tower off the road, for the fallback to choose.
    Tower* standing = w.run->PlaceTower(kTower, BattleGrid(3, 3));
    ASSERT_NE(standing, nullptr);
    ASSERT_TRUE(standing->IsStartWork());
    standing->Prop->CanUpgrade = true;
    w.TakeRecorded();
    ai.AlreadyWalkedPath = {BattleGrid(0, 5), BattleGrid(1, 5)};  // no inner cell
    EXPECT_TRUE(ai.IsRoadFullTower());
    w.battle().Gold(Fix64(10000));
    ai.TowerSetAI(flowtest::kRoadTower);
    const auto recorded = w.TakeRecorded();
    EXPECT_EQ(AIWorld::CountOf(recorded, InputType::BuildingTower), 0);
    ASSERT_EQ(AIWorld::CountOf(recorded, InputType::UpgradeTower), 1);
    for (const auto& i : recorded)
        if (i.type == InputType::UpgradeTower) {
            EXPECT_EQ(i.args, (std::vector<int32_t>{standing->Prop->TowerID}));
        }
    ai.AlreadyWalkedPath = {BattleGrid(0, 5), BattleGrid(1, 5), BattleGrid(2, 5)};
    EXPECT_FALSE(ai.IsRoadFullTower());
    ai.TowerSetAI(flowtest::kRoadTower);
    const auto built = w.Of(InputType::BuildingTower);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].args, (std::vector<int32_t>{flowtest::kRoadTower, 1, 5}));
}

TEST(DefenseAIPlacement, OneGodTowerIsAnsweredEvenWhenBuilt) {
    ChoiceWorld w;
    w.info->godTowers.emplace_back();
    w.info->godTowers.back().ID = flowtest::kGodTower;
    w.MakeWith({});
    DefenseAI& ai = w.ai();
    ai.AlreadyBuildHero().push_back(flowtest::kGodTower);
    const uint64_t seed = ai.random.randSeed;
    EXPECT_EQ(ai.GetHeroId(), flowtest::kGodTower);
    EXPECT_EQ(ai.random.randSeed, seed);
    // Saving for it while it counts as built: without the points the saving goes on; with them
    // it ends without a build.
    ai.AiStartToSaveMP = true;
    w.hero().Prop->movePoint = 29;
    ai.CheckHeroMP();
    EXPECT_TRUE(ai.AiStartToSaveMP);
    w.hero().Prop->movePoint = 30;
    ai.CheckHeroMP();
    EXPECT_FALSE(ai.AiStartToSaveMP);
    EXPECT_EQ(ai.ReadyToBuildHeroID, 0);
    EXPECT_TRUE(w.Of(InputType::BuildingGodTower).empty());
}
