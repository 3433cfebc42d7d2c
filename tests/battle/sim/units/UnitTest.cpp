/*
 * Exercises a bare Unit inside a recording battle, from its frame update and skill lists to tags,
 * movement, events and sync state. The fixture builds a fresh unit for each test, and skills,
 * states, buffs and the view append a line to battle.trace when they are called. Tests that
 * compare the whole trace clear it just before the calls they are about. Such a comparison fixes
 * both the order of the calls and that no further ones were made; other tests look at the unit's
 * public fields instead.
 */
#include "battle/sim/units/Unit.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using unittest::Only;
using unittest::RecSkill;
using unittest::TestBattle;

std::vector<int32_t> SkillIds(const std::vector<ActiveSkillBase*>& skills) {
    std::vector<int32_t> out;
    for (auto* s : skills) out.push_back(unittest::RowOf(s));
    return out;
}

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second number is the priority: skill 2 leads with 3, skills 3 and 4 tie at 2, and
        // skill 1 comes last with 1. Changing them breaks the order the tests below expect.
        battle.Skill(1, 1);
        battle.Skill(2, 3);
        battle.Skill(3, 2);
        battle.Skill(4, 2);
        battle.Passive(11);
        battle.Passive(12);
        battle.Finish();
        unit = std::make_unique<Unit>(battle);
        // The property block takes the raw unit pointer, so the unit has to exist first. The state
        // machine gets the same pointer inside a std::any, which can only be read back as exactly
        // Unit*.
        unit->SetProp(std::make_unique<UnitProperty>(battle, unit.get(), 1, Fix64::One, ""));
        unit->Fsm =
            StateMachine::CreateWithInitState(TowerState::Stand, StateArgs{std::any(unit.get())}, unittest::Registry());
        battle.trace.clear();
    }
    // Declared before the unit and so destroyed after it, because the unit is built on this
    // battle.
    TestBattle battle;
    std::unique_ptr<Unit> unit;
};

TEST_F(UnitTest, UpdateStepsStateSkillsAndBuffsUnlessDeadOrPaused) {
    unit->AddActiveSkill(1, 1, false);
    battle.trace.clear();
    unit->Update();
    EXPECT_EQ(battle.trace, std::vector<std::string>({"Stand update", "update 1", "buffs update"}));
    // The first pass is dead but not paused, the second paused but alive, so either flag alone has
    // to stop the whole update.
    for (bool dead : {true, false}) {
        battle.trace.clear();
        unit->IsDead = dead;
        unit->IsPause = !dead;
        unit->Update();
        EXPECT_TRUE(battle.trace.empty());
    }
}

// Skill 1 joins the list from inside skill 2's own update. It is sorted to index 1, behind the
// skill being stepped, so the loop must notice the longer list to reach it in this pass.
TEST_F(UnitTest, SkillAddedWhileSteppingIsSteppedInTheSameFrame) {
    auto* first = dynamic_cast<RecSkill*>(unit->AddActiveSkill(2, 1, false));
    bool added = false;
    first->onUpdate = [&] {
        if (added) return;
        added = true;
        unit->AddActiveSkill(1, 1, false);  // lower priority: sorted behind
    };
    battle.trace.clear();
    unit->Update();
    // Only picks lines by how they start: "Stand update" and "buffs update" are in the trace too
    // but do not count here.
    EXPECT_EQ(Only(battle.trace, "update"), std::vector<std::string>({"update 2", "update 1"}));
}

TEST_F(UnitTest, ActiveSkillsSortByDescendingPriority) {
    for (int32_t id : {1, 3, 2, 4}) unit->AddActiveSkill(id, 1, false);
    // Added as 1, 3, 2, 4 with priorities 1, 2, 3, 2. Only the first and last places are certain;
    // 3 and 4 may stand in the middle either way round.
    const std::vector<int32_t> order = SkillIds(unit->ActiveSkills);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[3], 1);
    // Equal priorities keep the order the battle's sort leaves; lookups take the first of it.
    EXPECT_EQ(unittest::RowOf(unit->GetActiveSkillByID(order[1])), order[1]);
    EXPECT_EQ(unit->GetActiveSkillByID(99), nullptr);
}

