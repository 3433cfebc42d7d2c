/*
 * Handles one drag of a dungeon hand card from touch to release. TryEnter refuses a drag that has
 * no card, no control or too little gold; OnEnter then hooks up the touch events and prepares a
 * preview by card type. Moves update the ghost tower or the skill's aim through OnDragDungenCard,
 * and OnEndDragDungenCard turns the release into a recorded input, a cancel or nothing. The battle
 * is never changed directly here: a play is a Record call followed by ForceUpdate. OnExit undoes
 * the hooks, so a path that ends the drag has to leave the state.
 */
#include "modes/dungeon/DragDungenCardState.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <utility>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/HandCard.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "config/PerLevel.h"
#include "core/ui/TouchWidgets.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "modes/dungeon/BattleDungen.h"

namespace {

// The pointer form of any_cast yields null on a type mismatch instead of throwing. The match is
// exact: an argument stored as another pointer type, even a const DungenCardIcon*, reads as no
// icon and TryEnter refuses it.
DungenCardIcon* IconOf(const std::any& card) {
    if (const auto* p = std::any_cast<DungenCardIcon*>(&card)) return *p;
    return nullptr;
}

// Null covers three cases alike: no unit, a unit without a view, and a view of another class.
// Callers therefore test only the result.
UnitViewComponent* ViewOf(const Unit* unit) { return unit ? dynamic_cast<UnitViewComponent*>(unit->View) : nullptr; }

void SetViewActive(const Unit* unit, bool active) {
    if (UnitViewComponent* view = ViewOf(unit)) view->gameObject()->SetActive(active);
}

// The low 32 bits of a raw value, which the deck sign-extends back.
int32_t Low32(Fix64 v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v.RawValue()))); }

// Takes one marker from the pool and leaves it inactive until ShowGradeUpMarker needs it. It
// returns null when there is no pool, no such prefab or no spawn, so a user of the two marker
// pointers has to test them.
engine::GameObject* SpawnMarker(engine::SpawnPool* pool, const char* name, engine::Camera* camera) {
    if (!pool || !pool->HasPrefab(name)) {
        BattleLog::LogError(std::string("no marker ") + name + " in the pool UI");
        return nullptr;
    }
    engine::Transform* t = pool->Spawn(name);
    if (!t) return nullptr;
    // Pooled objects come back with the components they were given, so an existing follower is
    // reused rather than a second one added.
    auto* follow = t->gameObject()->GetOrAddComponent<UIFollowTarget>();
    follow->Camera = engine::Ref<engine::Camera>(camera);
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

}  // namespace

// The two markers are spawned once per state and reused by every drag. In a battle of another type
// the method stops early and both pointers stay null, which the show and hide methods accept.
void DragDungenCardState::OnInit(const StateArgs& args) {
    BaseInputState::OnInit(args);
    if (!battle || !battle->BattleInfo || battle->BattleInfo->BattleType != table::BattleType::Dungen) return;
    BattleScene* scene = BattleScene::Latest().get();
    engine::SpawnPool* pool = scene ? scene->UIPool : nullptr;
    engine::Camera* camera = battleInput ? battleInput->gameCamera : nullptr;
    GradeUpEffect = SpawnMarker(pool, "TipsTowerGradeUp", camera);
    NoGradeUpEffect = SpawnMarker(pool, "TipsTowerGradeNope", camera);
}

// A card without a skill is neither full range nor rectangular, since both tests start with the
// null check. DragSkill still checks activeSkill itself before it uses the skill.
bool DragDungenCardState::IsFullRange() const {
    return activeSkill && activeSkill->TargetArgs.RangeType == table::TargetRangeType::FullRange;
}

bool DragDungenCardState::IsRectRange() const {
    return activeSkill && activeSkill->TargetArgs.RangeType == table::TargetRangeType::Rect;
}

void DragDungenCardState::HideGradeUpMarkers() {
    if (GradeUpEffect) GradeUpEffect->SetActive(false);
    if (NoGradeUpEffect) NoGradeUpEffect->SetActive(false);
}

// Shows one of the two markers and leaves the other as it is, so a caller whose verdict changes
// during a drag has to call HideGradeUpMarkers first.
void DragDungenCardState::ShowGradeUpMarker(const Tower& tower, bool canUpgrade) {
    engine::GameObject* marker = canUpgrade ? GradeUpEffect : NoGradeUpEffect;
    if (!marker) return;
    auto* follow = marker->GetComponent<UIFollowTarget>();
    UnitViewComponent* view = ViewOf(&tower);
    if (follow) {
        // The target is replaced even when the tower has no view, so the marker cannot go on
        // following the tower of an earlier call. Follow runs before SetActive so that the marker
        // first appears at its new place.
        follow->Target = engine::Ref<engine::Transform>(view ? view->transform() : nullptr);
        if (view) follow->Follow();
    }
    marker->SetActive(true);
}

