/*
 * Builds passive skills from their rows and runs them. The factory at the end makes an object for
 * each action, Create ties it to the trigger its row names, and triggers then lead through
 * DoAction or DoAttackAction to the battle's action hub. Both check the dead flag, the skill's
 * readiness, the nesting depth, the chance and the targets in that order, and a completed run
 * starts the cooldown kept on the skill. Timers and event handlers hold plain pointers to actions,
 * so an action that is switched off is flagged and stays in its skill's list. The state writers
 * keep prepared hash runs for fields that seldom change.
 */
#include "battle/skills/PassiveSkill.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/core/StateFixedRun.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "battle/skills/SkillHashRuns.h"
#include "battle/skills/TargetSearch.h"
#include "config/Config.h"

namespace {

// Throws when the units belong to no battle, so PassiveSkill::Init can store the address and use
// it without a null check.
Battle& BattleOf(UnitBattle& units) {
    Battle* owner = units.Owner();
    if (!owner) throw std::logic_error("skills run inside a battle");
    return *owner;
}

// The kind is checked before the static cast; a null unit or one of another family gives null,
// which Create uses to detect a trigger that does not fit.
Monster* AsMonster(Unit* u) { return u && u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }
Tower* AsTower(Unit* u) { return u && u->Kind() == UnitKind::Tower ? static_cast<Tower*>(u) : nullptr; }

// A trigger whose event the unit's family lacks: the row belongs to another family. Nothing is
// subscribed, the same on every peer.
void LogMissingEvent(const PassiveSkillAction& action, const char* event) {
    BattleLog::LogError("passive skill action " + std::to_string(action.ActionID) + " has no " + event +
                        " to listen to");
}

}  // namespace

// ---- PassiveSkillAction --------------------------------------------------------------------------

PassiveSkillAction::PassiveSkillAction(Battle& owner, Unit* caster, PassiveSkill* skill,
                                       const table::PassiveSkillActionDefine* actionDefine, int32_t level) {
    battle = &owner;
    unit = caster;
    passiveSkill = skill;
    ActionDefine = actionDefine;
    ActionID = actionDefine->id;
    // Reads the argument columns through ActionDefine, so it must follow that assignment.
    SetLevel(level);
    SkillTriggerProp = BattleFunc::GetArg(actionDefine->TriggerProbability, level);
    // Points into the row, as ActionDefine does, so the row must outlive the action.
    TargetArgs = &actionDefine->TargetArgs;
}

table::SkillAction PassiveSkillAction::SkillActionKind() const { return ActionDefine->SkillAction; }

void PassiveSkillAction::SetLevel(int32_t level) {
    TakeLevel(level, ActionDefine->ActionArgs1, ActionDefine->ActionArgs2, ActionDefine->ActionArgs3,
              ActionDefine->ActionArgs4);
}

void PassiveSkillAction::Init() { battle->BattleEvent->DispatchSkillActonInited(this); }

