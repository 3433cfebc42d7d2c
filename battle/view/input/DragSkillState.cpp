/*
 * Aims a hero skill at the ground and turns the release into one recorded input. TryEnter settles
 * which skill is aimed, and OnEnter chooses between three displays: a tower ghost, a whole-map
 * marker or a range marker. Move converts screen points to ground points, and MoveTo updates the
 * chosen display and the outlined units in targets; OnUpdate repeats that step with DragPos.
 * Release hides the display, records the point and returns to the Normal state, where OnExit
 * undoes the input hooks. IsBuildTower and BuildOnPath, set on entry, steer both the moves and the
 * release.
 */
#include "battle/view/input/DragSkillState.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/convert/BattleConvert.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "config/PerLevel.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// With 4096 raw steps per unit, a ground x of 2.5 becomes 10240 and -1 becomes -4096.
int32_t Raw32(Fix64 v) { return BattleConvert::Cut32(v.RawValue()); }

void SetViewActive(const Unit* unit, bool active) {
    if (auto* view = unit ? UnitViewComponent::Of(unit->View) : nullptr) view->gameObject()->SetActive(active);
}

// An ActiveSkill answers for itself; any other skill type counts as ready once its CD has reached
// zero or gone below.
bool CooldownReady(const ActiveSkillBase& skill) {
    if (const auto* own = dynamic_cast<const ActiveSkill*>(&skill)) return own->IsCDReady();
    return skill.CD <= Fix64::Zero;
}

}  // namespace

bool DragSkillState::IsFullRange() const {
    return activeSkill && activeSkill->TargetArgs.RangeType == table::TargetRangeType::FullRange;
}

bool DragSkillState::IsRectRange() const {
    return activeSkill && activeSkill->TargetArgs.RangeType == table::TargetRangeType::Rect;
}

// Such a skill has nothing to aim: the marker stays on the caster, moves are ignored beyond
// storing DragPos, and the release records the caster's position instead of the finger's.
bool DragSkillState::IsCenterCircleRange() const {
    return activeSkill && activeSkill->TargetArgs.Center == table::TargetType::Caster &&
           activeSkill->TargetArgs.RangeType == table::TargetRangeType::Circle;
}

// The first failing check shows its tip and ends the test, so the player sees one reason at a
// time. Without a hero the walking and move point checks are skipped, but the skill's own cooldown
// still counts. Having exactly the needed points is enough: with needMp 30, 29 points fail and 30
// pass.
bool DragSkillState::CheckSkillReady(const ActiveSkillBase& skill) const {
    ::Hero* hero = battle ? battle->Hero : nullptr;
    if (hero && hero->Fsm && hero->Fsm->CurrentState() == static_cast<int32_t>(HeroState::HeroRun)) {
        BattleController::Tip("Battle_Walk_Hero", true);
        return false;
    }
    // Two cooldowns must both be over: the one kept on the hero, which blocks whichever skill is
    // tried, and the one of this skill.
    if ((hero && hero->Prop && hero->Prop->SkillCD != Fix64::Zero) || !CooldownReady(skill)) {
        BattleController::Tip("Battle_CoolDown", true);
        return false;
    }
    const int32_t need = skill.ActiveSkillDefine ? skill.ActiveSkillDefine->needMp : 0;
    if (hero && hero->Prop && hero->Prop->MovePoint() < need) {
        BattleController::Tip("Power_Insufficient", true);
        return false;
    }
    return true;
}

// ---- entering --------------------------------------------------------------------------------

bool DragSkillState::TryEnter(const StateArgs& args) {
    battleSkillIcon = nullptr;
    if (!args.empty())
        if (const auto* icon = std::any_cast<BattleSkillIcon*>(&args[0])) battleSkillIcon = *icon;
    // Entry from a skill button brings its icon; entry without one falls back on the skill already
    // chosen in battleInput.
    activeSkill = battleSkillIcon ? battleSkillIcon->ActiveSkill : battleInput->CurrentSkill;
    // OnEnter and Release read ActiveSkillDefine without a check of their own and rely on this
    // one.
    if (!activeSkill || !activeSkill->ActiveSkillDefine || !battle) return false;
    // Readiness is tested before control, so its tip appears even when the input can't be
    // controlled.
    if (!CheckSkillReady(*activeSkill) || !battleInput->CanControl()) return false;
    battleInput->CurrentSkill = activeSkill;
    if (BattleController* screen = battleController()) screen->ShowHeroSkillInfo(activeSkill);
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(false, true);
    return true;
}

