/*
 * An active skill's action is built by kind, then bound by Init to its caster, skill and table
 * row, and subscribed to one of the skill's events. When the event fires, control passes the dead
 * flag, then the row's chance, then the target search, and ends in the hub's DoSkillAction.
 * Classes with their own behaviour call this Init first and add handlers to the same skill. Before
 * Init the row pointer is null, so the kind, the level and the state cannot be read.
 */
#include "battle/skills/SkillAction.h"

#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Bullet.h"
#include "battle/skills/FrogJump.h"
#include "battle/skills/MasterRay.h"
#include "battle/skills/SelfWiredActions.h"
#include "battle/skills/StrikeActions.h"
#include "battle/skills/SummonActions.h"
#include "battle/skills/TargetSearch.h"
#include "config/gen/TableRecords.h"

// The columns count from 1 and the array from 0, so the row's ActionArgs1 ends up in
// ActionArgs[0].
void BaseSkillAction::TakeLevel(int32_t level, const std::vector<Fix64>& args1, const std::vector<Fix64>& args2,
                                const std::vector<Fix64>& args3, const std::vector<Fix64>& args4) {
    Level = level;
    ActionArgs[0] = BattleFunc::GetArg(args1, level);
    ActionArgs[1] = BattleFunc::GetArg(args2, level);
    ActionArgs[2] = BattleFunc::GetArg(args3, level);
    ActionArgs[3] = BattleFunc::GetArg(args4, level);
}

table::SkillAction ActiveSkillAction::SkillActionKind() const { return ActionDefine->SkillAction; }

void ActiveSkillAction::Init(Battle& owner, Unit* caster, ActiveSkill* skill,
                             const table::ActiveSkillActionDefine* actionDefine, int32_t level) {
    battle = &owner;
    unit = caster;
    activeSkill = skill;
    ActionDefine = actionDefine;
    // Reads the row, so it must come after ActionDefine is set.
    SetLevel(level);
    // The subscriptions live as long as the skill, which owns this action; they are never taken
    // back (a dead action ignores them).
    switch (ActionDefine->TriggerTime) {
        case table::TriggerTime::OnActionStart: skill->OnActionStart.Add([this] { DoAction(); }); break;
        case table::TriggerTime::OnBulletHit:
            skill->OnBulletHit.Add(
                [this](::Bullet* b, const std::vector<Unit*>& hit, int32_t jumps) { OnBulletHit(b, hit, jumps); });
            break;
        case table::TriggerTime::OnSkillStart: skill->OnSkillStart.Add([this] { DoAction(); }); break;
        // The first tick runs at once on skill start: with an interval of 0.5 the action runs at
        // 0, 0.5, 1 and so on. Clearing the flag lets the action work again on the skill's next
        // start, after the last end had set it.
        case table::TriggerTime::OnUpdate:
            skill->OnSkillStart.Add([this] {
                IsDead = false;
                OnUpdateAction();
            });
            skill->OnSkillEnd.Add([this] { IsDead = true; });
            break;
        case table::TriggerTime::OnSkillMaxDamage: skill->OnSkillMaxDamage.Add([this] { DoAction(); }); break;
        default:
            // None and OnSkillEnd: run only when another action or kind runs them.
            break;
    }
    // Sent before a derived Init goes on, so listeners find the base fields and arguments filled
    // but not what the derived class sets afterwards.
    owner.BattleEvent->DispatchSkillActonInited(this);
}

// Refreshes ActionArgs only. Values a derived class copied from them in its Init keep the old
// level.
void ActiveSkillAction::SetLevel(int32_t level) {
    TakeLevel(level, ActionDefine->ActionArgs1, ActionDefine->ActionArgs2, ActionDefine->ActionArgs3,
              ActionDefine->ActionArgs4);
}

void ActiveSkillAction::DoAction() {
    if (!IsDead) InnerDoAction(activeSkill->Targets);
}

void ActiveSkillAction::DoAction(bool) { InnerDoAction(activeSkill->Targets); }

void ActiveSkillAction::OnBulletHit(::Bullet* bullet, const std::vector<Unit*>& optionTargetList,
                                    int32_t bulletJumpCount) {
    // A dead action also keeps the bullet and jump count of its last live hit.
    if (IsDead) return;
    BulletJumpCount = bulletJumpCount;
    // Stored before the run, so that whatever carries out the action can reach the bullet. The
    // previous one is let go here.
    Bullet = HoldBullet(bullet);
    InnerDoAction(optionTargetList);
}

void ActiveSkillAction::InnerDoAction(const std::vector<Unit*>& optionTargetList) {
    const Fix64 p = BattleFunc::GetArg(ActionDefine->TriggerProbability, Level);
    // A chance of zero or less means no roll at all: the action runs and IsHit is not called. An
    // empty column gives 0 and so counts as certain.
    if (p > Fix64::Zero && !battle->Random->IsHit(p)) return;
    if (ActionDefine->NeedTarget) {
        // The row's own target arguments, not a copy; no range buff.
        ScratchList<Unit*> list;
        // The incoming list is handed to the search as its options; the units acted on are those
        // the search puts in the list.
        TargetSearch::FindTargetInto(*list, *battle, unit, ActionDefine->TargetArgs, Level, &optionTargetList, false,
                                     activeSkill->FirePos);
        // Death is checked just before each call, because handling one target may kill a later one
        // in the list.
        for (Unit* target : *list)
            if (!target->IsDead) battle->Actions->DoSkillAction(unit, target, this);
    } else {
        battle->Actions->DoSkillAction(unit, nullptr, this);
    }
    battle->BattleLog->LogFile("activeSkill doAtion");
}

void ActiveSkillAction::OnUpdateAction() {
    if (unit->IsDead || IsDead) return;
    DoAction();
    // Scheduled even if the run above killed the unit; the next tick then finds it dead and the
    // chain stops there.
    battle->BattleTimer->TimeOut(ActionDefine->UpdateInterval, [this] { OnUpdateAction(); });
}

// The arguments are left out because they follow from the row and the level. The held bullet is
// not written either.
template <class W>
void ActiveSkillAction::WriteState(W& w) const {
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Int("id", ActionDefine->id);
        f.Int("Level", Level);
        f.Bool("IsDead", IsDead);
        f.Int("BulletJumpCount", BulletJumpCount);
    });
}
STATE_WRITERS_OF(ActiveSkillAction);

// The result is unusable until Init has run. A kind without a case here gets the plain class, so a
// new class needs its own line.
std::unique_ptr<ActiveSkillAction> NewActiveSkillAction(table::SkillAction kind) {
    switch (kind) {
        case table::SkillAction::OdinStormAnger: return std::make_unique<OdinStormAnger>();
        case table::SkillAction::OdinGungnir: return std::make_unique<OdinGungnir>();
        case table::SkillAction::CarShootGoblin: return std::make_unique<CarShootGoblin>();
        case table::SkillAction::SandBugSpawnMonster: return std::make_unique<SandBugSpawnMonster>();
        case table::SkillAction::PosionEarth: return std::make_unique<PosionEarth>();
        case table::SkillAction::UfoEscape: return std::make_unique<UfoEscape>();
        case table::SkillAction::FrogJump: return std::make_unique<FrogJump>();
        case table::SkillAction::SmallMonkey: return std::make_unique<SmallMonkey>();
        case table::SkillAction::MasterRay: return std::make_unique<MasterRay>();
        case table::SkillAction::ForbidTower: return std::make_unique<ForbidTower>();
        case table::SkillAction::Riding: return std::make_unique<Riding>();
        default: return std::make_unique<ActiveSkillAction>();
    }
}
