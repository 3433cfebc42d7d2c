// The shared unit states: standing, stunned, casting and the dummy's repeated cast, on real units
// of a test side with skills the tests drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"

namespace {

using unittest::TestBattle;

// A skill whose validity the test sets; it counts what the states ask of it.
class ScriptSkill : public NormalAttackBase {
public:
    // The flag decides which branch the states take, since they treat a normal attack differently
    // from other skills.
    explicit ScriptSkill(bool normal) : m_normal(normal) {}
    bool IsNormalAttack() const override { return m_normal; }
    bool IsValid(bool) override { return valid; }
    void StartSkill(const std::vector<std::any>&, const std::vector<std::any>&) override { ++starts; }
    // Stores the frame number at the moment of the action, or 0 when the test has not linked a
    // counter.
    void StartAction() override { actions.push_back(frame ? *frame : 0); }
    void EndSkill() override { ++ends; }
    bool valid = false;
    int32_t starts = 0;
    int32_t ends = 0;
    std::vector<int32_t> actions;
    // Borrowed from the fixture's counter, not owned; it has to outlive the skill.
    const int32_t* frame = nullptr;

private:
    bool m_normal;
};

// Active skills and normal attacks both come out as ScriptSkill, which is what lets the tests cast
// them back with dynamic_cast.
class ScriptFactory : public ISkillFactory {
public:
    std::unique_ptr<ActiveSkillBase> NewActiveSkill(bool locked) override {
        auto s = std::make_unique<ScriptSkill>(false);
        s->Islocked = locked;
        return s;
    }
    std::unique_ptr<NormalAttackBase> NewNormalAttack() override { return std::make_unique<ScriptSkill>(true); }
    std::unique_ptr<PassiveSkillBase> NewPassiveSkill() override { return std::make_unique<PassiveSkillBase>(); }
    std::unique_ptr<BuffManagerBase> NewBuffManager() override { return std::make_unique<BuffManagerBase>(); }
};

constexpr int32_t kAttack = 500, kSkill = 501;

class StatesTest : public ::testing::Test {
protected:
    // The factory, states and map go in before a unit is built, and the rows before Finish, which
    // builds the indexes over them. The order of the two skill rows matters as well: tests later
    // edit the attack as ActiveSkill[0] and the other skill as ActiveSkill[1].
    void SetUp() override {
        b.skillFactory = &factory;
        b.states = UnitStates().get();
        b.map = &map;
        table::ActiveSkillDefine& attack = b.Skill(kAttack, 1);
        attack.AnimAttackTime = Fix64::FromRaw(2048);  // 0.5 s
        attack.SkillTime = Fix64(1);
        attack.Anim = table::AnimState::attack;
        // Writes through attack are finished by now, because adding another row may move the first
        // one.
        table::ActiveSkillDefine& skill = b.Skill(kSkill, 2);
        skill.AnimAttackTime = Fix64::FromRaw(2048);
        skill.SkillTime = Fix64(1);
        table::TowerDefine tower;
        tower.id = 101;
        tower.TowerType = 1;
        tower.Level = 1;
        tower.NormalAttack = kAttack;
        b.config.Tower.push_back(tower);
        table::HeroDefine hero;
        hero.id = 1001;
        hero.Life = {20};
        hero.NormalAttack = kAttack;
        hero.ActiveSkill = {kSkill};
        b.config.Hero.push_back(hero);
        b.Finish();
    }
    // The fixture keeps the ownership in keep, so the returned pointer stays usable until the test
    // ends.
    Tower* MakeTower() {
        auto t = std::make_shared<Tower>(b, *b.config.GetTowerByid(101), false, false, 1);
        t->Prop->ID = 7;
        t->View = &view;
        t->Init();
        t->StartWork();
        keep.push_back(t);
        return t.get();
    }
    // Needs a unit that has a normal attack made by ScriptFactory; on a unit without one this
    // would dereference null.
    ScriptSkill& Attack(Unit& u) { return *dynamic_cast<ScriptSkill*>(u.NormalAttack); }
    // One logic frame of the unit: the battle's timer, then the unit.
    void Frame(Unit& u) {
        // Counting first makes the first update frame 1, the number StartAction then records.
        ++frame;
        b.timer.Update();
        u.Update();
    }
    int32_t State(const Unit& u) const { return u.Fsm->CurrentState(); }
    int32_t Draws(uint64_t from) const { return b.DrawsSince(from); }