void PassiveSkillAction::Create() {
    // Create can come long after Init for a tower under construction; a unit that died meanwhile
    // subscribes to nothing.
    if (unit->IsDead) return;
    using T = table::PassiveTriggerTime;
    // Null when the unit has no normal attack or one of another class; the two normal-attack
    // triggers below then log and leave.
    auto* attack = dynamic_cast<NormalAttack*>(unit->NormalAttack);
    Monster* monster = AsMonster(unit);
    switch (ActionDefine->PassiveTriggerTime) {
        case T::None: break;
        case T::OnCreate: DoAction(); break;
        case T::OnNormalAttackLand:
            if (!attack) return LogMissingEvent(*this, "normal attack");
            // Kept after Destroy: a dead action ignores it.
            attack->OnNormalAttackLand.Add([this](Unit* target, Fix64 damage) { OnNormalAttackLand(target, damage); });
            break;
        // The first tick runs at once, the later ones at the row's UpdateInterval.
        case T::OnUpdate: OnUpdateAction(); break;
        case T::OnNormalAttackStart:
            if (!attack) return LogMissingEvent(*this, "normal attack");
            attack->OnNormalAttackStart.Add([this] { OnNormalAttackStart(); });
            break;
        case T::OnAttacked:
            if (!monster) return LogMissingEvent(*this, "monster attacked event");
            monster->OnAttacked.Add([this](Unit* source) { OnAttacked(source); });
            break;
        case T::OnAcrossCorner:
            if (!monster) return LogMissingEvent(*this, "monster corner event");
            monster->OnAcrossCorner.Add([this] { DoAction(); });
            break;
        // The handle is kept so that Destroy can remove the handler; 0 means that nothing is
        // subscribed.
        case T::OnHostDead: m_hostDead = unit->OnDead.Add([this] { DoAction(); }); break;
        case T::OnStun:
            if (!unit->Fsm) return LogMissingEvent(*this, "state machine");
            unit->Fsm->OnStateChanged.Add([this](int32_t state) { OnStunAction(state); });
            break;
        case T::OnIdleUpdate:
            if (!unit->Fsm) return LogMissingEvent(*this, "state machine");
            unit->Fsm->OnStateChanged.Add([this](int32_t state) { OnIdleUpdate(state); });
            // A unit already in its state raises no change event for it. Without this call a tower
            // that is standing now would not start its idle timer until it had left the stand
            // state and come back.
            if (unit->Fsm->CurrentClassState()) OnIdleUpdate(unit->Fsm->CurrentState());
            break;
        case T::OnSkillStart:
            // The skills listed now; skills added later are not covered.
            for (ActiveSkillBase* skill : unit->ActiveSkills) {
                if (skill->IsNormalAttack()) continue;
                if (auto* active = dynamic_cast<ActiveSkill*>(skill)) active->OnSkillStart.Add([this] { DoAction(); });
            }
            break;
        case T::OnWaveStart:
            m_waveStart = battle->BattleEvent->WaveStart.Add([this](int32_t wave) { OnWaveStartEvent(wave); });
            break;
        case T::OnDieWithSoulFire:
            if (!monster) return LogMissingEvent(*this, "soul-fire death event");
            monster->OnDieWithSoulFire.Add([this] { DoAction(); });
            break;
        case T::OnKill: unit->OnKill.Add([this](Unit* target) { OnKill(target); }); break;
        case T::OnTowerAttacked: {
            Tower* tower = AsTower(unit);
            if (!tower) return LogMissingEvent(*this, "tower attacked event");
            tower->OnAttacked.Add([this](Unit* source) { OnAttacked(source); });
            break;
        }
        case T::OnHealTower: unit->OnHeal.Add([this] { DoAction(); }); break;
        case T::OnTowerHpZero: unit->OnTowerHpZero.Add([this] { DoAction(); }); break;
        case T::OnHeroMove:
            m_heroMove = battle->BattleEvent->HeroMoveEvent.Add(
                [this](BattleGrid cell, bool& interruptMove) { OnHeroMove(cell, interruptMove); });
            break;
    }
}

void PassiveSkillAction::Destroy() {
    IsDead = true;
    // Only these three are taken back; every other subscription stays and is ignored through the
    // dead flag.
    if (m_hostDead != 0) unit->OnDead.Remove(std::exchange(m_hostDead, 0));
    // The exchange sets the handle to 0 while passing it on, so a second Destroy does not remove
    // the same handler again.
    if (m_waveStart != 0) battle->BattleEvent->WaveStart.Remove(std::exchange(m_waveStart, 0));
    if (m_heroMove != 0) battle->BattleEvent->HeroMoveEvent.Remove(std::exchange(m_heroMove, 0));
}

void PassiveSkillAction::DoAction() { DoAction(false, nullptr); }

