// The configuration check on small configurations built in code: the findings of each pass and
// chain in order, the kinds each pass looks at, ids with a fraction, repeats, and the stops at a
// missing row or an empty first argument.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Fix64.h"
#include "base/Log.h"
#include "core/ResManager.h"
#include "devtools/console/ConfigCheck.h"
#include "tests/config/ConfigFixture.h"
#include "tests/devtools/console/ConsoleFixture.h"

namespace {

using table::SkillAction;

// Appends one action row. The first entry of args is the unit id that the check reads, and an
// empty list is allowed because some cases need an action without a target.
void ActiveAction(table::ConfigTables& t, int32_t id, SkillAction kind, std::vector<Fix64> args) {
    auto& a = t.ActiveSkillAction.emplace_back();
    a.id = id;
    a.SkillAction = kind;
    a.ActionArgs1 = std::move(args);
}
void PassiveAction(table::ConfigTables& t, int32_t id, SkillAction kind, std::vector<Fix64> args) {
    auto& a = t.PassiveSkillAction.emplace_back();
    a.id = id;
    a.SkillAction = kind;
    a.ActionArgs1 = std::move(args);
}
// The actions are given as ids of ActiveSkillAction rows, and the check follows them in list
// order. Passive skills refer to their own action table in the same way.
void ActiveSkill(table::ConfigTables& t, int32_t id, std::vector<int32_t> actions) {
    auto& s = t.ActiveSkill.emplace_back();
    s.id = id;
    s.ActionList = std::move(actions);
}
void PassiveSkill(table::ConfigTables& t, int32_t id, std::vector<int32_t> actions) {
    auto& s = t.PassiveSkill.emplace_back();
    s.id = id;
    s.ActionList = std::move(actions);
}

// Active skill 1: spawns 102; 2: builds 202; 3: spawns 102.5 (read as 102); 4: spawns with no
// argument; 5: builds with no argument. Passive skill 11: spawns 102; 12: builds 202.
void Skills(table::ConfigTables& t) {
    ActiveAction(t, 1, SkillAction::SpawnMonster, {Fix64(102)});
    ActiveAction(t, 2, SkillAction::BuildTower, {Fix64(202)});
    ActiveAction(t, 3, SkillAction::SpawnMonster, {Fix64(102.5)});
    ActiveAction(t, 4, SkillAction::SpawnMonster, {});
    ActiveAction(t, 5, SkillAction::BuildTower, {});
    // A spawn of a different kind, which neither pass looks at: 103 is declared by no unit in the
    // cases below and still never appears in a finding.
    ActiveAction(t, 6, SkillAction::SandBugSpawnMonster, {Fix64(103)});
    PassiveAction(t, 11, SkillAction::SpawnMonster, {Fix64(102)});
    PassiveAction(t, 12, SkillAction::BuildTower, {Fix64(202)});
    ActiveSkill(t, 1, {1});
    ActiveSkill(t, 2, {2});
    ActiveSkill(t, 3, {3});
    ActiveSkill(t, 4, {4});
    ActiveSkill(t, 5, {5});
    // The ignored action comes first, so the finding for 102 from action 1 shows that the check
    // carries on past it within the same skill.
    ActiveSkill(t, 6, {6, 1});
    PassiveSkill(t, 11, {11});
    PassiveSkill(t, 12, {12});
}

// The check's lines, "I:" for information, "E:" for errors, and whether it succeeded.
struct Outcome {
    // Starts as false, so a configuration that could not be prepared gives an outcome with no
    // lines, which matches none of the cases.
    bool ok = false;
    std::vector<std::string> lines;
};

// The shared skills go in before the case's own rows. A case therefore adds only its units and
// refers to the skills by number.
Outcome Check(const std::function<void(table::ConfigTables&)>& rows) {
    std::unique_ptr<table::Config> config = tabletest::Prepared([&](table::ConfigTables& t) {
        Skills(t);
        rows(t);
    });
    Outcome out;
    if (!config) return out;
    // Capturing starts once the configuration is prepared, so that lines logged during preparation
    // do not mix with those of the check.
    base::LogCapture capture;
    out.ok = console::CheckSummonDeclarations(*config).Ok();
    for (const auto& l : capture.Lines())
        out.lines.push_back((l.level == base::LogLevel::Error ? "E:" : "I:") + l.text);
    return out;
}

// A check that runs to its end logs this line first and last. One that stops early logs it only at
// the start, so a missing second banner marks the stop.
const std::string kBanner = "I:===============CheckConfig=================";

TEST(ConfigCheckTest, FindingsComeByPassRowAndChainAndEachPassLooksAtItsOwnKind) {
    struct Case {
        std::string what;
        std::function<void(table::ConfigTables&)> rows;
        Outcome expected;
    };
    const std::vector<Case> cases = {
        {"every target declared",
         [](table::ConfigTables& t) {
             auto& m = t.Monster.emplace_back();
             m.id = 101;
             m.ActiveSkill = {1, 3};
             m.PassiveSkill = {11};
             // The target may stand anywhere in the list: 102 comes second here. It also covers
             // skill 3, whose 102.5 is read as 102.
             m.SummonUnit = {7, 102};
             auto& w = t.Tower.emplace_back();
             w.id = 201;
             w.ActiveSkill = {2};
             w.SummonUnit = {202};
         },
         {true, {kBanner, kBanner}}},
        {"a monster's undeclared spawn, again from its passive skill after the active chain",
         [](table::ConfigTables& t) {
             auto& m = t.Monster.emplace_back();
             m.id = 101;
             m.ActiveSkill = {1};
             m.PassiveSkill = {11};
             // Only 7 is declared, so the spawn of 102 is reported once for the active skill and
             // once more for the passive one. Equal findings are not merged.
             m.SummonUnit = {7};
         },
         {true, {kBanner, "E:Monster 101 need Summon 102", "E:Monster 101 need Summon 102", kBanner}}},
        {"builds of monsters and spawns of the others are no one's business; 102.5 is 102; a skill twice is twice",
         [](table::ConfigTables& t) {
             auto& m = t.Monster.emplace_back();
             m.id = 101;
             // Skill 2 builds and is skipped, skill 6 gives one finding through its second action,
             // and skill 3 gives one for each time it is listed, which makes three for this
             // monster.
             m.ActiveSkill = {2, 6, 3, 3};
             m.PassiveSkill = {12};
             auto& w = t.Tower.emplace_back();
             w.id = 201;
             w.ActiveSkill = {1, 2};
             w.PassiveSkill = {11};
             auto& g = t.GodTower.emplace_back();
             g.id = 301;
             // A god tower is checked for builds, and this skill only spawns, so the row yields no
             // finding.
             g.ActiveSkill = {1};
             auto& h = t.Hero.emplace_back();
             h.id = 401;
             h.PassiveSkill = {11, 12};
         },
         {true,
          {kBanner, "E:Monster 101 need Summon 102", "E:Monster 101 need Summon 102", "E:Monster 101 need Summon 102",
           "E:Tower 201 need Summon 202", "E:Hero 401 need Summon 202", kBanner}}},
        {"an empty first argument of another kind is passed over",
         [](table::ConfigTables& t) {
             auto& m = t.Monster.emplace_back();
             m.id = 101;
             // Skill 5 builds, which the monster pass does not look at, so its empty argument list
             // is never read.
             m.ActiveSkill = {5};
         },
         {true, {kBanner, kBanner}}},
        {"an empty first argument of the pass's kind stops the check",
         [](table::ConfigTables& t) {
             auto& m = t.Monster.emplace_back();
             m.id = 101;
             // The first skill is reported and the second has no target to read, which ends the
             // whole check: the repeated skill and the tower added below produce no lines.
             m.ActiveSkill = {1, 4, 1};
             auto& w = t.Tower.emplace_back();
             w.id = 201;
             w.ActiveSkill = {2};
         },
         {false, {kBanner, "E:Monster 101 need Summon 102"}}},
        {"a skill without a row stops the check after the lookup's own line",
         [](table::ConfigTables& t) {
             auto& w = t.Tower.emplace_back();
             w.id = 201;
             // No skill has id 0. The finding for the first skill stands, the failed lookup logs
             // its own error, and the last skill is not reached.
             w.ActiveSkill = {2, 0, 2};
         },
         {false, {kBanner, "E:Tower 201 need Summon 202", "E:tabtoy [Error] GetActiveSkillByid failed, id: 0"}}},
    };
    // The checks inside are non-fatal, so one failing case does not hide the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome got = Check(c.rows);
        EXPECT_EQ(got.ok, c.expected.ok);
        EXPECT_EQ(got.lines, c.expected.lines);
    }
}

using consoletest::ConsoleFixture;

TEST_F(ConsoleFixture, TheConsoleCommandChecksTheLoadedConfigurationAndFailsWhereTheCheckStops) {
    GMSystem& console = Start();
    std::shared_ptr<table::Config> config = tabletest::Prepared([](table::ConfigTables& t) {
        Skills(t);
        auto& m = t.Monster.emplace_back();
        m.id = 101;
        // Skill 4 spawns without a target, which makes the check stop and the command fail.
        m.ActiveSkill = {4};
    });
    ResManager::Config = config;
    const base::Status status = console.DoString("CheckConfig");
    // The configuration is shared static state. It is dropped before the expectations, so that it
    // does not reach other tests, such as the one that expects CheckConfig to find none.
    ResManager::Config.reset();
    EXPECT_FALSE(status.Ok());
    EXPECT_TRUE(console.m_GMRecord.CMDList.empty());
}

}  // namespace
