#pragma once
// The state machine of units and of the touch-input handler. It is built from a state enumeration:
// for each value, in ascending order, it makes the state class named after the value plus "State"
// and initialises it. States are addressed by their value as an integer. On top of plain changes it
// offers named triggers (from any of a set of states to one target), a lower update rate per state,
// a pause switch and a state-changed event.
//
// Errors (unknown values, missing classes, a second rate for a state) are raised, not caught.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/core/IState.h"
#include "battle/sim/core/StateEnum.h"
#include "battle/sim/core/StateRegistry.h"

class StateMachine {
public:
    // Configuration input of a trigger: from one state to another under a name.
    struct Trigger {
        std::string name;
        int32_t from = 0;
        int32_t to = 0;
    };
    struct TriggerState {
        std::vector<int32_t> fromStates;  // no duplicates, in order of configuration
        int32_t toState = 0;
    };
    // The state gets OnUpdate whenever its accumulated time reaches time; nowTime is the time
    // accumulated since its last update (the starting value counts).
    struct UpdateRate {
        int32_t state = 0;
        Fix64 time;
        Fix64 nowTime;
    };

    // The value CurrentState answers before the first change (no enumeration uses it).
    static constexpr int32_t NoState = -1;

    // One initialised state object per value; no current state.
    static std::unique_ptr<StateMachine> Create(const StateEnumInfo& type, const StateArgs& args,
                                                const StateRegistry& registry);
    // Create, then the guarded change to startState with no arguments.
    static std::unique_ptr<StateMachine> CreateWithInitState(const StateEnumInfo& type, int32_t startState,
                                                             const StateArgs& args, const StateRegistry& registry);

    template <class E>
        requires std::is_enum_v<E>
    static std::unique_ptr<StateMachine> Create(const StateArgs& args, const StateRegistry& registry) {
        return Create(StateEnumOf<E>(), args, registry);
    }
    template <class E>
        requires std::is_enum_v<E>
    static std::unique_ptr<StateMachine> CreateWithInitState(E startState, const StateArgs& args,
                                                             const StateRegistry& registry) {
        return CreateWithInitState(StateEnumOf<E>(), static_cast<int32_t>(startState), args, registry);
    }

    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine() = default;

    // Guarded change: the target's TryEnter decides. True also when the change is then skipped
    // (paused, or already in that state). An unknown value raises KeyNotFoundError.
    bool ChangeState(int32_t state, const StateArgs& args = {});
    // The change without TryEnter; re-entering the current state runs OnExit and OnEnter again.
    void ForceChangeState(int32_t state, const StateArgs& args = {});
    // The change itself. An unknown value raises "no state with name <value name>".
    void ChangeState(int32_t state, bool force, const StateArgs& args);
    // The guarded change to the trigger's target when the current state is one of its sources.
    void Fire(std::string_view triggerName, const StateArgs& args = {});

    template <class E>
        requires std::is_enum_v<E>
    bool ChangeState(E state, const StateArgs& args = {}) { return ChangeState(static_cast<int32_t>(state), args); }
    template <class E>
        requires std::is_enum_v<E>
    void ForceChangeState(E state, const StateArgs& args = {}) { ForceChangeState(static_cast<int32_t>(state), args); }

    void Configure(const std::vector<Trigger>& triggers);
    // The named trigger as configured, none when it never was (a developer tool reads it).
    const TriggerState* FindTrigger(std::string_view name) const {
        if (!triggerMap) return nullptr;
        const auto it = triggerMap->find(name);
        return it == triggerMap->end() ? nullptr : &it->second;
    }
    // A second rate for the same state raises ArgumentError.
    void Configure(const std::vector<UpdateRate>& updateRates);

    // One frame: nothing while paused; a state with an update rate is updated only when its time
    // is due.
    void Update();

    // The current state's value; NoState before the first change. currentValue is set with
    // currentState, to the key of the state it points to.
    int32_t CurrentState() const { return currentState ? currentValue : NoState; }
    IState* CurrentClassState() const { return currentState; }
    // An unknown value raises KeyNotFoundError.
    IState* GetState(int32_t state) const;
    // The value's state object when it is a T, else null.
    template <class T>
    T* GetState(int32_t state) const {
        const Entry* e = Find(state);
        return e ? dynamic_cast<T*>(e->state.get()) : nullptr;
    }

    // OnExit of the current state (nothing without one); the states stay.
    void Dispose();

    // Every state's own fields, in value order, and the update rates' accumulated times.
    STATE_WRITERS();

    // Raised after each change with the new value.
    base::Event<int32_t> OnStateChanged;
    // While set, every change request is dropped and Update does nothing.
    bool Pause = false;
    // The state that was current before the last change; none at first.
    IState* PrevState = nullptr;

private:
    StateMachine() = default;
    std::string ValueName(int32_t state) const;
    UpdateRate* RateOf(int32_t state);
    void DispatchStateChanged(int32_t state);

    // The states in ascending value order with the values' names, one list made once per unit
    // (a handful of states: a search of the sorted list beats the map's nodes).
    struct Entry {
        int32_t value;
        std::string_view name;
        std::unique_ptr<IState> state;
        StateKind kind;  // the name as the group kind of the state's synced fields
    };
    std::vector<Entry> states;
    const Entry* Find(int32_t state) const;
    using TriggerMap = std::map<std::string, TriggerState, std::less<>>;
    // Never changed in place: machines configured with the same list share one map, and a later
    // Configure gives the machine its own changed copy.
    std::shared_ptr<const TriggerMap> triggerMap;
    std::optional<std::map<int32_t, UpdateRate>> updateRateMap;
    IState* currentState = nullptr;
    int32_t currentValue = 0;  // the value of currentState (read by CurrentState every frame)
    // The current state's update rate, none without one: looked up at each change (the map's
    // entries stay where they are once configured).
    UpdateRate* currentRate = nullptr;
    // The state hash's steps over the runs between the states that write fields (the others' kinds
    // and values are fixed), made at the second hash (the first walks, so that a run hashed only
    // once builds no tables) and shared by the machines of the same states.
    struct HashPlan;
    mutable std::shared_ptr<const HashPlan> hashPlan;
    [[gnu::noinline]] const HashPlan& MakePlan() const;
};