// Lets one action start another of the same skill by id. The dead flag is ignored, so an action
// switched off by RemoveSkillAction can still be run this way, but the skill must be ready. The
// result true means only that the action was found: the chance or the target search may still have
// stopped it.
bool PassiveSkillAction::RunPassiveAction(int32_t actionID, const std::vector<Unit*>* optionTargets) {
    PassiveSkillAction* action = passiveSkill->GetAction(actionID);
    if (!action) return false;
    action->DoAction(true, optionTargets);
    return true;
}

// The count lives on the skill, not on the action, so actions that start one another in a circle
// are stopped too. After true the caller must create a NestedScope to give the level back; after
// false nothing was counted and no scope may be made.
bool PassiveSkillAction::EnterNested() {
    if (passiveSkill->nestedActions >= PassiveSkill::MaxNestedActions) {
        BattleLog::LogError("passive skill action " + std::to_string(ActionID) +
                            " skipped: " + std::to_string(PassiveSkill::MaxNestedActions) + " nested actions");
        return false;
    }
    ++passiveSkill->nestedActions;
    return true;
}

namespace {

// Leaves the nesting count when the hub calls end, also by an error that ends the frame.
class NestedScope {
public:
    // Takes over a level that EnterNested has already counted; the constructor itself adds
    // nothing.
    explicit NestedScope(PassiveSkill& skill) : m_skill(skill) {}
    ~NestedScope() { --m_skill.nestedActions; }
    // A copy would lower the count a second time.
    NestedScope(const NestedScope&) = delete;
    NestedScope& operator=(const NestedScope&) = delete;

private:
    PassiveSkill& m_skill;
};

}  // namespace

void PassiveSkillAction::DoAction(bool ignoreDead, const std::vector<Unit*>* optionTarget) {
    if (IsDead && !ignoreDead) return;
    // Readiness and depth are tested before the chance, so an action that is cooling down draws no
    // random number. Moving the draw ahead of these tests would shift the results of later draws
    // from the battle's shared generator.
    if (!passiveSkill->isReady) return;
    if (!EnterNested()) return;
    // Made only after EnterNested succeeded, and covers each return below as well as an exception.
    NestedScope scope(*passiveSkill);
    if (!HitTriggerProbability()) return;
    if (ActionDefine->NeedTarget) {
        ScratchList<Unit*> list;
        TargetSearch::FindTargetInto(*list, *battle, unit, *TargetArgs, Level, optionTarget, true, FixVector2());
        // Nobody found: the draw is spent, the cooldown does not start.
        if (list->empty()) return;
        // The effect is applied once per target found, while the cooldown starts once for the
        // whole run.
        for (Unit* target : *list) battle->Actions->DoSkillAction(unit, target, this);
    } else {
        // Without a target search the unit is its own target.
        battle->Actions->DoSkillAction(unit, unit, this);
    }
    // Comes after the effects, so actions of this skill that the effects start can still find it
    // ready. If one of those has already started the cooldown, this call changes nothing.
    TriggerPassiveSkill();
}

// The variant for triggers that know both sides of an attack. The attacker is only the origin of
// the search; the effect is still dealt in the name of this action's unit.
void PassiveSkillAction::DoAttackAction(Unit* attackCaster, Unit* attackTarget) {
    if (IsDead) return;
    if (!passiveSkill->isReady) return;
    if (!EnterNested()) return;
    NestedScope scope(*passiveSkill);
    if (!HitTriggerProbability()) return;
    if (ActionDefine->NeedTarget) {
        ScratchList<Unit*> option, list;
        // The attacked unit is handed to the search as its only option.
        option->push_back(attackTarget);
        // The search runs from the attacker, which need not be this action's unit.
        TargetSearch::FindTargetInto(*list, *battle, attackCaster, *TargetArgs, Level, &*option, true, FixVector2());
        if (list->empty()) return;
        for (Unit* target : *list) battle->Actions->DoSkillAction(unit, target, this);
    } else {
        // Without a search the effect goes straight to the attacked unit, where DoAction would use
        // the owner.
        battle->Actions->DoSkillAction(unit, attackTarget, this);
    }
    TriggerPassiveSkill();
}

