#include "battle/sim/core/StateMachine.h"

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/sim/core/StateCallsHash.h"

namespace {

// Every call of every state, in order, as "<class> <operation>".
std::vector<std::string> g_calls;

template <const char* Name>
class RecordingState : public IState {
public:
    void OnInit(const StateArgs& args) override {
        g_calls.push_back(std::string(Name) + " init " + std::to_string(args.size()));
    }
    void OnEnter(const StateArgs& args) override {
        g_calls.push_back(std::string(Name) + " enter " + std::to_string(args.size()));
    }
    void OnExit() override { g_calls.push_back(std::string(Name) + " exit"); }
    void OnUpdate() override { g_calls.push_back(std::string(Name) + " update"); }
    bool TryEnter(const StateArgs& args) override {
        g_calls.push_back(std::string(Name) + " try");
        return allow && (args.empty() || !args[0].has_value() || std::any_cast<bool>(args[0]));
    }
    bool allow = true;
};

constexpr char kStandName[] = "Stand";
constexpr char kSkillName[] = "Skill";
constexpr char kHeroRunName[] = "HeroRun";
using TestStandState = RecordingState<kStandName>;
using TestSkillState = RecordingState<kSkillName>;
using TestHeroRunState = RecordingState<kHeroRunName>;

// A registry of recording states under the real class names, apart from the program's own.
const StateRegistry& TestRegistry() {
    static const StateRegistry registry = [] {
        StateRegistry r;
        r.Register<TestStandState>("StandState");
        r.Register<TestSkillState>("SkillState");
        r.Register<TestHeroRunState>("HeroRunState");
        return r;
    }();
    return registry;
}

constexpr int32_t Stand = static_cast<int32_t>(HeroState::Stand);
constexpr int32_t Skill = static_cast<int32_t>(HeroState::Skill);
constexpr int32_t HeroRun = static_cast<int32_t>(HeroState::HeroRun);

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    std::unique_ptr<StateMachine> MakeHero() {
        auto fsm = StateMachine::CreateWithInitState(HeroState::Stand, StateArgs{1, 2}, TestRegistry());
        g_calls.clear();
        return fsm;
    }
};

}  // namespace

TEST_F(StateMachineTest, CreatesEveryStateInValueOrderThenEntersTheStart) {
    auto fsm = StateMachine::CreateWithInitState(HeroState::Stand, StateArgs{std::string("unit")}, TestRegistry());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Stand init 1", "Skill init 1", "HeroRun init 1", "Stand try",
                                                 "Stand enter 0"}));
    EXPECT_EQ(fsm->CurrentState(), Stand);
    EXPECT_EQ(fsm->PrevState, nullptr);
    EXPECT_EQ(fsm->GetState(Skill)->fsm, fsm.get());
    EXPECT_NE(fsm->GetState<TestSkillState>(Skill), nullptr);
    EXPECT_EQ(fsm->GetState<TestStandState>(Skill), nullptr);
}

