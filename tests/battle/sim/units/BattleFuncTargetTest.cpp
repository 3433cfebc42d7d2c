#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using table::TargetRangeType;
using table::TargetRule;
using table::TargetType;
using unittest::kHeroTeam;
using unittest::kMonsterTeam;
using unittest::kTowerTeam;
using unittest::TestBattle;

[[maybe_unused]] constexpr int32_t kRobberTeam = 36, kGodTeam = 50;

// A straight road along y = 0: the path index of a position is its cell's x (0 .. 19).
class RoadMap : public unittest::NoMap {
public:
    int32_t InPathIndex(FixVector2 pos) const override {
        const int32_t x = BattleFunc::GetGridPos(pos).x;
        return x < 0 ? 0 : (x > 19 ? 19 : x);
    }
    const std::vector<BattleGrid>& GetFunctionGridsOnPath(int32_t brushType) const override {
        static const std::vector<BattleGrid> none;
        auto it = tiles.find(brushType);
        return it == tiles.end() ? none : it->second;
    }
    std::map<int32_t, std::vector<BattleGrid>> tiles;
};

FixVector2 At(double x, double y) { return FixVector2(Fix64(x), Fix64(y)); }

class TargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        table::GridsDefine plus;
        plus.ID = 7;
        plus.Grid = {0, 0, 1, 0, 0, 1, -1};  // the odd last offset is not read
        b.config.Grids.push_back(plus);
        table::GridsDefine square;  // 5 x 5 cells around the centre
        square.ID = 9;
        for (int32_t y = -2; y <= 2; ++y)
            for (int32_t x = -2; x <= 2; ++x) square.Grid.insert(square.Grid.end(), {x, y});
        b.config.Grids.push_back(square);
        b.TargetField(map);
    }

    Monster* AddMonster(double x, double y, int32_t hp = 100) {
        auto m = std::make_shared<Monster>(b, *b.config.GetMonsterByid(10), "", Fix64::One, Fix64::One);
        m->Prop->Pos(FixVector3(Fix64(x), Fix64::Zero, Fix64(y)));
        m->Prop->HP = Fix64(hp);
        m->Prop->ID = ++ids;
        m->Tags.AddTags({kMonsterTeam});
        keep.push_back(m);
        b.monsters.push_back(m.get());
        return m.get();
    }
    Tower* AddTower(int32_t x, int32_t y, int32_t row = 101) {
        auto t = std::make_shared<Tower>(b, *b.config.GetTowerByid(row), false, false, 1);
        t->Prop->Pos(FixVector3(Fix64(x), Fix64::Zero, Fix64(y)));
        t->Prop->ID = ++ids;
        t->Tags.AddTags({kTowerTeam});
        keep.push_back(t);
        b.towers.push_back(t.get());
        b.UpdateTowerQuadTree();
        return t.get();
    }
    Hero* AddHero(double x, double y) {
        auto h = std::make_shared<Hero>(b, *b.config.GetHeroByid(1001));
        h->Prop->Pos(FixVector3(Fix64(x), Fix64::Zero, Fix64(y)));
        h->Prop->ID = ++ids;
        h->Tags.AddTags({kHeroTeam});
        keep.push_back(h);
        b.hero = h.get();
        return h.get();
    }
    static table::TargetArgs Args(TargetRule rule, TargetRangeType range, int32_t r1, int32_t count,
                                  std::vector<int32_t> teams = {kMonsterTeam}) {
        table::TargetArgs a;
        a.Target = TargetType::None;
        a.Center = TargetType::None;
        a.RangeType = range;
        a.Rule = rule;
        a.R1List = {r1};
        a.Count = count;
        a.TeamList = std::move(teams);
        return a;
    }
    std::vector<int32_t> Find(const table::TargetArgs& a, FixVector2 fire, Unit* source = nullptr,
                              const std::vector<Unit*>* options = nullptr) {
        std::vector<int32_t> ids;
        for (Unit* u : BattleFunc::FindTarget(b, source, a, 1, options, false, fire)) ids.push_back(u->Prop->ID);
        return ids;
    }
    int32_t DrawsSince(uint64_t seed) const { return b.DrawsSince(seed); }

    TestBattle b;
    RoadMap map;
    std::vector<std::shared_ptr<Unit>> keep;
    int32_t ids = 0;
};

