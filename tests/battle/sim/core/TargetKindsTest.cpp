// The target rules that read a value only one kind of unit has, over a mixed candidate list: the
// HP rules read 0 for anything but a monster, SameTower reads row 0 for anything but a tower.
#include <gtest/gtest.h>

#include <memory>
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
using unittest::kHeroTeam;
using unittest::kMonsterTeam;
using unittest::kTowerTeam;

// Candidates in scan order: the hero (id 1), towers of rows 101 and 102 (ids 2 and 3), and
// monsters of 30 and 80 of 100 HP (ids 4 and 5), all in one place.
class TargetKinds : public ::testing::Test {
protected:
    void SetUp() override {
        b.TargetField(map);

        auto h = std::make_shared<Hero>(b, *b.config.GetHeroByid(1001));
        Place(*h, kHeroTeam);
        b.hero = h.get();
        for (int32_t row : {101, 102}) {
            auto t = std::make_shared<Tower>(b, *b.config.GetTowerByid(row), false, false, 1);
            Place(*t, kTowerTeam);
            b.towers.push_back(t.get());
            keep.push_back(t);
        }
        b.UpdateTowerQuadTree();
        for (int32_t hp : {30, 80}) {
            auto m = std::make_shared<Monster>(b, *b.config.GetMonsterByid(10), "", Fix64::One, Fix64::One);
            Place(*m, kMonsterTeam);
            m->Prop->HP = Fix64(hp);
            b.monsters.push_back(m.get());
            keep.push_back(m);
        }
        keep.push_back(h);
    }
    void Place(Unit& u, int32_t team) {
        u.Prop->Pos(FixVector3(Fix64(5), Fix64::Zero, Fix64(5)));
        u.Prop->ID = ++ids;
        u.Tags.AddTags({team});
    }
    std::vector<int32_t> Find(TargetRule rule, int32_t count, int32_t hpPercent = 0) {
        table::TargetArgs a;
        a.Target = table::TargetType::None;
        a.Center = table::TargetType::None;
        a.RangeType = TargetRangeType::FullRange;
        a.Rule = rule;
        a.Count = count;
        a.HPPercent = hpPercent;
        a.TeamList = {kHeroTeam, kTowerTeam, kMonsterTeam};
        std::vector<int32_t> out;
        for (Unit* u : BattleFunc::FindTarget(b, nullptr, a, 1, nullptr, false, FixVector2(Fix64(5), Fix64(5))))
            out.push_back(u->Prop->ID);
        return out;
    }

    unittest::TestBattle b;
    unittest::NoMap map;
    std::vector<std::shared_ptr<Unit>> keep;
    int32_t ids = 0;
};

TEST_F(TargetKinds, HPRulesReadZeroForAnythingButAMonster) {
    struct Case {
        const char* name;
        TargetRule rule;
        int32_t count, hpPercent;
        std::vector<int32_t> ids;
    } cases[] = {
        // The sorts see the hero and the towers at 0 HP (the order among equals is the sort's own).
        {"descending", TargetRule::HPDesc, 3, 0, {5, 4, 1}},
        {"ascending", TargetRule::HPAsc, 4, 0, {3, 2, 1, 4}},
        // The single picks look at monsters only.
        {"highest", TargetRule::HPDesc, 1, 0, {5}},
        {"lowest", TargetRule::HPAsc, 1, 0, {4}},
        // 0 % is below any limit: the hero and the towers always pass.
        {"below 50 %", TargetRule::HPLess, 10, 50, {1, 2, 3, 4}},
        {"below 1 %", TargetRule::HPLess, 10, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.rule, c.count, c.hpPercent), c.ids) << c.name;
}

TEST_F(TargetKinds, SameTowerReadsRowZeroForAnythingButATower) {
    // One draw picks a candidate; the units of its row stay. The hero and the monsters share row 0.
    bool sawRowZero = false, sawTower = false;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        b.random.random = SRandom(seed);
        SRandom next(seed);
        const int32_t pick = next.Next(5);  // of ids 1 .. 5
        const std::vector<int32_t> expected = pick == 1   ? std::vector<int32_t>{2}
                                              : pick == 2 ? std::vector<int32_t>{3}
                                                          : std::vector<int32_t>{1, 4, 5};
        (pick == 1 || pick == 2 ? sawTower : sawRowZero) = true;
        EXPECT_EQ(Find(TargetRule::SameTower, 10), expected) << seed;
    }
    EXPECT_TRUE(sawRowZero);
    EXPECT_TRUE(sawTower);
}

}  // namespace
