// Map events, map units and towers whose table rows are missing, on sides with the standard rules:
// each makes what it can without the row, the same on every peer, and says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/map/MapTypes.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::BuffsOf;
using flowtest::FlowWorld;

constexpr int32_t kSnowSkill = 960;
// The set-up's own map units (slow, silence, lower defence) come first among the dummies.
constexpr size_t kSetUpUnits = 3;

void EraseBrush(FlowWorld& w, int32_t id) {
    std::erase_if(w.config->Brush, [id](const table::BrushDefine& b) { return b.id == id; });
}

// The snowball's brush with its skill, whose bullet row the snowball's type counts from.
void SnowBall(FlowWorld& w) {
    w.Brush(31, false, false, 10, 1);
    w.config->Brush.back().SkillID = kSnowSkill;
    table::ActiveSkillDefine skill;
    skill.id = kSnowSkill;
    skill.BulletID = 500;
    skill.NeedTarget = false;
    w.config->ActiveSkill.push_back(skill);
}

// As FlowWorld::Make, but the map is parsed by a world whose table still has brush row `id`,
// which the battle's table lacks.
void MakeWithoutBrushAfterParse(FlowWorld& w, int32_t id) {
    FlowWorld parsing;
    SnowBall(parsing);
    parsing.map = w.map;
    parsing.config->BuildIndexes();
    parsing.config->PreSet();
    w.parsed = MapInfoLoad(*parsing.config).StringToData(w.map.ToText(), 0);
    EraseBrush(w, id);
    w.config->BuildIndexes();
    w.config->PreSet();
    auto made = BattleRun::Make(*w.config, BattleRun::SideSetup{w.info, w.parsed, {}}, {});
    ASSERT_TRUE(made) << made.Error();
    w.run = std::move(*made);
}

TEST(MissingRows, MapEventsWithoutTheirRowsMakeNothing) {
    struct Case {
        const char* name;
        std::function<void(FlowWorld&)> rows;
        MapTextWriter::Event event;
        size_t towers, robbers, snowballs;
        const char* line;  // the error line, or "" for none
        bool dropBrushAfterParse = false;
    } cases[] = {
        {"neutral tower", [](FlowWorld&) {}, {17, 3, 3, "101"}, 1, 0, 0, ""},
        {"neutral tower without its row", [](FlowWorld&) {}, {17, 3, 3, "555"}, 0, 0, 0, "makes nothing: \"555\""},
        {"robber camp without its row",
         [](FlowWorld& w) { w.Brush(30, false, false, 10, 1); },
         {30, 12, 8, "9#200002#40"},
         0,
         0,
         0,
         "makes nothing: \"9#200002#40\""},
        {"snowball", SnowBall, {31, 12, 8, "2#1#4"}, 0, 0, 1, ""},
        {"snowball without its brush row",
         // The map text needs the brush row, so the battle's table loses it after the parse.
         [](FlowWorld& w) { SnowBall(w); },
         {31, 12, 8, "2#1#4"},
         0,
         0,
         0,
         "",
         true},
        {"snowball without its skill row",
         [](FlowWorld& w) {
             SnowBall(w);
             w.config->ActiveSkill.pop_back();
         },
         {31, 12, 8, "2#1#4"},
         0,
         0,
         0,
         ""},
    };
    for (const Case& c : cases) {
        FlowWorld w;
        c.rows(w);
        w.map.Events.push_back(c.event);
        base::LogCapture log;
        if (c.dropBrushAfterParse)
            MakeWithoutBrushAfterParse(w, 31);
        else
            w.Make();
        w.Steps(2);
        EXPECT_EQ(w.battle().Towers.size(), c.towers) << c.name;
        EXPECT_EQ(w.battle().Robbers.size(), c.robbers) << c.name;
        ASSERT_EQ(w.battle().Dummys.size(), kSetUpUnits + c.snowballs) << c.name;
        int32_t lines = 0;
        for (const auto& l : log.Lines())
            lines += l.level == base::LogLevel::Error && l.text.find("map event") != std::string::npos;
        EXPECT_EQ(lines, *c.line ? 1 : 0) << c.name;
        if (*c.line) {
            EXPECT_TRUE(log.Contains(c.line)) << c.name;
        }
    }
}