TEST_F(TargetTest, RangeTypes) {
    // One monster at each case's position; the centre is the aimed point (5, 0); R1 200 is a
    // radius of 1.
    struct Case {
        TargetRangeType range;
        int32_t r1, r2, width;
        double x, y;
        bool inside;
    } cases[] = {
        {TargetRangeType::FullRange, 0, 0, 0, 19, 19, true},
        {TargetRangeType::Circle, 200, 0, 0, 5.9, 0, true},
        {TargetRangeType::Circle, 200, 0, 0, 6, 0, false},  // exactly at r: outside
        {TargetRangeType::Circle, 1000, 0, 0, 5, 4.9, true},
        {TargetRangeType::Ring, 400, 200, 0, 5.5, 0, false},  // within the inner radius
        {TargetRangeType::Ring, 400, 200, 0, 6.5, 0, true},
        {TargetRangeType::Ring, 400, 200, 0, 7, 0, false},
        {TargetRangeType::Grid, 7, 0, 0, 6, 0, true},
        {TargetRangeType::Grid, 7, 0, 0, 5, 1, true},
        {TargetRangeType::Grid, 7, 0, 0, 4, 0, false},
        {TargetRangeType::Grid, 8, 0, 0, 5, 0, false},  // no such grid row
        {static_cast<TargetRangeType>(4), 1000, 0, 0, 5, 0, false},
        {TargetRangeType::TwoCircle, 0, 0, 0, 5, 0, false},  // needs two stages (below)
        {TargetRangeType::MapSlowTile, 0, 0, 0, 5, 0, true},
        {TargetRangeType::MapPoisonTile, 0, 0, 0, 5, 0, false},
    };
    map.tiles[9] = {{5, 0}};
    for (const Case& c : cases) {
        b.monsters.clear();
        AddMonster(c.x, c.y);
        table::TargetArgs a = Args(TargetRule::All, c.range, c.r1, 10);
        a.R2List = {c.r2};
        EXPECT_EQ(Find(a, At(5, 0)).size(), c.inside ? 1u : 0u)
            << static_cast<int32_t>(c.range) << " at " << c.x << "," << c.y;
    }
}

TEST_F(TargetTest, RoundShapesKeepExactlyTheLivingUnitsWithinReachInListOrder) {
    // A long list on an uneven lattice around the centre (5, 5), every seventh unit dead and one
    // entry missing: whatever cell a unit stands in, the search keeps exactly the living units the
    // straight distance admits, in list order (the random rule: the first Count of them).
    for (int32_t i = 0; i < 14; ++i)
        for (int32_t j = 0; j < 14; ++j) AddMonster(-1.3 + i * 0.95, -1.1 + j * 0.93);
    for (size_t k = 0; k < b.monsters.size(); k += 7) b.monsters[k]->IsDead = true;
    b.monsters.insert(b.monsters.begin() + 3, nullptr);
    const FixVector2 centre = At(5, 5);
    struct Case {
        TargetRangeType range;
        TargetRule rule;
        int32_t r1, r2, count;
    } cases[] = {
        {TargetRangeType::Circle, TargetRule::All, 600, 0, 1000},
        {TargetRangeType::Circle, TargetRule::All, 150, 0, 1000},
        {TargetRangeType::Circle, TargetRule::All, 0, 0, 1000},
        {TargetRangeType::Ring, TargetRule::All, 600, 200, 1000},
        {TargetRangeType::Circle, TargetRule::Random, 600, 0, 5},
        {TargetRangeType::Ring, TargetRule::Random, 900, 500, 3},
    };
    for (const Case& c : cases) {
        const Fix64 outer = Fix64(c.r1) / 200, inner = Fix64(c.r2) / 200;
        std::vector<int32_t> expected;
        for (Unit* u : b.monsters) {
            if (!u || u->IsDead) continue;
            const FixVector2 p = BattleFunc::ToFixVector2(u->Prop->Pos());
            const Fix64 d2 = FixVector2::SqrMagnitude(centre - p);
            if (d2 < outer * outer && (c.range != TargetRangeType::Ring || d2 > inner * inner))
                expected.push_back(u->Prop->ID);
        }
        if (c.rule == TargetRule::Random && expected.size() > static_cast<size_t>(c.count)) expected.resize(c.count);
        table::TargetArgs a = Args(c.rule, c.range, c.r1, c.count);
        a.R2List = {c.r2};
        EXPECT_EQ(Find(a, centre), expected) << static_cast<int32_t>(c.range) << " r1 " << c.r1;
        if (c.r1 >= 600) {
            EXPECT_FALSE(expected.empty());
        }
    }
}