void DragSkillState::OnEnter(const StateArgs& args) {
    (void)args;
    BattleController* screen = battleController();
    // 1.
    m_handlers.push_back(
        engine::Gestures::On_TouchUp().Subscribe([this](const engine::Gesture& g) { Release(g.position, false); }));
    m_handlers.push_back(
        engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    m_handlers.push_back(engine::Gestures::On_Drag().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    battleInput->SwipeEnable(false);
    // 2.
    targets.clear();
    battleDrag = battleSkillIcon ? battleSkillIcon->battleDrag.get() : nullptr;
    if (battleDrag) {
        battleDrag->OnDragEvent = [this](engine::PointerEventData& e) { Move(e.position); };
        battleDrag->OnEndDragEvent = [this](engine::PointerEventData& e) { Release(e.position, false); };
    }
    if (screen) screen->SetUINodeVisible(false);
    // 3.
    const table::Config& config = battle->Config();
    const int32_t rowId = activeSkill->ActiveSkillDefine->id;
    const bool marker = std::find(std::begin(MarkerSkills), std::end(MarkerSkills), rowId) != std::end(MarkerSkills);
    IsBuildTower = false;
    // The first BuildTower action decides and ends the loop; action ids missing from the config
    // are passed over. For a row in MarkerSkills the loop stops with IsBuildTower still false,
    // which leads to the marker branch below.
    for (int32_t actionId : activeSkill->ActiveSkillDefine->ActionList) {
        const table::ActiveSkillActionDefine* action = config.GetActiveSkillActionByid(actionId);
        if (!action || action->SkillAction != table::SkillAction::BuildTower) continue;
        if (marker) break;
        IsBuildTower = true;
        // Both arguments are looked up for the skill's level, so the tower and whether it stands
        // on the road may differ between levels.
        towerID = static_cast<int32_t>(table::GetArg(action->ActionArgs1, activeSkill->Level));
        BuildOnPath = table::GetArg(action->ActionArgs4, activeSkill->Level) > Fix64::Zero;
        // Drops the cell left by an earlier drag before the ghost is placed for this one.
        battleInput->lastLegalX = -1;
        battleInput->lastLegalY = -1;
        if (battleInput->SetCurSampleTower(towerID)) SetViewActive(battleInput->CurSampleUnit, true);
        break;
    }
    // 4.
    if (!IsBuildTower) {
        // Called with false too, which hides the whole-map marker for other skills. A circle on
        // the caster wants it visible, so step 5 turns it on again and has to stay after this
        // call.
        if (screen) screen->SetFullRangeVisible(IsFullRange());
        if (IsFullRange()) {
            // The search runs once here because MoveTo returns early for a whole-map skill; the
            // map's origin merely fills the point argument.
            targets = battleInput->FindTarget(*activeSkill, FixVector2(Fix64::Zero, Fix64::Zero));
            battleInput->RefreshAttachSelectEffect(nullptr, &targets);
        } else {
            // Release deactivates the marker without giving it back, so the one from the last drag
            // is returned here before Range is overwritten.
            ReturnRange();
            Range = BattleRange::CreateRange(battleInput->transform(), activeSkill->TargetArgs);
            if (Range) {
                Range->gameObject()->SetActive(true);
                if (engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
                    effects && effects->HasPrefab("signpost1"))
                    m_signpost = effects->Spawn("signpost1", Range->transform());
                // These two shapes start from the caster, and MoveTo doesn't change their
                // position: it turns the rectangle and leaves the circle alone. Other markers get
                // their place from the first MoveTo.
                if ((IsRectRange() || IsCenterCircleRange()) && activeSkill->unit) {
                    const FixVector3 at = activeSkill->unit->Prop->Pos();
                    Range->transform()->SetPosition(
                        engine::Vector3(static_cast<float>(at.x), BattleRange::RangeY, static_cast<float>(at.z)));
                }
            }
        }
    }
    // 5.
    if (screen) {
        screen->SetCancelSkillRegionVisible(true);
        if (IsCenterCircleRange()) screen->SetFullRangeVisible(true);
    }
}

void DragSkillState::ReturnRange() {
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    // The signpost sits on the marker, so it is returned first. Both pointers are then cleared,
    // which makes a second call do nothing.
    if (m_signpost && effects && effects->IsSpawned(m_signpost)) effects->Despawn(m_signpost);
    m_signpost = nullptr;
    if (Range && effects && effects->IsSpawned(Range->transform())) effects->Despawn(Range->transform());
    Range = nullptr;
}

void DragSkillState::OnExit() {
    m_handlers.clear();
    battleInput->SwipeEnable(true);
    if (battleDrag) {
        battleDrag->OnDragEvent = nullptr;
        battleDrag->OnEndDragEvent = nullptr;
    }
    IsBuildTower = false;
}

// ---- moving ----------------------------------------------------------------------------------

void DragSkillState::Move(engine::Vector2 screen) {
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragSkill)) return;
    // A finger off the ground leaves the aim where the last move put it.
    const std::optional<engine::Vector3> p = battleInput->TryScreenToWorldPoint(screen);
    if (p) MoveTo(FixVector2(Fix64(p->x), Fix64(p->z)));
}