TEST_F(UnitTest, LockedSkillsAndSkillsWithoutRowsAreNotKept) {
    // A locked skill is still built and returned with its row, level and unit, but it does not
    // enter the list, so Update does not step it.
    ActiveSkillBase* locked = unit->AddActiveSkill(1, 4, true);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->ActiveSkillDefine->id, 1);
    EXPECT_EQ(locked->Level, 4);
    EXPECT_EQ(locked->unit, unit.get());
    EXPECT_TRUE(unit->ActiveSkills.empty());
    // Id 77 has no row in any table: each of the three adders returns null and leaves its list or
    // slot as it was.
    EXPECT_EQ(unit->AddActiveSkill(77, 1, false), nullptr);
    EXPECT_EQ(unit->AddNormalAttack(77, 1), nullptr);
    EXPECT_EQ(unit->AddPassiveSkill(77, 1), nullptr);
    EXPECT_TRUE(unit->ActiveSkills.empty());
    EXPECT_TRUE(unit->PassiveSkills.empty());
    EXPECT_EQ(unit->NormalAttack, nullptr);
    battle.trace.clear();
    unit->Update();
    EXPECT_TRUE(Only(battle.trace, "update ").empty());
}

TEST_F(UnitTest, RemovalTakesTheLaterOfTwoEqualIdsAndOnlyDestroysPassives) {
    ActiveSkillBase* a = unit->AddActiveSkill(3, 1, false);
    ActiveSkillBase* b = unit->AddActiveSkill(3, 1, false);
    PassiveSkillBase* p1 = unit->AddPassiveSkill(11, 1);
    PassiveSkillBase* p2 = unit->AddPassiveSkill(11, 1);
    // Taken from the list and not from b, since the sort may leave two equal priorities in either
    // order.
    const ActiveSkillBase* later = unit->ActiveSkills[1];
    battle.trace.clear();
    unit->RemoveActiveSkill(3);
    unit->RemovePassiveSkill(11);
    // Unknown ids are ignored: they change neither list and add nothing to the trace compared
    // below.
    unit->RemoveActiveSkill(99);
    unit->RemovePassiveSkill(99);
    ASSERT_EQ(unit->ActiveSkills.size(), 1u);
    EXPECT_NE(unit->ActiveSkills[0], later);
    EXPECT_TRUE(unit->ActiveSkills[0] == a || unit->ActiveSkills[0] == b);
    ASSERT_EQ(unit->PassiveSkills.size(), 1u);
    EXPECT_EQ(unit->PassiveSkills[0], p1);
    // Read after the removal, so a removed passive has to outlive its place in the list, with
    // IsDead set.
    EXPECT_TRUE(p2->IsDead);
    EXPECT_EQ(battle.trace, std::vector<std::string>({"destroy passive 11"}));
}

TEST_F(UnitTest, DisposeDestroysPassivesThenActivesAndKeepsTheNormalAttack) {
    unit->AddPassiveSkill(11, 1);
    unit->AddNormalAttack(1, 1);
    unit->AddActiveSkill(2, 1, false);
    battle.trace.clear();
    unit->Dispose();
    // The normal attack is also an entry of ActiveSkills, which is why skill 1 is destroyed here.
    // Actives go from front to back, so skill 2 with the higher priority comes first.
    EXPECT_EQ(battle.trace, std::vector<std::string>({"destroy passive 11", "destroy active 2", "destroy active 1"}));
    EXPECT_TRUE(unit->ActiveSkills.empty());
    EXPECT_TRUE(unit->PassiveSkills.empty());
    EXPECT_NE(unit->NormalAttack, nullptr);
}

