#pragma once
// One timed status on one unit: a row of the buff table at a level and a strength. Its effects are
// an ordered list of buff actions built once from the row's parameters; creation, updates, layer
// changes and the end reach them in that order. Only the unit's BuffManager makes buffs; callers
// that get one back may change its layers (SetOverlay) or read it at once. A buff stays valid as
// long as it is in its manager's list, that is until the manager's first Update after its end;
// code that wants it later asks the manager again (GetBuff).
//
//   Buff* b = manager.AddBuff(source, id, Fix64(5), level, Fix64());   // made, Init, listed
//   b->SetOverlay(3);
//
// Numbers: v is the per-level value strengthened by rate, x * (1 + rate / 100), computed once
// when the buff is made; a stacking number carries v times the layer count and gives all of it
// back at the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/setup/UnitSkills.h"

class Battle;
class BuffAction;
class BuffManager;
class Unit;

class Buff : public BuffBase, public std::enable_shared_from_this<Buff> {
public:
    Buff();
    ~Buff() override;

    // ---- virtual operations, in slot order ----------------------------------------------------
    // Stores the references, schedules the end after duration (before any action exists), one
    // layer, then the actions.
    virtual void Init(Battle& battle, Unit* source, Unit* unit, const table::BuffDefine* buffDefine, Fix64 duration,
                      int32_t level, Fix64 rate);
    // Ends the buff once: tags and actions undone. Nothing on a dead unit.
    virtual void Destroy();
    virtual void Update();
    // Restarts the end; one more layer unless at the row's maximum.
    virtual void AddOverlay();
    // Removes layerCount layers, or keeps half of them when layerCount is 0.
    virtual void ReduceOverlay(int32_t layerCount);
    // The end again initDuration from now.
    virtual void ResetTime();

    void InitBuffAction();
    Fix64 AdditionValue(Fix64 x) const;
    // Init, Create, then listed.
    void AddAndInitBuffAction(std::unique_ptr<BuffAction> action);
    bool IsMaxOverlay() const;
    // Sets the layer count directly (0 ends the buff; a negative or unchanged count does nothing).
    void SetOverlay(int32_t overlay);
    // One layer less; the last one ends the buff.
    void ReduceOverlay();
    int32_t OverlayCount() const { return overlayCount; }
    // A number times a whole count: the raw value times it.
    static Fix64 Times(Fix64 value, int32_t n);

    // Row id, layers, level, rate, duration, expiry tick, dead flag, then the actions.
    STATE_WRITERS();

    Battle* battle = nullptr;
    Unit* unit = nullptr;
    std::vector<std::unique_ptr<BuffAction>> buffActions;
    int32_t overlayCount = 1;
    Fix64 initDuration;
    bool overlayEffectDirty = false;
    // The manager that lists it (none for a buff made outside one): told when the buff ends or its
    // layers' shown effect changes, so that its Update looks at the buffs only then.
    BuffManager* manager = nullptr;
    // Whether any action steps each frame: the manager skips Update of a buff without one.
    bool StepsEachFrame() const { return m_steppedActions != 0; }

private:
    size_t m_steppedActions = 0;
    // The state hash's steps over the fields that stay while the level, rate, duration and number of
    // actions stay (see SharedStateRuns): none until the second hash.
    mutable std::shared_ptr<const struct BuffHashRuns> m_hashRuns;
    [[gnu::noinline]] const BuffHashRuns* MakeHashRuns() const;
    mutable bool m_hashed = false;
    // Whether a layer change must refresh the shown effects: an Overlay row whose effect has an
    // overlay node.
    bool OverlayEffectDirty() const;
    void ScheduleDestroy(Fix64 seconds);
    // The plain actions of the rows, by the shape of their number.
    void AddPlain(std::function<void()> create, std::function<void()> destroy, std::function<void()> addOverlay = {},
                  std::function<void()> reduceOverlay = {});
    // A number up by v while the buff lives: a stacking one also by v per further layer (all of it
    // given back at the end), a flat one once whatever the layers. get and set are small callables
    // kept in the action itself.
    template <class T, class Get, class Set>
    void AddStacking(T v, Get get, Set set);
    template <class Get, class Set>
    void AddFlat(Fix64 v, Get get, Set set);
    void AddCounter(int32_t& counter);
    // An action with no hooks: a row the unit cannot carry.
    void AddNone();
    void AddStun();
    void AddSkillRows();
};
