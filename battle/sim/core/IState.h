#pragma once
// Base of every state of a StateMachine. A state class is named after its enumeration value plus
// "State" (the value Stand gives StandState) and is made by name through a StateRegistry.
#include <any>
#include <cstdint>
#include <vector>

#include "battle/sim/core/BattleStateWriter.h"

class StateMachine;
class Unit;

// Arguments of a state operation; units pass the unit itself as the first element.
using StateArgs = std::vector<std::any>;

class IState {
public:
    virtual ~IState() = default;

    // Once per state, in value order, before the machine's first change; every state gets the same
    // arguments.
    virtual void OnInit(const StateArgs& args) { (void)args; }
    virtual void OnEnter(const StateArgs& args) { (void)args; }
    virtual void OnExit() {}
    virtual void OnUpdate() {}
    // Asked by the guarded change; false refuses the change.
    virtual bool TryEnter(const StateArgs& args) {
        (void)args;
        return true;
    }
    // The state's own synced fields (progress, targets, timers); nothing for a state without any.
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
    // The same fields in the writer's own forms, the chain taken and given back (STATE_WRITERS in
    // BattleStateWriter.h): a state that writes fields of its own defines all three.
    virtual uint64_t HashSyncState(uint64_t chain) const { return chain; }
    virtual uint64_t DigestSyncState(uint64_t chain) const { return chain; }

    StateMachine* fsm = nullptr;
    // Set by the state classes themselves; none for input states.
    Unit* unit = nullptr;
};