TEST_F(UnitTest, SkillLevelUpLevelsTheNormalAttackTwice) {
    unit->AddNormalAttack(1, 1);
    unit->AddActiveSkill(2, 1, false);
    unit->AddPassiveSkill(12, 1);
    battle.trace.clear();
    unit->SkillLevelUp(3);
    // Skill 1 is levelled once through NormalAttack and once more in the walk over ActiveSkills,
    // where it stands behind skill 2. The passive leaves no line, so its level is checked
    // directly.
    EXPECT_EQ(battle.trace, std::vector<std::string>({"levelup 1 3", "levelup 2 3", "levelup 1 3"}));
    EXPECT_EQ(unit->PassiveSkills[0]->Level, 3);
}

TEST_F(UnitTest, CooldownResetAndRandomRates) {
    struct Case {
        SkillTriggerType type;
        bool reset;
    } cases[] = {{SkillTriggerType::None, false},
                 {SkillTriggerType::CD, true},
                 {SkillTriggerType::Random, false},
                 {SkillTriggerType::CDRandom, true},
                 {SkillTriggerType::NormalAttackCount, false},
                 {SkillTriggerType::CDMP, false}};
    for (const Case& c : cases) {
        ActiveSkillBase* s = unit->AddActiveSkill(1, 1, false);
        s->SkillTriggerType = c.type;
        s->CD = Fix64(5);
    }
    unit->ResetSkillCD();
    for (size_t i = 0; i < unit->ActiveSkills.size(); ++i) {
        const ActiveSkillBase* s = unit->ActiveSkills[i];
        // The expectation comes from the skill's own type and not from its index: the list is
        // sorted, and six equal priorities need not keep the order of the cases.
        const bool reset =
            s->SkillTriggerType == SkillTriggerType::CD || s->SkillTriggerType == SkillTriggerType::CDRandom;
        EXPECT_EQ(s->CD, reset ? Fix64::Zero : Fix64(5));
    }
    const uint64_t before = battle.random.random.randSeed;
    unit->ResetSkillRandomRate();
    // Exactly one draw for each of the six skills, whatever its trigger type. Skipping the types
    // that are not random would shift the battle's later random numbers.
    EXPECT_EQ(battle.random.random.randSeed, TestBattle::After(before, 6));
    for (const ActiveSkillBase* s : unit->ActiveSkills) {
        EXPECT_GE(s->SkillRandomRate, 0);
        EXPECT_LT(s->SkillRandomRate, 100);
    }
}

TEST_F(UnitTest, TagFilters) {
    unit->Tags.AddTags({static_cast<int32_t>(table::Tag::Tower), 5});
    // An empty list does not restrict. TagsList needs each of its tags, so {5, 6} fails for want
    // of 6, while one carried tag in ExceptTagsList is enough to refuse.
    struct Case {
        std::vector<int32_t> tags, except, team;
        bool match;
    } cases[] = {{{}, {}, {}, true},   {{5}, {}, {}, true}, {{5, 6}, {}, {}, false},
                 {{}, {5}, {}, false}, {{}, {6}, {}, true}, {{}, {}, {static_cast<int32_t>(table::Tag::Tower)}, true}};
    for (const Case& c : cases) {
        table::TargetArgs args;
        args.TagsList = c.tags;
        args.ExceptTagsList = c.except;
        args.TeamList = c.team;
        EXPECT_EQ(unit->IsMatchTags(args, nullptr), c.match);
    }
}