TEST_F(StateMachineTest, PlainCreateHasNoCurrentState) {
    auto fsm = StateMachine::Create<HeroState>({}, TestRegistry());
    EXPECT_EQ(fsm->CurrentState(), StateMachine::NoState);
    EXPECT_EQ(fsm->CurrentClassState(), nullptr);
    g_calls.clear();
    fsm->Update();
    fsm->Fire("SkillComplete");
    fsm->Dispose();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(StateMachineTest, ChangesRaiseTheEventAndKeepThePreviousState) {
    auto fsm = MakeHero();
    std::vector<int32_t> changed;
    fsm->OnStateChanged.Add([&](int32_t v) { changed.push_back(v); });
    IState* stand = fsm->CurrentClassState();

    EXPECT_TRUE(fsm->ChangeState(Skill, StateArgs{true, 5}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Skill try", "Stand exit", "Skill enter 2"}));
    EXPECT_EQ(fsm->PrevState, stand);

    g_calls.clear();
    EXPECT_TRUE(fsm->ChangeState(Skill));  // already there: TryEnter only
    EXPECT_EQ(g_calls, std::vector<std::string>{"Skill try"});

    g_calls.clear();
    fsm->ForceChangeState(Skill);  // re-enters
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Skill exit", "Skill enter 0"}));
    EXPECT_EQ(fsm->PrevState, fsm->GetState(Skill));
    EXPECT_EQ(changed, (std::vector<int32_t>{Skill, Skill}));
}

TEST_F(StateMachineTest, RefusedEntryChangesNothing) {
    auto fsm = MakeHero();
    fsm->ChangeState(Skill);
    IState* prev = fsm->PrevState;
    g_calls.clear();
    EXPECT_FALSE(fsm->ChangeState(HeroRun, StateArgs{false}));
    EXPECT_EQ(g_calls, std::vector<std::string>{"HeroRun try"});
    EXPECT_EQ(fsm->CurrentState(), Skill);
    EXPECT_EQ(fsm->PrevState, prev);
}

TEST_F(StateMachineTest, TriggersMoveOnlyFromTheirSourceStates) {
    auto fsm = MakeHero();
    fsm->Configure(std::vector<StateMachine::Trigger>{
        {"SkillComplete", Skill, HeroRun},
        {"SkillComplete", Skill, Stand},  // same source again: the last target wins
        {"StunComplete", HeroRun, Stand},
    });
    fsm->Fire("SkillComplete");  // in Stand: not a source
    EXPECT_EQ(fsm->CurrentState(), Stand);
    fsm->Fire("NoSuchTrigger");
    EXPECT_EQ(fsm->CurrentState(), Stand);

    fsm->ChangeState(Skill);
    fsm->Fire("SkillComplete");
    EXPECT_EQ(fsm->CurrentState(), Stand);

    fsm->Configure(std::vector<StateMachine::Trigger>{{"SkillComplete", Stand, HeroRun}});
    fsm->Fire("SkillComplete");  // Stand is now a source too, and the target changed
    EXPECT_EQ(fsm->CurrentState(), HeroRun);
}

TEST_F(StateMachineTest, PauseDropsChangesAndUpdates) {
    auto fsm = MakeHero();
    std::vector<int32_t> changed;
    fsm->OnStateChanged.Add([&](int32_t v) { changed.push_back(v); });
    fsm->Pause = true;
    fsm->ForceChangeState(Skill);
    fsm->ForceChangeState(Stand);
    fsm->Update();
    EXPECT_TRUE(fsm->ChangeState(Skill));  // entry is still asked, the change is dropped
    EXPECT_EQ(g_calls, std::vector<std::string>{"Skill try"});
    EXPECT_EQ(fsm->CurrentState(), Stand);
    EXPECT_TRUE(changed.empty());
    fsm->Pause = false;
    fsm->Update();
    EXPECT_EQ(g_calls.back(), "Stand update");
}

// A rate of 1 s with frames of raw 273: due when the accumulated time reaches raw 4096.
TEST_F(StateMachineTest, UpdateRatesCountFramesOfTheirOwnState) {
    auto fsm = MakeHero();
    fsm->Configure(std::vector<StateMachine::UpdateRate>{
        {Stand, Fix64(1), Fix64::Zero}, {Skill, Fix64(1), Fix64::FromRaw(4096 - 273)},  // starts one frame short
    });
    std::vector<int> standFrames;
    for (int frame = 1; frame <= 50; ++frame) {
        g_calls.clear();
        fsm->Update();
        if (!g_calls.empty()) standFrames.push_back(frame);
    }
    EXPECT_EQ(standFrames, (std::vector<int>{16, 32, 48}));

    // Two frames of Stand time are kept while away in Skill (which is due on its first frame).
    fsm->ChangeState(Skill);
    g_calls.clear();
    fsm->Update();
    EXPECT_EQ(g_calls, std::vector<std::string>{"Skill update"});
    fsm->ChangeState(Stand);
    int frames = 0;
    do {
        g_calls.clear();
        fsm->Update();
        ++frames;
    } while (g_calls.empty());
    EXPECT_EQ(frames, 14);

    // States without a rate update every frame.
    fsm->ChangeState(HeroRun);
    g_calls.clear();
    fsm->Update();
    fsm->Update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"HeroRun update", "HeroRun update"}));

    EXPECT_THROW(fsm->Configure(std::vector<StateMachine::UpdateRate>{{Stand, Fix64(2), Fix64::Zero}}), ArgumentError);
}

