#include "battle/sim/core/StateMachine.h"

#include <algorithm>
#include <stdexcept>

#include "base/Format.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"

namespace {

[[noreturn]] void ThrowMissingKey(int32_t key) {
    throw KeyNotFoundError(base::Format("The given key '{0}' was not present in the dictionary.", key));
}

}  // namespace

std::unique_ptr<StateMachine> StateMachine::Create(const StateEnumInfo& type, const StateArgs& args,
                                                   const StateRegistry& registry) {
    // Ascending numeric order (values are unique, so any correct sort gives the same order).
    ScratchList<StateEnumValue> sorted;
    std::vector<StateEnumValue>& values = *sorted;
    values.assign(type.Values.begin(), type.Values.end());
    for (size_t i = 1; i < values.size(); ++i) {
        const StateEnumValue v = values[i];
        size_t j = i;
        for (; j > 0 && values[j - 1].value > v.value; --j) values[j] = values[j - 1];
        values[j] = v;
    }

    std::unique_ptr<StateMachine> fsm(new StateMachine());
    fsm->states.reserve(values.size());
    for (const StateEnumValue& v : values) {
        const std::string className = std::string(v.name) + "State";
        std::unique_ptr<IState> state = registry.Make(className);
        if (!state) throw KeyNotFoundError(className);
        state->fsm = fsm.get();
        state->OnInit(args);
        // Sorted: a repeated value follows its first.
        if (!fsm->states.empty() && fsm->states.back().value == v.value)
            throw ArgumentError(base::Format("An item with the same key has already been added. Key: {0}", v.value));
        fsm->states.push_back(Entry{v.value, v.name, std::move(state), StateKind(v.name, v.hash)});
    }
    return fsm;
}

std::unique_ptr<StateMachine> StateMachine::CreateWithInitState(const StateEnumInfo& type, int32_t startState,
                                                                const StateArgs& args, const StateRegistry& registry) {
    std::unique_ptr<StateMachine> fsm = Create(type, args, registry);
    fsm->ChangeState(startState, StateArgs{});
    return fsm;
}

bool StateMachine::ChangeState(int32_t state, const StateArgs& args) {
    IState* target = GetState(state);
    if (!target->TryEnter(args)) return false;
    ChangeState(state, false, args);
    return true;
}

void StateMachine::ForceChangeState(int32_t state, const StateArgs& args) { ChangeState(state, true, args); }

const StateMachine::Entry* StateMachine::Find(int32_t state) const {
    const auto it = std::lower_bound(states.begin(), states.end(), state,
                                     [](const Entry& e, int32_t value) { return e.value < value; });
    return it != states.end() && it->value == state ? &*it : nullptr;
}

void StateMachine::ChangeState(int32_t state, bool force, const StateArgs& args) {
    if (Pause) return;
    const Entry* entry = Find(state);
    if (!entry) throw std::runtime_error("no state with name " + ValueName(state));
    IState* target = entry->state.get();
    if (target == currentState && !force) return;
    PrevState = currentState;
    if (currentState) currentState->OnExit();
    currentState = target;
    currentValue = state;
    currentRate = RateOf(state);
    target->OnEnter(args);
    DispatchStateChanged(state);
}

void StateMachine::Fire(std::string_view triggerName, const StateArgs& args) {
    if (!triggerMap || !currentState) return;
    const auto it = triggerMap->find(triggerName);
    if (it == triggerMap->end()) return;
    const int32_t current = CurrentState();
    for (const int32_t from : it->second.fromStates) {
        if (from == current) {
            ChangeState(it->second.toState, args);
            return;
        }
    }
}