// The owner is the attacked side here: the source is the origin of the search and the owner its
// option. For a row without NeedTarget the effect therefore falls on the owner itself.
void PassiveSkillAction::OnAttacked(Unit* source) { DoAttackAction(source, unit); }

void PassiveSkillAction::OnNormalAttackLand(Unit* target, Fix64) { DoAttackAction(unit, target); }

void PassiveSkillAction::OnNormalAttackStart() { DoAction(); }

void PassiveSkillAction::OnKill(Unit*) { DoAction(); }

void PassiveSkillAction::OnHeroMove(BattleGrid, bool&) { DoAction(); }

void PassiveSkillAction::OnWaveStartEvent(int32_t) {
    // Wave starts are raised by the battle and go on after the owner's death, so the owner is
    // checked here.
    if (!unit->IsDead) DoAction();
}

bool PassiveSkillAction::HitTriggerProbability() {
    // Zero means that the row sets no chance: the action passes without a draw, so it does not
    // move the random sequence.
    if (SkillTriggerProp == Fix64::Zero) return true;
    // A negative chance draws and always fails.
    return battle->Random->IsHit(SkillTriggerProp);
}

void PassiveSkillAction::TriggerPassiveSkill() { passiveSkill->Trigger(); }

void PassiveSkillAction::OnUpdateAction() {
    // The only end of the chain: once the unit or the action is dead, the pending tick returns
    // without scheduling another.
    if (unit->IsDead || IsDead) return;
    DoAction();
    // Scheduled whatever DoAction did, so a cooldown, a failed chance or an empty search costs one
    // tick and does not stop the chain.
    battle->BattleTimer->TimeOut(ActionDefine->UpdateInterval, [this] { OnUpdateAction(); });
}

bool PassiveSkillAction::StandsIdle() const {
    const UnitKind k = unit->Kind();
    return k == UnitKind::Tower || k == UnitKind::Hero || k == UnitKind::GodTower;
}

void PassiveSkillAction::OnIdleUpdate(int32_t enterState) {
    // State 1 is the stand state of towers, heroes and god towers; a monster is never idle.
    const bool idle = enterState == 1 && StandsIdle();
    // A state change drops the pending tick, so the wait begins anew each time the unit comes to
    // stand. With an interval of 2, a unit that stands for 1.5, leaves and returns waits the full
    // 2 again.
    if (idleUpdateTimeNode) {
        BattleTimer::RemoveTimer(idleUpdateTimeNode);
        idleUpdateTimeNode.reset();
    }
    if (idle)
        idleUpdateTimeNode =
            battle->BattleTimer->TimeOut(ActionDefine->UpdateInterval, [this] { OnIdleUpdateAction(); });
}

void PassiveSkillAction::OnIdleUpdateAction() {
    // The next tick is set before the action runs. The action may change the unit's state, and
    // OnIdleUpdate can then remove this new timer; set afterwards, it would keep ticking for a
    // unit that no longer stands idle.
    if (idleUpdateTimeNode && !unit->IsDead)
        idleUpdateTimeNode =
            battle->BattleTimer->TimeOut(ActionDefine->UpdateInterval, [this] { OnIdleUpdateAction(); });
    DoAction();
}

void PassiveSkillAction::OnIdldUpdateAction() {
    const UnitKind k = unit->Kind();
    if ((k != UnitKind::Tower && k != UnitKind::Hero) || !unit->Fsm || unit->Fsm->CurrentState() != 1) return;
    DoAction();
    idleUpdateTimeNode = battle->BattleTimer->TimeOut(ActionDefine->UpdateInterval, [this] { OnIdldUpdateAction(); });
}

void PassiveSkillAction::OnStunAction(int32_t enterState) {
    const UnitKind k = unit->Kind();
    // State 3 is the stun state of towers and monsters; every other family fires on any change.
    if (k == UnitKind::Tower || k == UnitKind::Monster) {
        if (enterState == 3) DoAction();
    } else {
        DoAction();
    }
}