void DragSkillState::OnUpdate() {
    if (activeSkill) MoveTo(DragPos);
}

void DragSkillState::PlaceGhost(FixVector2 p) {
    // Release calls this once more with the final point before it reads isLegalBuild, legalX and
    // legalY, so the recorded cell belongs to the release and not to the last move.
    if (BuildOnPath)
        battleInput->SetSpriteTowerDraggedPositionOnPath(p);
    else
        battleInput->SetSpriteTowerDraggedPosition(p);
}

void DragSkillState::MoveTo(FixVector2 p) {
    // 1.
    DragPos = p;
    // 2.
    if (IsBuildTower) {
        PlaceGhost(p);
        return;
    }
    // 3.
    if (!activeSkill || IsFullRange() || IsCenterCircleRange()) return;
    // 4.
    const float x = static_cast<float>(p.x), z = static_cast<float>(p.y);
    if (Range) {
        engine::Transform* t = Range->transform();
        if (IsRectRange()) {
            const engine::Vector3 from = t->position();
            // The angle is measured from the z axis towards x and converted from radians to
            // degrees. With the caster at (0, 0), a finger at (0, 5) gives 0, (3, 3) gives 45 and
            // (5, 0) gives 90. A finger exactly on the caster has no direction, so the last
            // rotation stays.
            if (x != from.x || z != from.z)
                t->SetRotation(engine::Quaternion::Euler(0, std::atan2(x - from.x, z - from.z) * 57.29578f, 0));
        } else {
            t->SetPosition(engine::Vector3(x, BattleRange::RangeY, z));
        }
    }
    // 5.
    std::vector<Unit*> next = battleInput->FindTarget(*activeSkill, p);
    battleInput->RefreshAttachSelectEffect(&targets, &next);
    targets = std::move(next);
}

// ---- the release -----------------------------------------------------------------------------

void DragSkillState::OnEndDragSkill(float x, float y) { Release(engine::Vector2{x, y}, true); }

void DragSkillState::Release(engine::Vector2 screen, bool missAtOrigin) {
    // The release changes the state: the other release handler of the same lift finds it gone.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragSkill) || !activeSkill) return;
    BattleController* controller = battleController();
    // 1.
    if (controller) {
        controller->SetFullRangeVisible(false);
        controller->SetCancelSkillRegionVisible(false);
        controller->EndDragUnitSkill();
    }
    if (Range) Range->gameObject()->SetActive(false);
    // 2.
    std::optional<engine::Vector3> ground = battleInput->TryScreenToWorldPoint(screen);
    if (!ground && missAtOrigin) ground = engine::Vector3();
    FixVector2 p = ground ? FixVector2(Fix64(ground->x), Fix64(ground->z)) : FixVector2();
    const bool cancelled =
        controller && controller->CancelSkillRegion && controller->CancelSkillRegion->InRegion(screen);
    // Worked out once for both branches; when it is false the display is still cleaned up and the
    // state still changes.
    const bool record = !cancelled && ground.has_value() && battle->BattleInfo && battle->BattleInfo->BattleRecord;
    const int32_t rowId = activeSkill->ActiveSkillDefine->id;
    if (IsBuildTower) {
        // 3.
        if (ground) PlaceGhost(p);
        // A tower off the road has no legality test here; one on the road is recorded only on a
        // legal cell.
        const bool valid = !BuildOnPath || battleInput->isLegalBuild;
        SetViewActive(battleInput->CurSampleUnit, false);
        battleInput->HideBuildEffect();
        if (record && valid) {
            // A road tower records its cell rather than the finger's point: cell (7, 3) goes out
            // as 28672 and 12288.
            if (BuildOnPath)
                battle->BattleInfo->BattleRecord->Record(
                    InputType::UseSkill, {rowId, Raw32(Fix64(battleInput->legalX)), Raw32(Fix64(battleInput->legalY))});
            else
                battle->BattleInfo->BattleRecord->Record(InputType::UseSkill, {rowId, Raw32(p.x), Raw32(p.y)});
        }
    } else if (record) {
        // 4.
        if (IsCenterCircleRange() && activeSkill->unit) {
            // Overwrites p, so the hero's facing call at the end gets this position as well.
            const FixVector3 at = activeSkill->unit->Prop->Pos();
            p = FixVector2(at.x, at.z);
        }
        battle->BattleInfo->BattleRecord->Record(InputType::UseSkill, {rowId, Raw32(p.x), Raw32(p.y)});
    }
    // 5.
    battleInput->RefreshAttachSelectEffect(&targets, nullptr);
    targets.clear();
    // 6.
    fsm->ChangeState(InputState::Normal);
    if (controller) {
        controller->HideBattleInfoPage();
        controller->SetUINodeVisible(true);
    }
    battle->ForceUpdate();
    if (battle->Hero && battle->Hero->View) battle->Hero->View->FaceToPos(p, false, false);
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(false, false);
}