    TestBattle b;
    unittest::NoMap map;
    ScriptFactory factory;
    // Has to be declared before view, which is constructed from it.
    std::vector<std::string> lines;
    UnitViewRecorder view{lines, ""};
    // Declared after the battle, factory and view, so the towers are destroyed before the things
    // they refer to.
    std::vector<std::shared_ptr<Unit>> keep;
    int32_t frame = 0;
};

TEST_F(StatesTest, StandCastsTheFirstValidSkillInTheSameFrame) {
    Tower* t = MakeTower();
    Attack(*t).frame = &frame;
    for (int i = 0; i < 3; ++i) Frame(*t);
    EXPECT_EQ(State(*t), static_cast<int32_t>(TowerState::Stand));
    // Two frames after entering, the stand animation plays at the attack speed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "play 2 1"), lines.end());
    // Becoming valid between two frames is enough: the next update both finds the skill and enters
    // the cast.
    Attack(*t).valid = true;
    Frame(*t);
    EXPECT_EQ(State(*t), static_cast<int32_t>(TowerState::Skill));
    EXPECT_EQ(Attack(*t).starts, 1);
}

// Runs a cast for each row and compares the frames of its actions and its end. The tower enters
// the cast in frame 1, so the nth update of the cast is frame n + 1. For the double cast the
// actions fall at 0.25 s and 0.75 s: 1024 / 273 needs 4 updates (frame 5) and 3072 / 273 needs 12
// (frame 13).
TEST_F(StatesTest, SkillTimesItsActionsAndItsEnd) {
    struct Case {
        const char* name;
        int64_t attackRaw, skillRaw;   // AnimAttackTime, SkillTime
        int32_t cdRate;                // NormalAttackCDRateBuff
        int32_t comboRate;             // ComboNormalAttackRate
        std::vector<int32_t> actions;  // frames of StartAction (entered at frame 1)
        int32_t complete;              // frame of "SkillComplete"
        // The speed multiplies both effects: attack speed +100 % gives 2, a double cast gives 2,
        // and together they give 4.
        const char* speed;             // the first play line
    } cases[] = {
        // 0.5 s is 7.5 frames: the action in the 8th update, the end in the 16th (15 x 273 < 4096).
        {"single cast", 2048, 4096, 0, 0, {9}, 17, "play 3 1"},
        {"a wind-up past the end fires both in one frame", 4096, 2048, 0, 0, {17}, 17, "play 3 1"},
        {"attack speed +100 % halves both", 2048, 4096, 100, 0, {5}, 9, "play 3 2"},
        {"double cast: two actions at the halves", 2048, 4096, 0, 100, {5, 13}, 17, "play 3 2"},
        {"double cast at double speed", 2048, 4096, 100, 100, {3, 7}, 9, "play 3 4"},
    };
    for (const Case& c : cases) {
        // The row is rewritten in place before the tower is made, so each case starts with its own
        // times.
        table::ActiveSkillDefine& row = b.config.ActiveSkill[0];
        row.AnimAttackTime = Fix64::FromRaw(c.attackRaw);
        row.SkillTime = Fix64::FromRaw(c.skillRaw);
        frame = 0;
        lines.clear();
        Tower* t = MakeTower();
        t->Prop->normalAttackCDRateBuff = Fix64(c.cdRate);
        t->Prop->ComboNormalAttackRate = Fix64(c.comboRate);
        ScriptSkill& attack = Attack(*t);
        attack.frame = &frame;
        attack.valid = true;
        int32_t completed = 0;
        // Zero means not finished yet; the 30 frames leave room beyond the latest expected end,
        // frame 17.
        for (int i = 0; i < 30 && !completed; ++i) {
            Frame(*t);
            // Without this the tower would start another cast as soon as it stood again, and the
            // counts would cover more than one.
            attack.valid = false;
            if (State(*t) == static_cast<int32_t>(TowerState::Stand) && frame > 1) completed = frame;
        }
        EXPECT_EQ(attack.actions, c.actions) << c.name;
        EXPECT_EQ(completed, c.complete) << c.name;
        EXPECT_EQ(attack.ends, 1) << c.name;
        std::vector<std::string> plays;
        for (const auto& l : lines)
            if (l.rfind("play 3", 0) == 0) plays.push_back(l);
        ASSERT_FALSE(plays.empty()) << c.name;
        EXPECT_EQ(plays[0], c.speed) << c.name;
    }
}

TEST_F(StatesTest, EnteringASkillDrawsTheComboFirst) {
    // A normal attack: the combo draw, then one rate draw per active skill; any other skill only
    // the combo draw, even at a rate of 0, and its rate becomes 100.
    Tower* t = MakeTower();
    // Priority 2 beats the attack's 1, so this skill lands at index 0 of the list.
    t->AddActiveSkill(kSkill, 1, false);
    ASSERT_EQ(t->ActiveSkills.size(), 2u);
    auto* other = dynamic_cast<ScriptSkill*>(t->ActiveSkills[0]);  // higher priority first
    // Taken right before the change of state, so draws made while building the tower do not count.
    uint64_t seed = b.random.random.randSeed;
    // std::any matches the exact stored type, so the pointer is cast to the base class before it
    // is wrapped.
    t->Fsm->ChangeState(static_cast<int32_t>(TowerState::Skill),
                        StateArgs{std::any(static_cast<ActiveSkillBase*>(t->NormalAttack))});
    // One combo draw plus one rate draw for each of the two active skills.
    EXPECT_EQ(Draws(seed), 3);
    t->Fsm->ChangeState(static_cast<int32_t>(TowerState::Stand));
    // A value other than 100, so that the check below proves the entry overwrote it.
    other->SkillRandomRate = 7;
    seed = b.random.random.randSeed;
    t->Fsm->ChangeState(static_cast<int32_t>(TowerState::Skill),
                        StateArgs{std::any(static_cast<ActiveSkillBase*>(other))});
    EXPECT_EQ(Draws(seed), 1);
    EXPECT_EQ(other->SkillRandomRate, 100);
}

// The tower enters the cast in frame 1 and its action would come in frame 9, so a target that dies
// in between stops it before any action. The cooldown of 3 is there to show that abandoning the
// cast resets it to zero.
TEST_F(StatesTest, ACastWhoseTargetDiedBeforeItsActionIsAbandoned) {
    Tower* t = MakeTower();
    auto victim = std::make_shared<Unit>(b);
    ScriptSkill& attack = Attack(*t);
    attack.valid = true;
    attack.Targets = {victim.get()};
    attack.CD = Fix64(3);
    Frame(*t);
    ASSERT_EQ(State(*t), static_cast<int32_t>(TowerState::Skill));
    victim->IsDead = true;
    // Keeps the tower from casting again once it is back in Stand, which would hide the result.
    attack.valid = false;
    Frame(*t);
    EXPECT_EQ(State(*t), static_cast<int32_t>(TowerState::Stand));
    EXPECT_EQ(attack.CD, Fix64::Zero);
    EXPECT_TRUE(attack.actions.empty());

    // The hero abandons only his normal attack.
    b.info.hero.ID = 1001;
    b.unlocked = {kSkill};
    auto hero = std::make_shared<Hero>(b, *b.config.GetHeroByid(1001));
    hero->Init();
    // Picks the skill that is not the normal attack without relying on the order of the list.
    ActiveSkillBase* skill = hero->ActiveSkills[0]->IsNormalAttack() ? hero->ActiveSkills[1] : hero->ActiveSkills[0];
    skill->Targets = {victim.get()};
    // The victim is already dead here, yet the hero stays in this cast; the same target ends his
    // normal attack further down.
    hero->Fsm->ForceChangeState(HeroState::Skill, StateArgs{std::any(skill)});
    hero->Update();
    EXPECT_EQ(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Skill));
    hero->NormalAttack->Targets = {victim.get()};
    hero->Fsm->ForceChangeState(HeroState::Skill,
                                StateArgs{std::any(static_cast<ActiveSkillBase*>(hero->NormalAttack))});
    hero->Update();
    EXPECT_EQ(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand));
}