// An action's id, level and chance stay while it lives (a level-up keeps the chance): the run of
// them with its dead flag is the same for every action with those, so the hash takes it in one
// step, the flag choosing the run.
struct PassiveActionHashRuns {
    std::array<int64_t, 3> key;  // the id, the level, the chance's raw value
    StateFixedRun head[2];       // id, level, dead flag and chance, by the flag
};

const PassiveActionHashRuns* PassiveSkillAction::MakeHashRuns() const {
    // Every unit with the action at that level shares its runs.
    return PartStateRuns(
        m_hashed, m_hashRuns,
        [&] {
            // The chance enters as its raw integer, so keys compare exactly.
            return std::array<int64_t, 3>{ActionID, Level, SkillTriggerProp.RawValue()};
        },
        [&](const std::array<int64_t, 3>& key) {
            auto runs = std::make_shared<PassiveActionHashRuns>();
            // The runs are shared between units, so they are filled from the key and not from this
            // action's members. Names and order must match the field walk in WriteState, or the
            // prepared hash would differ from the walked one.
            runs->key = key;
            for (int dead = 0; dead < 2; ++dead)
                runs->head[dead] = StateFixedRun::Of([&](auto& f) {
                    f.Int("id", key[0]);
                    f.Int("Level", key[1]);
                    f.Bool("IsDead", dead != 0);
                    f.Fix("SkillTriggerProp", Fix64::FromRaw(key[2]));
                });
            return runs;
        });
}

// Left out: the row (its id stands for it), the owners and the target arguments (the row's).
template <class W>
void PassiveSkillAction::WriteState(W& w) const {
    // A timer node counts as pending only while it still holds one of its callbacks; a node
    // without them is treated like none at all.
    const bool idlePending =
        idleUpdateTimeNode && (idleUpdateTimeNode->Callback || idleUpdateTimeNode->CallbackWithArgs);
    // The value -1 keeps "no tick pending" apart from a real tick number.
    const int64_t idleTick = idlePending ? static_cast<int64_t>(idleUpdateTimeNode->ExpireTick) : -1;
    const auto walk = [&](auto& f) __attribute__((always_inline)) {
        f.Int("id", ActionID);
        f.Int("Level", Level);
        f.Bool("IsDead", IsDead);
        f.Fix("SkillTriggerProp", SkillTriggerProp);
        f.Int("idleUpdateTick", idleTick);
    };
    // Only the hash form takes the shortcut; the other writers walk the fields one by one.
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        const auto withRuns = [&](uint64_t h, const PassiveActionHashRuns& runs) __attribute__((always_inline)) {
            // The dead flag picks the prepared run. The idle tick is added separately, as it
            // changes with each new timer and would make the runs useless for sharing.
            return StateHashForm::Value(runs.head[IsDead ? 1 : 0](h), 0x03, static_cast<uint64_t>(idleTick));
        };
        // The runs that fit are used in line; making them (or walking) is out of line.
        const PassiveActionHashRuns* runs = m_hashRuns.get();
        // The key is compared on each use instead of clearing the runs on a change: after a
        // level-up the old runs no longer fit and new ones are fetched below.
        if (runs && runs->key[0] == ActionID && runs->key[1] == Level && runs->key[2] == SkillTriggerProp.RawValue())
            [[likely]] {
            w.value = withRuns(w.value, *runs);
            return;
        }
        w.value = HashMakingRuns(
            w.value, [&] { return MakeHashRuns(); }, withRuns, walk);
        return;
    }
    w.Fields(walk);
}
STATE_WRITERS_OF(PassiveSkillAction);

// ---- PassiveSkill --------------------------------------------------------------------------------

PassiveSkill::PassiveSkill() = default;