// The round, grid and tile searches reach the monsters through the side's cell index: whatever
// the units do between two searches (walk, die, join the list anywhere, leave it, stand far off
// the field or have no property), each search finds the same units in the same order as the
// plain scan.
TEST_F(TargetTest, SearchesThroughTheCellIndexFindWhatTheScanFinds) {
    SRandom r(44);
    auto coordinate = [&r] { return Fix64::FromRaw(r.Range(-4 * 4096, 44 * 4096)); };
    auto place = [&](Monster* m) {
        // Now and then far away, as a unit walking back from off the field (on either side of it,
        // or a little way past its edge).
        const int32_t far = r.Next(30);
        const Fix64 off = far == 0 ? Fix64(990) : (far == 1 ? Fix64(-700) : Fix64(64 + 7));
        m->Prop->Pos(FixVector3(far < 3 ? off : coordinate(), Fix64::Zero, far < 3 ? off : coordinate()));
    };
    for (int32_t i = 0; i < 150; ++i) place(AddMonster(0, 0));
    for (int32_t i = 0; i < 40; ++i) map.tiles[9].push_back(BattleGrid(r.Next(40), r.Next(40)));
    auto plain = std::make_shared<Unit>(b);  // no property: the full area test decides
    keep.push_back(plain);
    int32_t compared = 0;
    std::map<TargetRangeType, int32_t> found;
    for (int32_t round = 0; round < 400; ++round) {
        // Some walk, some die, and the list changes in the ways the battle changes it.
        for (Unit* u : b.monsters)
            if (u->Prop && r.Next(3) == 0) place(static_cast<Monster*>(u));
        if (r.Next(4) == 0)
            b.monsters[static_cast<size_t>(r.Next(static_cast<int32_t>(b.monsters.size())))]->IsDead = true;
        if (r.Next(5) == 0) std::erase_if(b.monsters, [](Unit* u) { return u->IsDead; });
        if (r.Next(5) == 0) {
            Monster* summon = AddMonster(0, 0);  // appended; then moved in front of another
            place(summon);
            b.monsters.pop_back();
            b.monsters.insert(b.monsters.begin() + r.Next(static_cast<int32_t>(b.monsters.size()) + 1), summon);
        }
        if (round == 100) b.monsters.insert(b.monsters.begin() + 7, plain.get());
        if (round == 300) std::erase(b.monsters, plain.get());
        // A walking monster standing at two places of the list.
        if (round == 200) b.monsters.insert(b.monsters.begin() + 2, b.monsters[b.monsters.size() - 3]);
        if (round == 260) b.monsters.erase(b.monsters.begin() + 2);
        const TargetRangeType shapes[] = {TargetRangeType::Circle, TargetRangeType::Circle, TargetRangeType::Ring,
                                          TargetRangeType::Grid, TargetRangeType::MapSlowTile};
        const TargetRangeType shape = shapes[r.Next(5)];
        const TargetRule rule = r.Next(2) == 0 ? TargetRule::All : TargetRule::Random;
        // Grid 7 is a plus of cells, 8 a row the table lacks, 9 a square; now and then a circle
        // wider than the field.
        const int32_t r1 = shape == TargetRangeType::Grid ? 7 + r.Next(3)
                           : r.Next(8) == 0               ? 12000 + r.Next(40000)
                                                          : r.Next(2400);
        table::TargetArgs a = Args(rule, shape, r1, rule == TargetRule::Random ? 1 + r.Next(4) : 1000);
        a.R2List = {r.Next(800)};
        const FixVector2 centre(coordinate(), coordinate());
        b.useMonsterIndex = true;
        const std::vector<int32_t> indexed = Find(a, centre);
        b.useMonsterIndex = false;
        const std::vector<int32_t> scanned = Find(a, centre);
        b.useMonsterIndex = true;  // it hears of every move again
        ASSERT_EQ(indexed, scanned) << "round " << round;
        ++compared;
        found[shape] += static_cast<int32_t>(scanned.size());
    }
    EXPECT_EQ(compared, 400);
    for (const auto& [shape, units] : found)
        EXPECT_GT(units, 20) << "searches of shape " << static_cast<int32_t>(shape) << " find units";
    EXPECT_EQ(found.size(), 4u);
}