TEST_F(StateMachineTest, UnknownValuesAndMissingClassesAreErrors) {
    auto fsm = MakeHero();
    EXPECT_THROW(fsm->ChangeState(99), KeyNotFoundError);
    EXPECT_THROW(fsm->GetState(99), KeyNotFoundError);
    try {
        fsm->ForceChangeState(99);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "no state with name 99");
    }
    EXPECT_EQ(fsm->CurrentState(), Stand);

    // TowerState's Stun has no class in the test registry.
    try {
        StateMachine::Create<TowerState>({}, TestRegistry());
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "StunState");
    }
}

TEST_F(StateMachineTest, DisposeExitsTheCurrentState) {
    auto fsm = MakeHero();
    fsm->Dispose();
    EXPECT_EQ(g_calls, std::vector<std::string>{"Stand exit"});
}

namespace {

// A state with fields of its own, which the test changes between hashes.
class FieldsState : public IState {
public:
    STATE_WRITERS(override);
    int64_t count = 0;
    Fix64 time;
};
template <class W>
void FieldsState::WriteState(W& w) const {
    w.Int("count", count);
    w.Fix("time", time);
}
STATE_WRITERS_OF(FieldsState);

}  // namespace

// The hash takes the runs between the states that write fields from tables shared by the machines
// of the same states: every choice of which of the hero's three states write fields (none, all,
// the first, the last, two side by side), with and without update rates, hashes as the writer's
// calls do, before and after the fields and the rates' times change.
TEST(StateMachineHash, EveryChoiceOfStatesWithFieldsHashesAsTheWritersCalls) {
    const char* names[] = {"StandState", "SkillState", "HeroRunState"};
    for (int withFields = 0; withFields < 8; ++withFields) {
        for (bool rated : {false, true}) {
            StateRegistry registry;
            for (int i = 0; i < 3; ++i) {
                if (withFields >> i & 1)
                    registry.Register<FieldsState>(names[i]);
                else
                    registry.Register<TestStandState>(names[i]);
            }
            auto fsm = StateMachine::Create(StateEnumOf<HeroState>(), StateArgs{}, registry);
            if (rated)
                fsm->Configure(std::vector<StateMachine::UpdateRate>{{Skill, Fix64(1), Fix64::Zero},
                                                                     {HeroRun, Fix64(2), Fix64::FromRaw(-5)}});
            const std::string what = "fields " + std::to_string(withFields) + (rated ? " rated" : "");
            ExpectHashAsThroughCalls(*fsm, what);
            for (int32_t value : {Stand, Skill, HeroRun})
                if (auto* state = fsm->GetState<FieldsState>(value)) {
                    state->count = 300 + value;
                    state->time = Fix64::FromRaw(-7 * value);
                }
            fsm->ChangeState(Skill);
            for (int frame = 0; frame < 3; ++frame) fsm->Update();
            ExpectHashAsThroughCalls(*fsm, what + " changed");
        }
    }
}

TEST(StateRegistry, FirstRegistrationOfANameHolds) {
    StateRegistry r;
    EXPECT_TRUE(r.Register<TestStandState>("StandState"));
    EXPECT_FALSE(r.Register<TestSkillState>("StandState"));
    EXPECT_NE(dynamic_cast<TestStandState*>(r.Make("StandState").get()), nullptr);
    EXPECT_EQ(r.Make("SkillState"), nullptr);
}