void PassiveSkill::Init(UnitBattle& units, Unit* owner, const table::PassiveSkillDefine* row, int32_t level) {
    // These fields are set before the loop because actions may use them at once: one with the
    // OnCreate trigger runs inside AddSkillAction and can already start the cooldown, which reads
    // cd.
    battle = &BattleOf(units);
    unit = owner;
    passiveSkillDefine = row;
    cd = row->cd;
    Level = level;
    for (int32_t id : row->ActionList) AddSkillAction(id, level);
    // Raised after the loop, so listeners find the row's actions already in the list.
    battle->BattleEvent->DispatchPassiveSkillInit(this);
}

// The skill owns the new action; the returned pointer is only borrowed, and it is null when the id
// has no row.
PassiveSkillAction* PassiveSkill::AddSkillAction(int32_t actionID, int32_t level) {
    const table::PassiveSkillActionDefine* row = battle->Config().GetPassiveSkillActionByid(actionID);
    if (!row) {
        // An action without a row cannot run: it is left out, the same on every peer.
        BattleLog::LogError("passive skill action without a row not added: " + std::to_string(actionID));
        return nullptr;
    }
    std::unique_ptr<PassiveSkillAction> made = NewPassiveSkillAction(*battle, unit, this, row, level);
    // Taken before the move, which leaves the unique pointer empty.
    PassiveSkillAction* action = made.get();
    AddAndInitSkillAction(std::move(made));
    return action;
}

void PassiveSkill::AddAndInitSkillAction(std::unique_ptr<PassiveSkillAction> skillAction) {
    PassiveSkillAction* action = skillAction.get();
    // Listed before it is started, so that GetAction finds it while Init or Create runs. An action
    // that runs on creation can reach itself and those before it in the row's list, but not the
    // later ones.
    PassiveSkillActions.push_back(std::move(skillAction));
    Tower* tower = AsTower(unit);
    // A preview tower lists its actions and never starts them.
    if (tower && tower->Prop->IsSampleTower) return;
    action->Init();
    // Init has already run by now; only Create waits for the building time. With a CostTime of 5
    // the action is tied to its trigger 5 after being added. The timer keeps a plain pointer,
    // which holds because actions are not erased from the list.
    if (tower && !tower->IsStartWork()) {
        battle->BattleTimer->TimeOut(Fix64(tower->Prop->TowerDefine->CostTime), [action] { action->Create(); });
    } else {
        action->Create();
    }
}

void PassiveSkill::LevelUp(int32_t level) {
    Level = level;
    // Actions() returns a copy, so the loop would stay valid even if a LevelUp added an action to
    // the skill; such an action would not be visited here.
    for (PassiveSkillAction* action : Actions()) action->LevelUp(level);
}

void PassiveSkill::RemoveSkillAction(int32_t actionID) {
    // Only the flag is set. The object stays in the list, because timers and event handlers may
    // still point to it, and so it also stays part of the written state.
    if (PassiveSkillAction* action = GetAction(actionID)) action->IsDead = true;
}

// Returns the first action with the id, dead ones included. The cast holds because the list is
// filled only through AddAndInitSkillAction, which takes passive actions.
PassiveSkillAction* PassiveSkill::GetAction(int32_t actionID) const {
    for (const auto& action : PassiveSkillActions)
        if (action->ActionID == actionID) return static_cast<PassiveSkillAction*>(action.get());
    return nullptr;
}

void PassiveSkill::Trigger() {
    // A cd of zero means no cooldown at all: isReady stays true. While a cooldown runs, further
    // calls are ignored and do not extend it: with cd 3, a start at 10 ends at 13 even if another
    // call comes at 11.
    if (cd == Fix64::Zero || !isReady) return;
    isReady = false;
    battle->BattleTimer->TimeOut(cd, [this] { isReady = true; });
}

void PassiveSkill::Destroy() {
    IsDead = true;
    // By index: an action's Destroy may not add actions, but the list is read afresh anyway.
    for (size_t i = 0; i < PassiveSkillActions.size(); ++i)
        static_cast<PassiveSkillAction*>(PassiveSkillActions[i].get())->Destroy();
}