TEST_F(TargetTest, RectangleRunsFromTheCentreTowardTheAimedPointWithEdgesIncluded) {
    Tower* caster = AddTower(0, 0);
    table::TargetArgs a = Args(TargetRule::All, TargetRangeType::Rect, 300, 10);
    a.Center = TargetType::Caster;
    a.WidthList = {200};
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{3, 0, true}, {3, 1, true}, {0, -1, true}, {3.1, 0, false}, {2, 1.1, false}, {-0.1, 0, false}};
    for (const Case& c : cases) {
        b.monsters.clear();
        AddMonster(c.x, c.y);
        // Aimed along the x axis: 3 long, 2 wide.
        EXPECT_EQ(Find(a, At(5, 0), caster).size(), c.inside ? 1u : 0u) << c.x << "," << c.y;
    }
    // No caster to turn the rectangle: nothing.
    EXPECT_TRUE(Find(a, At(5, 0)).empty());
}

TEST_F(TargetTest, CandidatesComeListByListInTeamOrder) {
    AddMonster(5, 0);
    AddTower(5, 1);
    AddHero(6, 0);
    auto robber = std::make_shared<Monster>(b, *b.config.GetMonsterByid(10), "", Fix64::One, Fix64::One);
    robber->Prop->Pos(FixVector3(Fix64(4), Fix64::Zero, Fix64::Zero));
    robber->Prop->ID = 99;
    robber->Tags.AddTags({kRobberTeam});
    b.robbers.push_back(robber.get());
    // Hero, towers, monsters, robbers, god towers: whatever order the team list names them in.
    const table::TargetArgs a =
        Args(TargetRule::All, TargetRangeType::FullRange, 0, 10, {kMonsterTeam, kRobberTeam, kTowerTeam, kHeroTeam});
    EXPECT_EQ(Find(a, At(5, 0)), (std::vector<int32_t>{3, 2, 1, 99}));
    // A dead unit is never a candidate.
    b.hero->IsDead = true;
    EXPECT_EQ(Find(a, At(5, 0)), (std::vector<int32_t>{2, 1, 99}));
    // A side without a hero scans no hero.
    b.hero = nullptr;
    EXPECT_EQ(Find(a, At(5, 0)), (std::vector<int32_t>{2, 1, 99}));
}

TEST_F(TargetTest, Rules) {
    struct Case {
        const char* name;
        TargetRule rule;
        int32_t count;
        std::vector<int32_t> hp;  // monsters at x = 1, 2, 3, ... on the road
        std::vector<int32_t> expected;
        int32_t draws;
    } cases[] = {
        {"all keeps every candidate, also with count 0", TargetRule::All, 0, {5, 6, 7}, {1, 2, 3}, 0},
        {"random takes the first ones in scan order", TargetRule::Random, 2, {5, 6, 7, 8, 9}, {1, 2}, 0},
        {"a cutting rule with count 0 empties the list", TargetRule::Random, 0, {5, 6}, {}, 0},
        {"hp descending, one: the highest", TargetRule::HPDesc, 1, {5, 9, 9, 2}, {2}, 0},
        {"hp descending, one, all at 0: the first", TargetRule::HPDesc, 1, {0, 0}, {1}, 0},
        {"hp descending, two", TargetRule::HPDesc, 2, {5, 9, 7}, {2, 3}, 0},
        {"hp ascending, one", TargetRule::HPAsc, 1, {5, 2, 9}, {2}, 0},
        {"hp ascending, one, all at 20000: the first", TargetRule::HPAsc, 1, {20000, 20000}, {1}, 0},
        {"hp ascending, two", TargetRule::HPAsc, 2, {5, 2, 9}, {2, 1}, 0},
        {"hp below 50 percent", TargetRule::HPLess, 5, {40, 60, 100}, {1}, 0},
        // The battle's sort is not stable: three equal keys come out reversed.
        {"hero last with only monsters", TargetRule::HeroLast, 2, {1, 1, 1}, {3, 2}, 0},
        {"real random with one candidate draws nothing", TargetRule::RealRandom, 5, {5}, {1}, 0},
        {"real random with three candidates draws three", TargetRule::RealRandom, 5, {5, 6, 7}, {}, 3},
        {"same tower with no candidate draws nothing", TargetRule::SameTower, 5, {}, {}, 0},
    };
    for (const Case& c : cases) {
        b.monsters.clear();
        ids = 0;
        for (size_t i = 0; i < c.hp.size(); ++i) AddMonster(static_cast<double>(i + 1), 0, c.hp[i]);
        table::TargetArgs a = Args(c.rule, TargetRangeType::FullRange, 0, c.count);
        a.HPPercent = 50;
        const uint64_t seed = b.random.random.randSeed;
        const std::vector<int32_t> found = Find(a, At(0, 0));
        if (c.draws == 0)
            EXPECT_EQ(found, c.expected) << c.name;
        else
            EXPECT_EQ(found.size(), c.hp.size()) << c.name;
        EXPECT_EQ(DrawsSince(seed), c.draws) << c.name;
    }
}