void StateMachine::Configure(const std::vector<Trigger>& triggers) {
    // Every unit of a kind configures the same list: its map is made once per thread and shared.
    struct Made {
        std::vector<Trigger> triggers;
        std::shared_ptr<const TriggerMap> map;
    };
    thread_local std::vector<Made> made;
    constexpr size_t kMadeLimit = 32;
    const auto same = [&triggers](const std::vector<Trigger>& other) {
        if (other.size() != triggers.size()) return false;
        for (size_t i = 0; i < other.size(); ++i)
            if (other[i].name != triggers[i].name || other[i].from != triggers[i].from || other[i].to != triggers[i].to)
                return false;
        return true;
    };
    const bool fresh = !triggerMap;
    if (fresh)
        for (const Made& m : made)
            if (same(m.triggers)) {
                triggerMap = m.map;
                return;
            }
    auto map = fresh ? std::make_shared<TriggerMap>() : std::make_shared<TriggerMap>(*triggerMap);
    for (const Trigger& t : triggers) {
        TriggerState& ts = (*map)[t.name];
        bool known = false;
        for (const int32_t from : ts.fromStates) known = known || from == t.from;
        if (!known) ts.fromStates.push_back(t.from);
        ts.toState = t.to;
    }
    triggerMap = std::move(map);
    if (fresh && made.size() < kMadeLimit) made.push_back(Made{triggers, triggerMap});
}

void StateMachine::Configure(const std::vector<UpdateRate>& updateRates) {
    if (!updateRateMap) updateRateMap.emplace();
    for (const UpdateRate& rate : updateRates) {
        const bool added = updateRateMap->emplace(rate.state, rate).second;
        if (currentState) currentRate = RateOf(currentValue);
        if (!added)
            throw ArgumentError(base::Format("An item with the same key has already been added. Key: {0}", rate.state));
    }
}

StateMachine::UpdateRate* StateMachine::RateOf(int32_t state) {
    if (!updateRateMap) return nullptr;
    const auto it = updateRateMap->find(state);
    return it == updateRateMap->end() ? nullptr : &it->second;
}

void StateMachine::Update() {
    if (Pause || !currentState) return;
    if (UpdateRate* rate = currentRate) {
        rate->nowTime = rate->nowTime + BattleDefine::FrameLen;
        if (rate->nowTime < rate->time) return;
        // Any excess over the rate is dropped on purpose.
        rate->nowTime = Fix64::Zero;
    }
    currentState->OnUpdate();
}

int32_t StateMachine::CurrentState() const {
    // currentValue is set with currentState, to the key of the state it points to.
    return currentState ? currentValue : NoState;
}

IState* StateMachine::GetState(int32_t state) const {
    const Entry* entry = Find(state);
    if (!entry) ThrowMissingKey(state);
    return entry->state.get();
}

template <class W>
void StateMachine::WriteState(W& w) const {
    // Only a state's own fields go through its virtual writer: what lies between two states (the
    // one's end, the next one's kind and value) is one run of fields, the list's end and the update
    // rates the last one.
    const auto open = [&](auto& f, size_t i) __attribute__((always_inline)) {
        f.BeginElement(states[i].kind, i);
        f.Int("value", states[i].value);
    };
    const auto close = [&](auto& f) __attribute__((always_inline)) {
        f.End();
        if (!updateRateMap) return;
        f.BeginList("UpdateRates"_kind, updateRateMap->size());
        size_t r = 0;
        for (const auto& [value, rate] : *updateRateMap) {
            f.BeginElement("UpdateRate"_kind, r++);
            f.Int("state", value);
            f.Fix("nowTime", rate.nowTime);
            f.End();
        }
        f.End();
    };
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.BeginList("States"_kind, states.size());
        if (states.empty())
            close(f);
        else
            open(f, 0);
    });
    for (size_t i = 0; i < states.size(); ++i) {
        w.Write(*states[i].state);
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            f.End();
            if (i + 1 < states.size())
                open(f, i + 1);
            else
                close(f);
        });
    }
}
STATE_WRITERS_OF(StateMachine);

void StateMachine::Dispose() {
    if (currentState) currentState->OnExit();
}

std::string StateMachine::ValueName(int32_t state) const {
    const Entry* entry = Find(state);
    return entry ? std::string(entry->name) : std::to_string(state);
}

void StateMachine::DispatchStateChanged(int32_t state) {
    if (!OnStateChanged.Empty()) OnStateChanged.Raise(state);
}