// A tag is carried while any of its additions stands, whatever its number (low tags answer from
// bits kept beside the list): each answer agrees with the listed tags.
TEST_F(UnitTest, ATagStaysUntilEachAdditionIsUndoneAtEveryTagNumber) {
    TagMrg& tags = unit->Tags;
    // 63, 64 and 65 lie on both sides of the width of a 64-bit word; -1 and 1000 cannot be bit
    // positions in one.
    const std::vector<int32_t> numbers = {-1, 0, 1, 45, 63, 64, 65, 1000};
    const auto carries = [&](std::vector<int32_t> expected) {
        for (int32_t t : numbers) {
            SCOPED_TRACE("tag " + std::to_string(t));
            const bool listed =
                std::any_of(tags.Tags.begin(), tags.Tags.end(), [t](const auto& item) { return item.first == t; });
            EXPECT_EQ(tags.HasTag(t), listed);
            EXPECT_EQ(tags.HasTag(t), std::find(expected.begin(), expected.end(), t) != expected.end());
        }
    };
    // Walks a copy, because CleanTags changes the list being read. It clears the tags the unit
    // starts with.
    for (const auto& item : std::vector<std::pair<int32_t, int32_t>>(tags.Tags.begin(), tags.Tags.end()))
        tags.CleanTags({item.first});
    tags.AddTags(numbers);
    // Now 0, 63 and 64 have two additions and the others one, so undoing each number once leaves
    // just these three.
    tags.AddTags({0, 63, 64});
    carries(numbers);
    tags.RemoveTags(numbers);
    carries({0, 63, 64});
    tags.RemoveTags({63});
    tags.CleanTags({64});
    carries({0});
    tags.AddTags({-1, 63});
    // Tag 0 has one addition left and is removed twice: the surplus removal must do no harm.
    tags.RemoveTags({0, 0});
    carries({-1, 63});
    // A copy has to bring the bits along with the list, or HasTag would answer differently on it.
    TagMrg copy = tags;
    EXPECT_TRUE(copy.HasTag(63));
    EXPECT_FALSE(copy.HasTag(0));
}

TEST_F(UnitTest, UnitsOtherThanMonstersAndHeroesDoNotMove) {
    UnitViewRecorder view(battle.trace, "");
    unit->View = &view;
    unit->Prop->Height = Fix64(1);
    // The ground height of 2 plus the unit's own Height of 1 gives the y of 3 expected below, in
    // place of the 7 it was set to.
    battle.gridHeight = Fix64(2);
    unit->Prop->Pos(FixVector3(Fix64(3), Fix64(7), Fix64(4)));
    EXPECT_FALSE(unit->MoveToTarget(FixVector2(Fix64(5), Fix64(4))));
    EXPECT_EQ(unit->Prop->Pos(), FixVector3(Fix64(3), Fix64(3), Fix64(4)));  // height reset, ground kept
    EXPECT_EQ(Only(battle.trace, "face").size(), 1u);
    // The unit already stands at (3, 4), so the target counts as reached and the call returns
    // true.
    EXPECT_TRUE(unit->MoveToTarget(FixVector2(Fix64(3), Fix64(4))));
    // Watching: the first target, unless it is the unit itself.
    battle.trace.clear();
    unit->WatchTarget();
    unit->Targets = {unit.get()};
    unit->WatchTarget();
    Unit other(battle);
    unit->Targets = {&other};
    unit->WatchTarget();
    EXPECT_EQ(battle.trace, std::vector<std::string>({"face unit"}));
}

TEST_F(UnitTest, EventsReachTheirHandlers) {
    std::vector<std::string> got;
    unit->OnDead.Add([&] { got.push_back("dead"); });
    unit->OnKill.Add([&](Unit* u) { got.push_back(u == unit.get() ? "kill self" : "kill"); });
    unit->OnHeal.Add([&] { got.push_back("heal"); });
    unit->DispatchDead();
    unit->DispatchKill(unit.get());
    unit->DispathHeal();
    unit->DispatchTowerHpZero();  // no handler: nothing
    unit->DispathNormalAttackCDChanged();
    EXPECT_EQ(got, std::vector<std::string>({"dead", "kill self", "heal"}));
}

TEST_F(UnitTest, SyncStateCoversTheBaseFieldsAndChangesWithThem) {
    unit->AddActiveSkill(2, 1, false);
    unit->Prop->ID = 9;
    unittest::FieldList a;
    unit->WriteSyncState(a);
    EXPECT_EQ(std::string(unit->KindName()), "Unit");
    EXPECT_NE(std::find(a.lines.begin(), a.lines.end(), "ID=9"), a.lines.end());
    EXPECT_NE(std::find(a.lines.begin(), a.lines.end(), "State=1"), a.lines.end());
    // Only a skill's cooldown changes between the two dumps, so the skills have to be part of the
    // written state.
    unit->ActiveSkills[0]->CD = Fix64(1);
    unittest::FieldList b;
    unit->WriteSyncState(b);
    EXPECT_NE(a.lines, b.lines);
}

}  // namespace