TEST_F(TargetTest, NearestGoesByRoadIndexThenStraightDistance) {
    // From (10, 0): a monster at (12, 0) is 2 road cells away; one at (10, 5) stands on road
    // index 10 (gap 0) although it is 5 cells away in a straight line.
    AddMonster(12, 0);
    AddMonster(10, 5);
    AddMonster(7, 0);
    table::TargetArgs a = Args(TargetRule::Nearest, TargetRangeType::FullRange, 0, 1);
    EXPECT_EQ(Find(a, At(10, 0)), (std::vector<int32_t>{2}));
    a.Count = 2;
    EXPECT_EQ(Find(a, At(10, 0)), (std::vector<int32_t>{2, 1}));
    // Equal distances keep the earlier unit; a straight flyer is measured in a straight line.
    b.monsters.clear();
    AddMonster(12, 0);
    AddMonster(8, 0);
    a.Count = 1;
    EXPECT_EQ(Find(a, At(10, 0)), (std::vector<int32_t>{4}));
    Monster* flyer = AddMonster(10, 1.5);
    flyer->Tags.AddTags({static_cast<int32_t>(table::Tag::StraightFly)});
    EXPECT_EQ(Find(a, At(10, 0)), (std::vector<int32_t>{6}));
}

TEST_F(TargetTest, SplitKeepsTheFirstCandidateAndUnitsWithinR2OfIt) {
    AddMonster(5, 0);
    AddMonster(9, 0);
    AddMonster(5.5, 0);
    table::TargetArgs a = Args(TargetRule::Split, TargetRangeType::FullRange, 0, 10);
    a.R2List = {200};
    EXPECT_EQ(Find(a, At(0, 0)), (std::vector<int32_t>{1, 3}));
    a.R2List = {0};
    EXPECT_EQ(Find(a, At(0, 0)), (std::vector<int32_t>{1}));
}

TEST_F(TargetTest, TowersComeFromTheQuadTreeAndStillPassTheAreaTest) {
    for (int32_t x : {2, 4, 6, 12}) AddTower(x, 0);
    table::TargetArgs a = Args(TargetRule::All, TargetRangeType::Circle, 900, 10, {kTowerTeam});  // radius 4.5
    EXPECT_EQ(Find(a, At(4, 0)), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TargetTest, HeroLastAndSameTower) {
    AddHero(5, 0);
    AddTower(1, 0, 101);
    AddTower(2, 0, 102);
    AddTower(3, 0, 101);
    table::TargetArgs last = Args(TargetRule::HeroLast, TargetRangeType::FullRange, 0, 10, {kHeroTeam, kTowerTeam});
    const std::vector<int32_t> ordered = Find(last, At(0, 0));
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered.back(), 1);  // the hero, scanned first, sorted behind the towers

    table::TargetArgs same = Args(TargetRule::SameTower, TargetRangeType::FullRange, 0, 10, {kTowerTeam});
    const uint64_t seed = b.random.random.randSeed;
    const std::vector<int32_t> found = Find(same, At(0, 0));
    EXPECT_EQ(DrawsSince(seed), 1);
    // Either both towers of row 101 or the one of row 102, as the draw says.
    SRandom replay(0);
    replay.randSeed = seed;
    const int32_t pick = replay.Next(3);
    const std::vector<int32_t> expected = pick == 1 ? std::vector<int32_t>{3} : std::vector<int32_t>{2, 4};
    EXPECT_EQ(found, expected);
}

TEST_F(TargetTest, TargetAndCasterKinds) {
    Monster* m1 = AddMonster(1, 0);
    Monster* m2 = AddMonster(2, 0);
    table::TargetArgs a = Args(TargetRule::All, TargetRangeType::Circle, 0, 10);
    a.Target = TargetType::Target;
    // No option list: logged, nothing.
    EXPECT_TRUE(Find(a, At(0, 0)).empty());
    m1->IsDead = true;
    std::vector<Unit*> options = {m1, m2};
    EXPECT_EQ(Find(a, At(0, 0), nullptr, &options), (std::vector<int32_t>{2}));
    a.Target = TargetType::Caster;
    EXPECT_EQ(Find(a, At(0, 0), m1), (std::vector<int32_t>{1}));  // no dead check for the caster
    EXPECT_TRUE(Find(a, At(0, 0)).empty());
    // A target centre without an option target: logged, nothing.
    a.Target = TargetType::None;
    a.Center = TargetType::Target;
    std::vector<Unit*> none;
    EXPECT_TRUE(Find(a, At(0, 0), nullptr, &none).empty());
}