TEST(MissingRows, ASnowballCarriesItsBrushSkillWithTheBulletOfItsType) {
    FlowWorld w;
    SnowBall(w);
    w.map.Events.push_back({31, 12, 8, "2#1#4"});
    w.Make();
    ASSERT_EQ(w.battle().Dummys.size(), kSetUpUnits + 1);
    Unit& ball = *w.battle().Dummys.back();
    EXPECT_EQ(ball.Prop->ID, 0);  // made by hand: it takes no unit number
    EXPECT_EQ(ball.Prop->Pos(), FixVector3(Fix64(12), Fix64(), Fix64(8)));
    EXPECT_EQ(ball.Prop->dir, Dir::Up);
    EXPECT_EQ(ball.Prop->FlyDist, Fix64(4));
    ASSERT_EQ(ball.ActiveSkills.size(), 1u);
    EXPECT_EQ(ball.ActiveSkills[0]->ActiveSkillDefine->id, kSnowSkill);
    EXPECT_EQ(ball.ActiveSkills[0]->BulletId, 501);  // type 2 counts from the row's bullet 500
    EXPECT_EQ(ball.Fsm->CurrentState(), static_cast<int32_t>(TowerState::Stand));
}

TEST(MissingRows, AMapUnitWithoutItsBrushRowStillSpawnsWithoutASkill) {
    int32_t nextID = 0;
    for (bool row : {true, false}) {
        FlowWorld w;
        table::PassiveSkillDefine slow;
        slow.id = 970;
        w.config->PassiveSkill.push_back(slow);
        // The swamp row's skill goes to the slowing unit, the first the set-up makes.
        std::find_if(w.config->Brush.begin(), w.config->Brush.end(), [](auto& b) { return b.id == 9; })->SkillID = 970;
        if (!row) EraseBrush(w, 9);
        w.Make();
        std::vector<int32_t> ids;
        for (Unit* d : w.battle().Dummys) ids.push_back(d->Prop->ID);
        EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3})) << row;
        EXPECT_EQ(w.battle().Dummys[0]->PassiveSkills.size(), row ? 1u : 0u);
        // The unit numbers go on in step: the next unit takes the same number either way.
        Monster* m = w.battle().Actions->SpawnMonster(flowtest::kWalker, FixVector2(Fix64(0), Fix64(flowtest::kRoadY)),
                                                      Fix64(), Fix64::One, Fix64::One, false, nullptr);
        if (row) nextID = m->Prop->ID;
        EXPECT_EQ(m->Prop->ID, nextID) << row;
    }
}

TEST(MissingRows, ATowerWithoutItsFootprintRowCoversItsOwnCell) {
    struct Case {
        const char* name;
        int32_t stageX, stageY;
        std::vector<int32_t> buffs;
    } cases[] = {
        {"stage under its cell", 6, 7, {4001101}},
        {"stage where a 2 x 2 footprint would reach", 7, 8, {}},
    };
    for (const Case& c : cases) {
        FlowWorld w;
        w.config->Tower[3].GridID = 77;  // the 2 x 2 tower, with a footprint row the table lacks
        w.Cell(c.stageX, c.stageY, {{0, 7, 1}});
        w.Make(w.KeepingBuffs());
        Tower* t = w.battle().Actions->SpawnTower(flowtest::kBigTower, FixVector2(Fix64(6), Fix64(7)), Fix64(), Fix64(),
                                                  false, false);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(BuffsOf(*t).Ids(), c.buffs) << c.name;
        // It stands on its cell like any one-cell tower, not half a cell off.
        EXPECT_EQ(t->Prop->Pos().x, Fix64(6)) << c.name;
        EXPECT_EQ(t->Prop->Pos().z, Fix64(7)) << c.name;
    }

    FlowWorld w;
    w.config->Tower[3].GridID = 77;
    w.Make();
    auto& builder = static_cast<BuildManager&>(*w.battle().BuildManager);
    const auto build = [&](int32_t id, int32_t x, int32_t y) {
        return w.battle().Actions->SpawnTower(id, FixVector2(Fix64(x), Fix64(y)), Fix64(), Fix64(), false, false);
    };
    // Next to the road: a 2 x 2 footprint would reach over it, its own cell does not.
    Tower* t = build(flowtest::kBigTower, 8, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(builder.HasPlacedUnit(8, 4), t);
    EXPECT_EQ(builder.HasPlacedUnit(9, 4), nullptr);
    EXPECT_EQ(build(flowtest::kBigTower, 8, 4), nullptr);  // its cell is taken
    EXPECT_NE(build(flowtest::kTower, 9, 4), nullptr);     // the cell beside is free
}

}  // namespace