// May be null while no icon is set. OnEnter dereferences it unchecked because TryEnter has already
// refused an icon without a card.
const HandCard* DragDungenCardState::Card() const { return handCardIcon ? handCardIcon->HandCard : nullptr; }

BattleDungen* DragDungenCardState::Page() const {
    BattleController* screen = battleController();
    return screen ? screen->BattleDungen.get() : nullptr;
}

// Without a page or a region the answer is false, so such a release counts as a play and not as a
// cancel.
bool DragDungenCardState::InCancelRegion(engine::Vector2 screen) const {
    BattleDungen* page = Page();
    return page && page->CancelRegion && page->CancelRegion->InRegion(screen);
}

// ---- entering --------------------------------------------------------------------------------

bool DragDungenCardState::TryEnter(const StateArgs& args) {
    handCardIcon = args.empty() ? nullptr : IconOf(args[0]);
    if (!handCardIcon || !handCardIcon->HandCard || !battle || !battleInput) return false;
    // Set before the control and gold checks, so it names this card even when the entry is then
    // refused.
    battleInput->CurrentHandCard = args[0];
    if (!battleInput->CanControl()) return false;
    // Clears the pair left by an earlier drag, so that this one does not start from the old
    // values.
    battleInput->lastLegalX = -1;
    battleInput->lastLegalY = -1;
    // Gold equal to the cost is enough: with a cost of 5, gold 5 enters and gold 4 shows the tip
    // and stays out.
    if (battle->Gold() < Fix64(handCardIcon->HandCard->GetCost())) {
        BattleController::Tip("Battle_Need_Gold", true);
        return false;
    }
    return true;
}

// Preview setup has to come before the optional gesture in args[1] is replayed as a first move,
// because that move needs the ghost or range which BeginDragUnit or BeginDragSkill creates. The
// replay puts the preview under the finger without waiting for the next touch event.
void DragDungenCardState::OnEnter(const StateArgs& args) {
    BattleController* screen = battleController();
    // 1.
    m_handlers.push_back(engine::Gestures::On_TouchUp().Subscribe(
        [this](const engine::Gesture& g) { OnEndDragDungenCard(g.position); }));
    // Swipe and drag share one handler. It works from absolute positions, so a move reported by
    // both is just placed twice at the same spot.
    m_handlers.push_back(
        engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { OnDragDungenCard(g.position); }));
    m_handlers.push_back(
        engine::Gestures::On_Drag().Subscribe([this](const engine::Gesture& g) { OnDragDungenCard(g.position); }));
    // Lasts for the whole drag; OnExit turns swiping on again.
    battleInput->SwipeEnable(false);
    // 2.
    battleDrag = handCardIcon->BattleDrag.get();
    // The relay is optional on a card button. Without it the gesture subscriptions above carry the
    // drag alone.
    if (battleDrag) {
        battleDrag->OnDragEvent = [this](engine::PointerEventData& e) { OnDragDungenCard(e.position); };
        battleDrag->OnEndDragEvent = [this](engine::PointerEventData& e) { OnEndDragDungenCard(e.position); };
    }
    // 3.
    const HandCard& card = *Card();
    activeSkill = card.activeSkill();
    targets.clear();
    IsBuildTower = false;
    // 4.
    BattleDungen* page = Page();
    if (page) page->CancelRegionVisible(true);
    // 5.
    switch (card.CardDef().CardType) {
        case table::CardType::Tower:
        case table::CardType::GodTower: BeginDragUnit(); break;
        case table::CardType::Skill: BeginDragSkill(); break;
        default:
            // Cards that need no aiming point, such as level and move point cards, show the full
            // range instead of a ghost.
            if (screen) screen->SetFullRangeVisible(true);
            break;
    }
    // 6.
    BeginDragHandCard();
    // 7.
    if (screen) screen->SetUINodeVisible(false);
    BattleLog::Log("inputdungen OnEnter");
    // 8.
    if (handCardIcon->CanvasGroup) handCardIcon->CanvasGroup->alpha = 0;
    if (page && page->DungenCardInfo) {
        page->DungenCardInfo->gameObject()->SetActive(true);
        page->DungenCardInfo->Init(*battle, card);
    }
    // 9.
    if (args.size() > 1)
        if (const auto* g = std::any_cast<engine::Gesture>(&args[1])) OnDragDungenCard(g->position);
}