TEST_F(TargetTest, TwoCircleNeedsEnoughUnitsInBothStages) {
    AddMonster(5, 0);
    AddMonster(5.5, 0);
    AddMonster(8, 0);
    Tower* caster = AddTower(0, 0);
    table::TargetArgs a = Args(TargetRule::All, TargetRangeType::TwoCircle, 1200, 10);  // stage 1: radius 6
    a.R2List = {200};                                                                   // stage 2: radius 1
    a.NeedCount = 2;
    // Stage 1 finds the two near monsters; stage 2, around the first, both of them.
    EXPECT_EQ(Find(a, At(0, 0), caster), (std::vector<int32_t>{1, 2}));
    a.NeedCount = 3;
    EXPECT_TRUE(Find(a, At(0, 0), caster).empty());
    // With a width, stage 2 is a rectangle from the caster toward stage 1's first unit.
    a.NeedCount = 1;
    a.R2List = {600};
    a.WidthList = {100};
    EXPECT_EQ(Find(a, At(0, 0), caster), (std::vector<int32_t>{1, 2}));
    a.R2List = {520};
    EXPECT_EQ(Find(a, At(0, 0), caster), (std::vector<int32_t>{1}));
}

TEST_F(TargetTest, CheckTarget) {
    Tower* caster = AddTower(0, 0);
    Monster* m = AddMonster(1, 0);
    table::TargetArgs a = Args(TargetRule::Random, TargetRangeType::Circle, 400, 1);
    a.Center = TargetType::Caster;
    std::vector<Unit*> previous = {m};
    std::vector<Unit*> empty;
    struct Case {
        const char* name;
        TargetRule rule;
        int32_t count;
        TargetType center;
        std::vector<Unit*>* options;
        bool dead;
        bool expected;
    } cases[] = {
        {"a living target in range stays", TargetRule::Random, 1, TargetType::Caster, &previous, false, true},
        {"nearest never keeps", TargetRule::Nearest, 1, TargetType::Caster, &previous, false, false},
        {"all never keeps", TargetRule::All, 1, TargetType::Caster, &previous, false, false},
        {"a dead target does not stay", TargetRule::Random, 1, TargetType::Caster, &previous, true, false},
        {"more than one target", TargetRule::Random, 2, TargetType::Caster, &previous, false, false},
        {"not centred on the caster", TargetRule::Random, 1, TargetType::None, &previous, false, false},
        {"no previous list", TargetRule::Random, 1, TargetType::Caster, nullptr, false, false},
        {"count 0 keeps an empty list", TargetRule::Random, 0, TargetType::Caster, &empty, false, true},
    };
    for (const Case& c : cases) {
        a.Rule = c.rule;
        a.Count = c.count;
        a.Center = c.center;
        m->IsDead = c.dead;
        EXPECT_EQ(BattleFunc::CheckTarget(b, caster, a, 1, c.options, false), c.expected) << c.name;
    }
    m->IsDead = false;
    a.Rule = TargetRule::Random;
    a.Count = 1;
    a.Center = TargetType::Caster;
    m->Prop->Pos(FixVector3(Fix64(3), Fix64::Zero, Fix64::Zero));
    EXPECT_FALSE(BattleFunc::CheckTarget(b, caster, a, 1, &previous, false)) << "out of range";
    // The caster's range buff widens R1: +60 % reaches 3 cells.
    caster->Prop->RangeBuff(Fix64(60));
    EXPECT_TRUE(BattleFunc::CheckTarget(b, caster, a, 1, &previous, true));
}

TEST_F(TargetTest, ListRandomDrawsOncePerElement) {
    SRandom r(5);
    std::vector<Unit*> one = {AddMonster(1, 0)};
    BattleFunc::ListRandom(r, one);
    EXPECT_EQ(r.randSeed, 5u);
    std::vector<Unit*> four = {AddMonster(1, 0), AddMonster(2, 0), AddMonster(3, 0), AddMonster(4, 0)};
    BattleFunc::ListRandom(r, four);
    EXPECT_EQ(r.randSeed, TestBattle::After(5, 4));
}

}  // namespace
