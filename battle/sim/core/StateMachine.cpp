#include "battle/sim/core/StateMachine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/Format.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/core/StateFixedRun.h"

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
    hashPlan.reset();  // the hash's steps name the rated states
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

IState* StateMachine::GetState(int32_t state) const {
    const Entry* entry = Find(state);
    if (!entry) ThrowMissingKey(state);
    return entry->state.get();
}

namespace {

// Whether a writer was handed any field: a state that writes none adds nothing to the hash.
class AnyField final : public BattleStateWriter {
public:
    bool any = false;

private:
    void OnBegin(StateKind) override { any = true; }
    void OnEnd() override { any = true; }
    void OnInt(std::string_view, int64_t) override { any = true; }
    void OnFix(std::string_view, Fix64) override { any = true; }
    void OnText(std::string_view, std::string_view) override { any = true; }
};

}  // namespace

// Most states write no fields of their own: what lies between two states that do (the one's end,
// the kinds, values and ends of those between, the next one's kind and value) is the same every
// frame, and so is what lies around the update rates' accumulated times, so the hash takes each of
// those runs in one step, and walks only the states that write fields and the times.
struct StateMachine::HashPlan {
    std::vector<size_t> writers;      // the states that write fields, in value order
    std::vector<StateFixedRun> runs;  // before the first writer, after each writer and each time
};

template <class W>
void StateMachine::WriteState(W& w) const {
    const auto open = [&](auto& f, size_t i) __attribute__((always_inline)) {
        f.BeginElement(states[i].kind, i);
        f.Int("value", states[i].value);
    };
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        const HashPlan& plan = hashPlan && !hashPlan->runs.empty() ? *hashPlan : MakePlan();
        if (!plan.runs.empty()) [[likely]] {
            const StateFixedRun* run = plan.runs.data();
            uint64_t h = (*run++)(w.value);
            for (const size_t i : plan.writers) h = (*run++)(states[i].state->HashSyncState(h));
            if (updateRateMap)
                for (const auto& [value, rate] : *updateRateMap)
                    h = (*run++)(StateHashForm::Value(h, 0x04, static_cast<uint64_t>(rate.nowTime.RawValue())));
            w.value = h;
            return;
        }
    }
    {
        // Only a state's own fields go through its virtual writer: what lies between two states
        // (the one's end, the next one's kind and value) is one run of fields, the list's end and
        // the update rates the last one.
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
}

const StateMachine::HashPlan& StateMachine::MakePlan() const {
    // The first hash walks (a plan without runs marks that it was taken); the second makes or
    // finds the plan.
    static const HashPlan walked;
    if (!hashPlan) {
        hashPlan = std::shared_ptr<const HashPlan>(std::shared_ptr<const HashPlan>(), &walked);
        return walked;
    }
    // Which states write fields: a state writes the same fields every time (none, or its own).
    std::vector<size_t> writers;
    std::string key;
    for (size_t i = 0; i < states.size(); ++i) {
        AnyField probe;
        states[i].state->WriteSyncState(probe);
        if (probe.any) writers.push_back(i);
        key.append(states[i].name);
        key.push_back('\0');
        key.append(std::to_string(states[i].value));
        key.push_back(probe.any ? '+' : '-');
    }
    std::vector<int32_t> rated;
    if (updateRateMap) {
        key.push_back(':');
        for (const auto& [value, rate] : *updateRateMap) {
            rated.push_back(value);
            key.append(std::to_string(value));
            key.push_back(',');
        }
    }
    // Every unit of a kind has the same states: their plan is made once per thread and shared.
    hashPlan = SharedStateRuns<HashPlan>(key, [&] {
        auto plan = std::make_shared<HashPlan>();
        plan->writers = writers;
        // The fields of the whole walk in order, with a gap where a writer's fields or a time go;
        // each run between two gaps becomes one step.
        struct Field {
            enum { Group, Int, End, Gap } what;
            StateKind kind = "";
            int64_t value = 0;
        };
        std::vector<Field> fields;
        const auto list = [&](StateKind kind, size_t count) {
            fields.push_back({Field::Group, kind});
            fields.push_back({Field::Int, "", static_cast<int64_t>(count)});
        };
        list("States"_kind, states.size());
        for (size_t i = 0, j = 0; i < states.size(); ++i) {
            fields.push_back({Field::Group, states[i].kind});
            fields.push_back({Field::Int, "", states[i].value});
            if (j < writers.size() && writers[j] == i) {
                fields.push_back({Field::Gap});
                ++j;
            }
            fields.push_back({Field::End});
        }
        fields.push_back({Field::End});
        if (updateRateMap) {
            list("UpdateRates"_kind, rated.size());
            for (const int32_t value : rated) {
                fields.push_back({Field::Group, "UpdateRate"_kind});
                fields.push_back({Field::Int, "", value});
                fields.push_back({Field::Gap});
                fields.push_back({Field::End});
            }
            fields.push_back({Field::End});
        }
        size_t from = 0;
        for (size_t at = 0; at <= fields.size(); ++at) {
            if (at < fields.size() && fields[at].what != Field::Gap) continue;
            plan->runs.push_back(StateFixedRun::Of([&](auto& f) {
                for (size_t k = from; k < at; ++k) {
                    const Field& field = fields[k];
                    if (field.what == Field::Group)
                        f.BeginElement(field.kind, 0);
                    else if (field.what == Field::Int)
                        f.Int("", field.value);
                    else
                        f.End();
                }
            }));
            from = at + 1;
        }
        return plan;
    });
    if (!hashPlan) {
        // The thread holds as many plans as it keeps: these states are walked.
        hashPlan = std::shared_ptr<const HashPlan>(std::shared_ptr<const HashPlan>(), &walked);
        return walked;
    }
    return *hashPlan;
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