// The two card types read Args1 differently: a Tower card holds a tower type, looked up here at
// level 1 to get an id, while a GodTower card holds the id itself. A type without a level 1 row
// passes on id 0.
void DragDungenCardState::BeginDragUnit() {
    const table::DungeonsCardDefine& row = Card()->CardDef();
    int32_t id = row.Args1;
    if (row.CardType == table::CardType::Tower) {
        const table::TowerDefine* first = battle->Config().GetTowerByTypeAndLevel(row.Args1, 1);
        id = first ? first->id : 0;
    }
    if (!battleInput->SetCurSampleTower(id)) return;
    SetViewActive(battleInput->CurSampleUnit, true);
    battleInput->ShowBlessing(battleInput->CurSampleUnit);
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(false, true);
}

void DragDungenCardState::BeginDragSkill() {
    BattleController* screen = battleController();
    // 1.
    if (screen) screen->SetUINodeVisible(false);
    // 2. A skill card without a skill drags with no aim.
    if (!activeSkill || !activeSkill->ActiveSkillDefine) return;
    const table::Config& config = battle->Config();
    // The first BuildTower action decides the whole preview: the drag then shows a ghost tower,
    // and the return skips the range and target search below.
    for (int32_t actionId : activeSkill->ActiveSkillDefine->ActionList) {
        const table::ActiveSkillActionDefine* action = config.GetActiveSkillActionByid(actionId);
        if (!action || action->SkillAction != table::SkillAction::BuildTower) continue;
        IsBuildTower = true;
        // Both arguments are read at the skill's level, so the tower and the road rule can differ
        // between levels of one skill.
        towerID = static_cast<int32_t>(table::GetArg(action->ActionArgs1, activeSkill->Level));
        BuildOnPath = table::GetArg(action->ActionArgs4, activeSkill->Level) > Fix64::Zero;
        if (battleInput->SetCurSampleTower(towerID)) SetViewActive(battleInput->CurSampleUnit, true);
        return;
    }
    // 3.
    IsBuildTower = false;
    if (screen) screen->SetFullRangeVisible(IsFullRange());
    // 4.
    if (IsFullRange()) {
        // A full range skill finds its targets once, here. The finger's position plays no part, so
        // the origin is passed and DragSkill returns early for such a skill.
        SetTargets(battleInput->FindTarget(*activeSkill, FixVector2(Fix64::Zero, Fix64::Zero)));
        return;
    }
    // 5.
    if (Range) {
        // The last skill drag only hid its range, so it is given back to the pool now. The
        // IsSpawned test keeps an object the pool has already taken back from being despawned
        // twice.
        BattleScene* scene = BattleScene::Latest().get();
        if (scene && scene->EffectPool && scene->EffectPool->IsSpawned(Range->transform()))
            scene->EffectPool->Despawn(Range->transform());
        Range = nullptr;
    }
    Range = BattleRange::CreateRange(battleInput->transform(), activeSkill->TargetArgs);
    if (!Range) return;
    Range->gameObject()->SetActive(true);
    // A rectangle starts at the casting unit and stays there; DragSkill only turns it. Other
    // shapes are moved to the finger instead.
    if (IsRectRange() && activeSkill->unit) {
        const FixVector3 at = activeSkill->unit->Prop->Pos();
        Range->transform()->SetPosition(
            engine::Vector3(static_cast<float>(at.x), BattleRange::RangeY, static_cast<float>(at.z)));
    }
}

// Marks the units a level card would affect: the hero, every god tower, or the towers whose style
// equals the card's Args1. Other card types mark nothing.
void DragDungenCardState::BeginDragHandCard() {
    attachedSelectedEffect.clear();
    std::vector<Unit*> marked;
    const table::DungeonsCardDefine& row = Card()->CardDef();
    IBuildManager* builder = battle->BuildManager.get();
    switch (row.CardType) {
        case table::CardType::HeroLevel:
            if (battle->Hero) marked.push_back(battle->Hero);
            break;
        case table::CardType::GodTowerLevel:
            if (builder)
                for (GodTower* god : builder->godTowers()) marked.push_back(god);
            break;
        case table::CardType::TowerLevel:
            if (builder)
                for (Tower* tower : builder->towers())
                    if (static_cast<int32_t>(tower->Prop->TowerDefine->TowerStyle) == row.Args1)
                        marked.push_back(tower);
            break;
        default: break;
    }
    for (Unit* unit : marked)
        if (UnitViewComponent* view = ViewOf(unit)) {
            view->AttachSelectionEffect();
            // The views that were really marked are remembered, so EndDragHandCard detaches
            // exactly those and does not have to work the selection out again.
            attachedSelectedEffect.push_back(view);
        }
}