std::vector<PassiveSkillAction*> PassiveSkill::Actions() const {
    std::vector<PassiveSkillAction*> list;
    list.reserve(PassiveSkillActions.size());
    for (const auto& action : PassiveSkillActions) list.push_back(static_cast<PassiveSkillAction*>(action.get()));
    return list;
}

// Of a passive skill's fields only its flags, its cd and its actions' own fields change while its
// row, level and list of actions stay: the runs between them are the same for every skill with
// those, so the hash takes each in one step, the flags choosing the run they fall in. The fields
// are the base's (PassiveSkillBase::WriteState) and this class's, in their order.
struct PassiveSkillHashRuns {
    std::vector<int64_t> key;  // the row's id, the level and the actions' ids
    StateFixedRun head[4];     // the base's fields, by Islocked and IsDead
    StateFixedRun middle[2];   // from isReady up to the first action's fields (or the list's end)

    // Checks the key in place, without building a list for each hash. The sizes are compared
    // first, so the indexing that follows stays inside the key.
    bool Fits(const PassiveSkill& skill) const {
        const auto& actions = skill.PassiveSkillActions;
        if (key.size() != actions.size() + 2 || key[0] != RowId(skill) || key[1] != skill.Level) return false;
        for (size_t i = 0; i < actions.size(); ++i)
            if (key[i + 2] != ActionId(skill, i)) return false;
        return true;
    }
    static int64_t RowId(const PassiveSkill& skill) {
        return skill.passiveSkillDefine ? skill.passiveSkillDefine->id : 0;
    }
    static int64_t ActionId(const PassiveSkill& skill, size_t i) {
        return skill.PassiveSkillActions[i] ? skill.PassiveSkillActions[i]->ActionID : 0;
    }
};

const PassiveSkillHashRuns* PassiveSkill::MakeHashRuns() const {
    const auto keyOf = [&] {
        // The layout must be the one Fits reads: row id, level, then the action ids in list order.
        std::vector<int64_t> key = {PassiveSkillHashRuns::RowId(*this), Level};
        for (size_t i = 0; i < PassiveSkillActions.size(); ++i) key.push_back(PassiveSkillHashRuns::ActionId(*this, i));
        return key;
    };
    // Every unit with the skill at that level shares its runs.
    return PartStateRuns(m_hashed, hashRuns, keyOf, [&](const std::vector<int64_t>& key) {
        auto runs = std::make_shared<PassiveSkillHashRuns>();
        // The key holds two entries before the action ids, so a key of 5 entries means 3 actions.
        const size_t n = key.size() - 2;
        // Bit 2 stands for Islocked and bit 1 for IsDead, so a locked living skill uses head[2].
        // WriteState computes the same index.
        for (int flags = 0; flags < 4; ++flags)
            runs->head[flags] = StateFixedRun::Of([&](auto& f) {
                f.Int("id", key[0]);
                f.Int("Level", key[1]);
                f.Bool("Islocked", (flags & 2) != 0);
                f.Bool("IsDead", (flags & 1) != 0);
                f.BeginList("Actions"_kind, n);
                for (size_t i = 0; i < n; ++i) f.IntAt(i, key[i + 2]);
                f.End();
            });
        for (int ready = 0; ready < 2; ++ready)
            runs->middle[ready] = StateFixedRun::Of([&](auto& f) {
                f.Bool("isReady", ready != 0);
                f.BeginList("ActionStates"_kind, n);
                // With no actions the run closes the list itself. Otherwise it ends with the first
                // element opened, and the action walk in WriteState goes on from there.
                if (n == 0)
                    f.End();
                else
                    f.BeginElement("Action"_kind, 0);
            });
        runs->key = key;
        return runs;
    });
}

