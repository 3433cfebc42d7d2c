// Buff behaviours kept as they are although they look odd: a knockback on a monster without a road
// pushes it toward the zero point, and a set row goes back to 0 when its buff ends, even while
// another buff of the same row lives.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SkillsFixture.h"
#include "battle/sim/map/Map.h"
#include "battle/skills/Buff.h"
#include "battle/skills/BuffManager.h"

namespace skilltest {
namespace {

// Two buff rows of different types, so that both live side by side.
table::BuffDefine& RowOfOwnType(SkillWorld& w, int32_t id) {
    table::BuffDefine& b = w.buff(id);
    b.ReplaceRule = table::ReplaceRule::Replace;
    b.Type = id;
    b.MaxOverlayCount = 5;
    return b;
}

Buff* AddHeld(Unit* unit, int32_t id, std::vector<std::shared_ptr<Buff>>& held) {
    Buff* buff = static_cast<BuffManager&>(*unit->BuffManager).AddBuff(nullptr, id, Fix64(10), 1, Fix64());
    if (buff) held.push_back(buff->shared_from_this());
    return buff;
}

TEST(BuffEdges, AKnockbackWithoutARoadPushesTowardTheZeroPoint) {
    struct Case {
        int32_t way;
        bool emptyRoad;
    } cases[] = {
        // Road kinds outside 0 to 3: the flyers' 4, and kinds no table should hold.
        {4, false},
        {5, false},
        {-1, false},
        // The first road, with no points on it.
        {0, true},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        RowOfOwnType(w, 1).BuffArgs.Knockback = "1500";  // 15 cells a second: a cell a frame
        w.monster(kMonster).MoveSpeed = Fix64();
        w.monster(kMonster).Way = c.way;
        w.Make();
        if (c.emptyRoad) {
            ::Way& lanes = w.battle().Map->Logical()->Way;
            lanes.Way1.clear();
            lanes.AllWay1.clear();
        }
        Monster* m = w.SpawnMonster(kMonster, 3, 4);
        std::vector<std::shared_ptr<Buff>> held;
        ASSERT_NE(AddHeld(m, 1, held), nullptr) << c.way;
        w.Draws();
        for (int32_t i = 0; i < 10; ++i) w.run->Step();
        // Five cells away, so it lies there after ten frames, and stays; no road point is drawn.
        EXPECT_EQ(m->Prop->Pos().x, Fix64()) << c.way;
        EXPECT_EQ(m->Prop->Pos().z, Fix64()) << c.way;
        EXPECT_EQ(w.Draws(), 0) << c.way;
    }
}

TEST(BuffEdges, ASetRowGoesBackToZeroWhenItsBuffEndsWhileAnotherLives) {
    struct Case {
        const char* name;
        bool onHero;
        void (*set)(table::BuffArgs&, const char*);
        int64_t (*read)(Unit&);
    } cases[] = {
        {"shield", true, [](table::BuffArgs& a, const char* v) { a.Shield = v; },
         [](Unit& u) -> int64_t { return static_cast<Hero&>(u).Prop->Shield; }},
        {"protection", true, [](table::BuffArgs& a, const char* v) { a.Protection = v; },
         [](Unit& u) -> int64_t { return static_cast<Hero&>(u).Prop->Protection; }},
        {"speed limit", false, [](table::BuffArgs& a, const char* v) { a.SpeedLimitRate = v; },
         [](Unit& u) -> int64_t { return static_cast<Monster&>(u).Prop->SpeedLimitRate.RawValue(); }},
    };
    for (const Case& c : cases) {
        SkillWorld w;
        c.set(RowOfOwnType(w, 1).BuffArgs, "3000");
        c.set(RowOfOwnType(w, 2).BuffArgs, "2000");
        w.Make();
        Unit* unit = c.onHero ? static_cast<Unit*>(w.battle().Hero) : w.SpawnMonster(kMonster, 3, 8);
        std::vector<std::shared_ptr<Buff>> held;
        Buff* first = AddHeld(unit, 1, held);
        const int64_t one = c.read(*unit);
        Buff* second = AddHeld(unit, 2, held);
        ASSERT_NE(first, nullptr) << c.name;
        ASSERT_NE(second, nullptr) << c.name;
        const int64_t two = c.read(*unit);
        EXPECT_NE(one, 0) << c.name;
        EXPECT_LT(two, one) << c.name;  // the later buff's value, not a sum or the larger
        second->Destroy();
        EXPECT_FALSE(first->IsDead) << c.name;
        EXPECT_EQ(c.read(*unit), 0) << c.name;  // not back to the first buff's value
        first->Destroy();
        EXPECT_EQ(c.read(*unit), 0) << c.name;
    }
}

}  // namespace
}  // namespace skilltest