void DragDungenCardState::EndDragHandCard() {
    for (UnitViewComponent* view : attachedSelectedEffect) view->DetachSelectionEffect();
    attachedSelectedEffect.clear();
}

// ---- dragging --------------------------------------------------------------------------------

void DragDungenCardState::OnDragDungenCard(engine::Vector2 screen) {
    // Moves can arrive from the gestures and from the relay. Any that come while another state is
    // current are dropped here.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragDungenCard) || !Card()) return;
    switch (Card()->CardDef().CardType) {
        case table::CardType::Tower:
        case table::CardType::GodTower: battleInput->DragUnit(screen); break;
        case table::CardType::Skill: DragSkill(screen); break;
        default: break;
    }
}

// When the ray through the finger misses the ground, the ghost stays at its last place.
void DragDungenCardState::PlaceTowerPreview(engine::Vector2 screen) {
    const std::optional<engine::Vector3> p = battleInput->TryScreenToWorldPoint(screen);
    if (!p) return;
    const FixVector2 w(Fix64(p->x), Fix64(p->z));
    if (BuildOnPath)
        battleInput->SetSpriteTowerDraggedPositionOnPath(w);
    else
        battleInput->SetSpriteTowerDraggedPosition(w);
}

void DragDungenCardState::DragSkill(engine::Vector2 screen) {
    if (IsBuildTower) {
        PlaceTowerPreview(screen);
        return;
    }
    if (!activeSkill || IsFullRange()) return;
    const std::optional<engine::Vector3> p = battleInput->TryScreenToWorldPoint(screen);
    // A miss keeps the last aim and the last targets instead of clearing them.
    if (!p) return;
    const FixVector2 w(Fix64(p->x), Fix64(p->z));
    if (Range) {
        engine::Transform* t = Range->transform();
        if (IsRectRange()) {
            const engine::Vector3 from = t->position();
            // The arguments are x first and z second, so yaw 0 faces +z. From (2, 3) to a finger
            // at (5, 3) the differences are 3 and 0, which gives 90 degrees, towards +x. The
            // factor turns radians into degrees.
            const float yaw = std::atan2(p->x - from.x, p->z - from.z) * 57.29578f;
            t->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        } else {
            t->SetPosition(engine::Vector3(p->x, BattleRange::RangeY, p->z));
        }
    }
    SetTargets(battleInput->FindTarget(*activeSkill, w));
}

// Going from {A, B} to {B, C} detaches A, attaches C and leaves B alone; an empty list detaches
// all. Both loops compare with the old list, so it may only be replaced at the end.
void DragDungenCardState::SetTargets(std::vector<Unit*> next) {
    // The selection moves from the old targets to the new ones; a unit in both keeps it.
    for (Unit* unit : targets)
        if (std::find(next.begin(), next.end(), unit) == next.end())
            if (UnitViewComponent* view = ViewOf(unit)) view->DetachSelectionEffect();
    for (Unit* unit : next)
        if (std::find(targets.begin(), targets.end(), unit) == targets.end())
            if (UnitViewComponent* view = ViewOf(unit)) view->AttachSelectionEffect();
    targets = std::move(next);
}

// ---- the release -----------------------------------------------------------------------------