TEST_F(StatesTest, TheHeroCastsOnlyHisNormalAttackAndAutoCastSkillsByHimself) {
    b.info.hero.ID = 1001;
    b.unlocked = {kSkill};
    auto hero = std::make_shared<Hero>(b, *b.config.GetHeroByid(1001));
    hero->Init();
    // Every skill but the normal attack is ready, so what holds the hero in Stand is the missing
    // auto-cast flag.
    for (ActiveSkillBase* s : hero->ActiveSkills) dynamic_cast<ScriptSkill*>(s)->valid = !s->IsNormalAttack();
    hero->Update();
    EXPECT_EQ(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand));
    // Changing the row reaches the hero already built, with no second Finish.
    b.config.ActiveSkill[1].IsAutoCast = true;
    hero->Update();
    EXPECT_EQ(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Skill));
}

// The skill is never made valid, so the dummy casts on its interval alone. An interval of 1 s is
// 15 frames: 31 frames hold the casts at 15 and 30 but not one at 45.
TEST_F(StatesTest, ADummyCastsEveryIntervalUntilItDies) {
    auto dummy = std::make_shared<Unit>(b);
    dummy->SetProp(std::make_unique<UnitProperty>(b, dummy.get(), 1, Fix64::One, ""));
    auto* skill = dynamic_cast<ScriptSkill*>(dummy->AddActiveSkill(kSkill, 1, false));
    skill->frame = &frame;
    dummy->Fsm = StateMachine::Create<DummyState>(StateArgs{std::any(dummy.get()), std::any(Fix64(1))}, *b.states);
    dummy->Fsm->ChangeState(DummyState::DummySkill);
    for (int i = 0; i < 31; ++i) Frame(*dummy);
    EXPECT_EQ(skill->actions, (std::vector<int32_t>{15, 30}));
    dummy->IsDead = true;
    // Long enough for two more intervals, so an unchanged count shows that death stopped the
    // casting.
    for (int i = 0; i < 30; ++i) Frame(*dummy);
    EXPECT_EQ(skill->actions.size(), 2u);
}

TEST_F(StatesTest, StunPlaysTheStandAnimationAndWaits) {
    Tower* t = MakeTower();
    t->Fsm->ChangeState(static_cast<int32_t>(TowerState::Stun));
    lines.clear();
    // A ready attack would pull a standing tower into a cast at once; the stunned one must ignore
    // it for all five frames.
    Attack(*t).valid = true;
    for (int i = 0; i < 5; ++i) Frame(*t);
    EXPECT_EQ(State(*t), static_cast<int32_t>(TowerState::Stun));
    // The trigger alone ends the stun, and the state changes without waiting for another update.
    t->Fsm->Fire(StunCompleteTrigger);
    EXPECT_EQ(State(*t), static_cast<int32_t>(TowerState::Stand));
}

}  // namespace