template <class W>
void PassiveSkill::WriteState(W& w) const {
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        // Runs that still fit are used again. If MakeHashRuns gives null, the code falls through
        // to the plain field walk below.
        const PassiveSkillHashRuns* made = hashRuns && hashRuns->Fits(*this) ? hashRuns.get() : MakeHashRuns();
        if (made) [[likely]] {
            const PassiveSkillHashRuns& runs = *made;
            uint64_t h = runs.head[(Islocked ? 2 : 0) + (IsDead ? 1 : 0)](w.value);
            // The cd sits between the two runs because it is not part of the key.
            h = StateHashForm::Value(h, 0x04, static_cast<uint64_t>(cd.RawValue()));
            h = runs.middle[isReady ? 1 : 0](h);
            // For an empty list the middle run has already closed ActionStates, so there is
            // nothing left to add.
            if (!PassiveSkillActions.empty())
                h = SkillActionListRuns::Get().Walk(h, PassiveSkillActions, [](const auto& action, uint64_t c) {
                    return static_cast<const PassiveSkillAction&>(action).HashSyncState(c);
                });
            w.value = h;
            return;
        }
    }
    {
        // The same fields in the same order as the prepared runs above; a field added here must be
        // added there too, or the two paths would hash differently.
        WriteBaseState<PassiveSkillBase>(w, *this);
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            f.Fix("cd", cd);
            f.Bool("isReady", isReady);
            f.BeginList("ActionStates"_kind, PassiveSkillActions.size());
        });
        for (size_t i = 0; i < PassiveSkillActions.size(); ++i) {
            w.BeginElement("Action"_kind, i);
            w.Write(*static_cast<const PassiveSkillAction*>(PassiveSkillActions[i].get()));
            w.End();
        }
        // Closes the ActionStates list that was opened inside the field walk above.
        w.End();
    }
}
STATE_WRITERS_OF(PassiveSkill);

// ---- the factory ---------------------------------------------------------------------------------

std::unique_ptr<PassiveSkillAction> NewPassiveSkillAction(Battle& battle, Unit* unit, PassiveSkill* passiveSkill,
                                                          const table::PassiveSkillActionDefine* actionDefine,
                                                          int32_t level) {
    using K = table::SkillAction;
    // Picks the class by the row's SkillAction. The object is only constructed here: the caller
    // takes ownership and still has to call Init and Create, as AddAndInitSkillAction does.
    switch (actionDefine->SkillAction) {
        case K::DamageSlow: return std::make_unique<DamageSlowSkill>(battle, unit, passiveSkill, actionDefine, level);
        case K::Alert: return std::make_unique<AlertSkill>(battle, unit, passiveSkill, actionDefine, level);
        case K::Train: return std::make_unique<TrainSkill>(battle, unit, passiveSkill, actionDefine, level);
        case K::CoolBlood: return std::make_unique<CoolBloodSkill>(battle, unit, passiveSkill, actionDefine, level);
        case K::SupportTowerBuff:
            return std::make_unique<TowerBuffSkill>(battle, unit, passiveSkill, actionDefine, level);
        case K::LifeProtect: return std::make_unique<LifeProtect>(battle, unit, passiveSkill, actionDefine, level);
        case K::MoreKilling: return std::make_unique<MoreKilling>(battle, unit, passiveSkill, actionDefine, level);
        case K::SoulDoor: return std::make_unique<SoulDoor>(battle, unit, passiveSkill, actionDefine, level);
        case K::SoulBalance: return std::make_unique<SoulBalance>(battle, unit, passiveSkill, actionDefine, level);
        case K::Fervor: return std::make_unique<Fervor>(battle, unit, passiveSkill, actionDefine, level);
        case K::Zyryw: return std::make_unique<Zyryw>(battle, unit, passiveSkill, actionDefine, level);
        case K::DragonHead: return std::make_unique<DragonHead>(battle, unit, passiveSkill, actionDefine, level);
        // Kinds without a class of their own use the base action, whose effect is left to the
        // battle's DoSkillAction. A new class that is not listed above would end up here and run
        // as a plain action.
        default: return std::make_unique<PassiveSkillAction>(battle, unit, passiveSkill, actionDefine, level);
    }
}