void DragDungenCardState::OnEndDragDungenCard(engine::Vector2 screen) {
    // The release changes the state: the handlers go while this one still runs.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragDungenCard) || !Card()) return;
    // Touch-up and the relay can both report one release. Once the first has switched to Normal,
    // the second stops at the check above, so the card is not recorded twice.
    BattleController* controller = battleController();
    BattleDungen* page = Page();
    const HandCard& card = *Card();
    // 1.
    EndDragHandCard();
    // Undoes the alpha 0 from OnEnter. The icon was hidden by alpha and not deactivated, as the
    // drag relay sits on the same object.
    if (handCardIcon->CanvasGroup) handCardIcon->CanvasGroup->alpha = 1;
    if (page && page->CardToggleGroup) page->CardToggleGroup->SetAllTogglesOff(false);
    const bool cancelled = InCancelRegion(screen);
    if (page) page->CancelRegionVisible(false);
    if (controller) controller->SetFullRangeVisible(false);
    // 2.
    switch (card.CardDef().CardType) {
        case table::CardType::Tower:
        case table::CardType::GodTower: battleInput->EndDragUnit(screen); break;
        case table::CardType::TowerLevel:
        case table::CardType::HeroLevel:
        case table::CardType::GodTowerLevel:
        case table::CardType::MovePoint: {
            // The state is left before the cancel test, so a cancelled card also ends its drag and
            // gets the UI back.
            battleInput->ChangeState(InputState::Normal);
            if (controller) controller->SetUINodeVisible(true);
            if (cancelled) return;
            // These cards need no place on the map, so the position is recorded as 0, 0.
            if (battle->BattleInfo && battle->BattleInfo->BattleRecord)
                battle->BattleInfo->BattleRecord->Record(InputType::DungenCard, {card.CardId(), 0, 0});
            battle->ForceUpdate();
            battleInput->ChangeState(InputState::Normal);
            break;
        }
        case table::CardType::Skill: OnEndDragSkill(screen); break;
        default:
            // A card of no known type records nothing; the drag ends all the same.
            battleInput->ChangeState(InputState::Normal);
            if (controller) controller->SetUINodeVisible(true);
            break;
    }
    // 3.
    if (GradeUpEffect) GradeUpEffect->SetActive(false);
    // A marker still visible at the release means the finger was let go over a tower that cannot
    // be upgraded. It has to be read before it is hidden, since it is the only sign that the tip
    // is due.
    if (NoGradeUpEffect && NoGradeUpEffect->activeSelf()) {
        BattleController::Tip("Dungeons_Tips1", true);
        NoGradeUpEffect->SetActive(false);
    }
}

void DragDungenCardState::OnEndDragSkill(engine::Vector2 screen) {
    BattleController* controller = battleController();
    const HandCard& card = *Card();
    // 1.
    if (controller) {
        controller->SetFullRangeVisible(false);
        controller->EndDragUnitSkill();
    }
    // Only hidden here; the next skill drag that aims with a range despawns it.
    if (Range) Range->gameObject()->SetActive(false);
    // 2. A release off the ground has no point to aim at: it records nothing.
    const std::optional<engine::Vector3> p = battleInput->TryScreenToWorldPoint(screen);
    const bool cancelled = InCancelRegion(screen);
    BattleRecord* record = battle->BattleInfo ? battle->BattleInfo->BattleRecord.get() : nullptr;
    if (IsBuildTower) {
        // 3.
        PlaceTowerPreview(screen);
        // Only a road build depends on isLegalBuild. With BuildOnPath false, legal is true
        // whatever the flag holds.
        const bool legal = !BuildOnPath || battleInput->isLegalBuild;
        SetViewActive(battleInput->CurSampleUnit, false);
        battleInput->HideBuildEffect();
        if (!cancelled && legal && p && record) {
            // A road build sends its cell, a free one the ground point in raw form. With 12
            // fraction bits, x = -1.5 is raw -6144, and its low 32 bits read as a signed number
            // are -6144 again. That holds for coordinates from -524288 up to just under 524288.
            if (BuildOnPath)
                record->Record(InputType::DungenCard, {card.CardId(), battleInput->legalX, battleInput->legalY});
            else
                record->Record(InputType::DungenCard, {card.CardId(), Low32(Fix64(p->x)), Low32(Fix64(p->z))});
        }
    } else if (!cancelled && p && record) {
        // 4.
        record->Record(InputType::DungenCard, {card.CardId(), Low32(Fix64(p->x)), Low32(Fix64(p->z))});
    }
    // 5.
    SetTargets({});
    // 6.
    battleInput->ChangeState(InputState::Normal);
    if (controller) {
        controller->HideBattleInfoPage();
        controller->SetUINodeVisible(true);
    }
    // Comes after the Record calls, so the forced step can already find the new input. It also
    // runs when nothing was recorded.
    battle->ForceUpdate();
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(false, false);
}

// Runs on every way out, so whatever OnEnter hooked up is released here and not in the release
// handlers.
void DragDungenCardState::OnExit() {
    m_handlers.clear();
    battleInput->SwipeEnable(true);
    // The callbacks capture this state. Left in place, they would keep reporting later drags of
    // the same button to it.
    if (battleDrag) {
        battleDrag->OnDragEvent = nullptr;
        battleDrag->OnEndDragEvent = nullptr;
    }
    if (BattleDungen* page = Page())
        if (page->DungenCardInfo) page->DungenCardInfo->gameObject()->SetActive(false);
}
