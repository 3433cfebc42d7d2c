// The drag ghost of BattleInput: samples of the side's buildable towers and god towers, the
// snapping of the ghost to the grid, the legality of its cell with its preview buffs, and the
// build input its release records. Only the samples' own buffs and positions change here (the
// samples are never in the side's unit lists) and the one input written at the release.
#include <algorithm>
#include <any>
#include <cmath>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleViewSlots.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/Actions.h"
#include "battle/skills/HandCard.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "config/PerLevel.h"
#include "core/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "modes/dungeon/BattleDungen.h"
#include "modes/dungeon/DragDungenCardState.h"

namespace {

// The GridsDefine row used for a ghost that has no tower row.
constexpr int32_t kGodTowerGrids = 1;

engine::GameObject* ViewObject(const Unit* unit) {
    auto* view = unit ? UnitViewComponent::Of(unit->View) : nullptr;
    return view ? view->gameObject() : nullptr;
}

// Moves only the view. The sample's logical position, Prop->Pos, is set separately and only on
// legal cells.
void PlaceView(const Unit* unit, float x, float y, float z) {
    if (engine::GameObject* go = ViewObject(unit)) go->transform()->SetPosition(engine::Vector3(x, y, z));
}

// Null for anything that isn't a Tower, which the callers use to tell god towers apart.
const table::TowerDefine* TowerRow(const Unit* unit) {
    const auto* tower = dynamic_cast<const Tower*>(unit);
    return tower ? tower->Prop->TowerDefine : nullptr;
}

// Gives the id used to look a ghost up in ringSamples and to record its build; a null ghost gives
// 0.
int32_t DefinitionId(const Unit* unit) {
    if (const auto* tower = dynamic_cast<const Tower*>(unit)) return tower->Prop->TowerDefine->id;
    if (const auto* god = dynamic_cast<const GodTower*>(unit)) return god->Prop->GodTowerDefine->id;
    return 0;
}

bool IsDungeon(const Battle* battle) {
    return battle && battle->BattleInfo && battle->BattleInfo->BattleType == table::BattleType::Dungen;
}

// A ghost's range indicator shows whenever the ghost does.
void ShowRange(const Unit* unit) {
    auto* view = unit ? UnitViewComponent::Of(unit->View) : nullptr;
    if (view && view->BattleRange) view->BattleRange->SetActive(true);
}

// any_cast needs the exact stored type, so a HandCard pointer and a const one are tried
// separately. An empty holder matches none of them and gives null.
const HandCard* HandCardOf(const std::any& card) {
    if (const auto* p = std::any_cast<DungenCardIcon*>(&card)) return *p ? (*p)->HandCard : nullptr;
    if (const auto* p = std::any_cast<HandCard*>(&card)) return *p;
    if (const auto* p = std::any_cast<const HandCard*>(&card)) return *p;
    return nullptr;
}

}  // namespace

// Collects the tower ids that the skill's BuildTower actions name at the given level. Repeats are
// kept; InitSampleTower filters them.
std::vector<int32_t> BattleInput::GetSkillSampleTower(const table::ActiveSkillDefine& skill, int32_t level) const {
    std::vector<int32_t> ids;
    if (!battle) return ids;
    for (int32_t actionId : skill.ActionList) {
        const table::ActiveSkillActionDefine* action = battle->Config().GetActiveSkillActionByid(actionId);
        if (action && action->SkillAction == table::SkillAction::BuildTower)
            ids.push_back(static_cast<int32_t>(table::GetArg(action->ActionArgs1, level)));
    }
    return ids;
}

// Rebuilds the samples for everything the side can build. Tower ids are gathered first from the
// battle's list, the hero's skills and, in the dungeon, the cards; god towers follow and share the
// same map. Nothing is spawned unless the action hub is the concrete Actions type, since only that
// offers the sample calls used here.
void BattleInput::InitSampleTower() {
    unitSampleMap.clear();
    ringSamples.clear();
    CurSampleUnit = nullptr;
    auto* actions = battle ? dynamic_cast<Actions*>(battle->Actions.get()) : nullptr;
    if (!actions || !battle->BattleInfo) return;
    // Ring attacks are noted now because dragging over a Stage brush rewrites the sample's
    // RangeType to Circle; later the sample itself can't tell what it started as.
    const auto NoteRing = [this](int32_t id, const Unit& sample) {
        if (sample.NormalAttack && sample.NormalAttack->TargetArgs.RangeType == table::TargetRangeType::Ring)
            ringSamples.insert(id);
    };
    const table::Config& config = battle->Config();
    std::vector<int32_t> ids;
    for (const ::BattleInfo::Tower& tower : battle->BattleInfo->towerList) ids.push_back(tower.ID);
    const auto skillTowers = [&](int32_t skillId) {
        if (const table::ActiveSkillDefine* row = config.GetActiveSkillByid(skillId))
            for (int32_t id : GetSkillSampleTower(*row, 1)) ids.push_back(id);
    };
    if (battle->Hero && battle->Hero->Prop && battle->Hero->Prop->HeroDefine)
        for (int32_t skillId : battle->Hero->Prop->HeroDefine->ActiveSkill) skillTowers(skillId);
    // The card dungeon builds what its cards name: a tower card the level-1 tower of its type.
    if (IsDungeon(battle))
        for (const table::DungeonsCardDefine& card : config.DungeonsCard) {
            if (card.CardType == table::CardType::Skill) skillTowers(card.Args1);
            if (card.CardType == table::CardType::Tower)
                if (const table::TowerDefine* first = config.GetTowerByTypeAndLevel(card.Args1, 1))
                    ids.push_back(first->id);
        }
    for (int32_t id : ids) {
        // A tower may be named by several sources: ids 5, 7, 5 give two samples.
        if (unitSampleMap.contains(id)) continue;
        Tower* sample = actions->SpawnSampleTower(id);
        if (!sample) continue;
        unitSampleMap[id] = sample;
        sample->Init();
        NoteRing(id, *sample);
        ShowRange(sample);
        if (engine::GameObject* go = ViewObject(sample)) go->SetActive(false);
    }
    for (const ::BattleInfo::Hero& god : battle->BattleInfo->godTowers) {
        // God towers use the same key space as towers, so on a clash the sample already in the map
        // stays and the god tower is only logged.
        if (unitSampleMap.contains(god.ID)) {
            if (battle->BattleLog) battle->BattleLog->LogFile("godtower same id :" + std::to_string(god.ID));
            continue;
        }
        GodTower* sample = actions->SpawnSampleGodTower(god.ID);
        if (!sample) continue;
        unitSampleMap[god.ID] = sample;
        ShowRange(sample);
        NoteRing(god.ID, *sample);
        if (engine::GameObject* go = ViewObject(sample)) go->SetActive(false);
    }
}

// Null when there is no scene, no root object or no such component; the caller checks for it.
BattleRegion* BattleInput::Region() const {
    BattleScene* scene = BattleScene::Latest().get();
    return scene && scene->RootGo ? scene->RootGo->GetComponent<BattleRegion>() : nullptr;
}

// ---- markers ---------------------------------------------------------------------------------

void BattleInput::InitBuildEffect() {
    // Clearing first means that any early return below leaves every pointer null, which
    // SetBuildEffect and HideBuildEffect take as having no marker.
    buildEffect = gow1 = gow2 = gow3 = gow4 = moveprompt1 = moveprompt2 = nullptr;
    BattleScene* scene = BattleScene::Latest().get();
    engine::SpawnPool* effects = scene ? scene->EffectPool : nullptr;
    if (!effects || !effects->HasPrefab("arrange")) return;
    engine::Transform* marker = effects->Spawn("arrange", scene->BattleGo ? scene->BattleGo->transform() : nullptr);
    if (!marker) return;
    buildEffect = marker->gameObject();
    // A child missing from the prefab becomes null and is skipped when the marker is shown.
    const auto child = [marker](const char* name) {
        engine::Transform* t = marker->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    gow1 = child("gow1");
    gow2 = child("gow2");
    gow3 = child("gow3");
    gow4 = child("gow4");
    moveprompt1 = child("moveprompt1");
    moveprompt2 = child("moveprompt2");
    // Children are switched off one by one as well as the parent, because activating the parent
    // later would otherwise show all of them together.
    for (int32_t i = 0; i < marker->childCount(); ++i) marker->GetChild(i)->gameObject()->SetActive(false);
    buildEffect->SetActive(false);
}

// One of the four gow parts is shown, chosen by size and validity, plus one moveprompt part chosen
// by size alone. A big ghost on a bad cell, for instance, shows gow4 and moveprompt2.
void BattleInput::SetBuildEffect(bool valid, bool big, int32_t x, int32_t y) {
    if (!buildEffect) return;
    buildEffect->SetActive(true);
    buildEffect->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(x), 0, static_cast<float>(y)));
    const auto show = [](engine::GameObject* go, bool shown) {
        if (go) go->SetActive(shown);
    };
    show(gow1, !big && valid);
    show(gow2, !big && !valid);
    show(gow3, big && valid);
    show(gow4, big && !valid);
    show(moveprompt1, !big);
    show(moveprompt2, big);
}

void BattleInput::HideBuildEffect() {
    if (buildEffect) buildEffect->SetActive(false);
}

// The marker is spawned the first time it has to be shown and reused afterwards; hiding it never
// spawns one. invalidMove can still be null after this call when the pool or prefab is missing.
void BattleInput::SetForbidEffectVisible(bool visible) {
    BattleScene* scene = BattleScene::Latest().get();
    if (!invalidMove && visible && scene && scene->EffectPool && scene->EffectPool->HasPrefab("prohibited"))
        if (engine::Transform* t = scene->EffectPool->Spawn("prohibited")) invalidMove = t->gameObject();
    if (invalidMove) invalidMove->SetActive(visible);
}

// ---- the ghost -------------------------------------------------------------------------------

void BattleInput::DragUnit(engine::Vector2 screen) {
    // A move off the ground leaves the ghost where the last one put it.
    const std::optional<engine::Vector3> p = TryScreenToWorldPoint(screen);
    if (!p) return;
    SetUnitDraggedPosition(FixVector2(Fix64(p->x), Fix64(p->z)));
    // Runs after the snap, so the ghost already stands on its new cell.
    ShowBlessing(CurSampleUnit);
}

// Snaps the ghost to the grid, decides whether it may be built there and rebuilds its preview
// buffs from nothing. The results are left in isLegalBuild, legalX and legalY, which EndDragUnit
// reads right after calling this for the release point.
void BattleInput::SetUnitDraggedPosition(FixVector2 p) {
    Unit* ghost = CurSampleUnit;
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    if (!ghost || !map || !map->mapInfo) return;
    const table::Config& config = battle->Config();
    const table::TowerDefine* towerRow = TowerRow(ghost);
    const table::GridsDefine* grids = config.GetGridsByID(towerRow ? towerRow->GridID : kGodTowerGrids);
    if (!grids) return;
    // Grid is a flat list of x, y offset pairs, so 8 numbers are four cells and 2 are one cell.
    // Lists of 9 and 3 are treated alike, as the odd last number has no partner and
    // CheckBuildPoint's loop ignores it.
    const size_t n = grids->Grid.size();
    const MapInfo& info = *map->mapInfo;
    // The ghost first goes to the raw point; the branches below replace that with the snapped
    // place.
    PlaceView(ghost, static_cast<float>(p.x), 0, static_cast<float>(p.y));
    int32_t x = 0, y = 0;
    // A unit stands on the cell's platform, if it has one, plus its own height.
    const auto height = [&](int32_t cx, int32_t cy) {
        const MapGridInfo* cell = map->GetGridInfo(cx, cy);
        const Fix64 plat = cell && cell->BrushDefine ? cell->BrushDefine->PlatformHeight : Fix64::Zero;
        return static_cast<float>(plat + ghost->Prop->Height);
    };
    if (n == 8 || n == 9) {
        // Picks the smallest whole number above p - 1, so the four-cell ghost stays centred near
        // the finger. For p.x = 4.7, ax is 3.7: whether GetGridPos gives 3 or 4, x becomes 4 and
        // the view is centred at 4.5.
        const Fix64 ax = p.x - Fix64::One, ay = p.y - Fix64::One;
        const BattleGrid g = BattleFunc::GetGridPos(ax, ay);
        x = ax < Fix64(g.x) ? g.x : g.x + 1;
        y = ay < Fix64(g.y) ? g.y : g.y + 1;
        // The limit is 2 below the exclusive edge to leave room for the second column: with
        // MapLeft 0 and MapRight 10, x stops at 8 and the ghost covers 8 and 9. The one-cell
        // branch below needs only 1.
        x = std::clamp(x, info.MapLeft, std::max(info.MapLeft, info.MapRight - 2));
        y = std::clamp(y, info.MapDown, std::max(info.MapDown, info.MapUp - 2));
        PlaceView(ghost, static_cast<float>(x) + 0.5f, height(x, y), static_cast<float>(y) + 0.5f);
    } else if (n == 2 || n == 3) {
        const BattleGrid g = BattleFunc::GetGridPos(p);
        x = std::clamp(g.x, info.MapLeft, std::max(info.MapLeft, info.MapRight - 1));
        y = std::clamp(g.y, info.MapDown, std::max(info.MapDown, info.MapUp - 1));
        PlaceView(ghost, static_cast<float>(x), height(x, y), static_cast<float>(y));
    }
    // Towers with CanSetWalk are placed on road cells; a god tower has no row and so never counts
    // as one.
    const bool onRoad = towerRow && towerRow->CanSetWalk;
    // Dungeon towers use the check below, where a tower of the same type already on the cell can
    // make the drop legal as an upgrade.
    if (IsDungeon(battle) && towerRow)
        isLegalBuild = CheckBuildPoint(*grids, towerRow->TowerType, x, y, onRoad);
    else
        isLegalBuild = battle->BuildManager && battle->BuildManager->CheckBuildPoint(*grids, x, y, onRoad);
    NormalAttackBase* attack = ghost->NormalAttack;
    const bool ring = attack && ringSamples.contains(DefinitionId(ghost));
    // Buffs are dropped on every move, legal or not; without this, the stage buffs would be added
    // again with each event.
    ghost->BuffManager->RemoveAllBuff();
    ghost->BuffManager->Update();
    if (isLegalBuild) {
        // On an illegal cell these keep the last legal cell, so they mean something for a build
        // only together with isLegalBuild.
        legalX = lastLegalX = x;
        legalY = lastLegalY = y;
        // Only x and y of the cell change; the sample keeps its own height value.
        ghost->Prop->Pos(FixVector3(Fix64(x), ghost->Prop->Pos().y, Fix64(y)));
        const bool stage = map->HasBrush(x, y, EnumBrushType::Stage);
        if (stage) {
            ghost->BuffManager->AddBuff(nullptr, BattleTableID::MapStageRangeBuffID, Fix64::Zero, 1, Fix64::Zero);
            // Only tower type 202 gets this second buff; god towers on a stage get the first one
            // alone.
            if (towerRow && towerRow->TowerType == 202)
                ghost->BuffManager->AddBuff(nullptr, BattleTableID::MapStageDiscobolusBuffID, Fix64::Zero, 1,
                                            Fix64::Zero);
        }
        // On a stage a ring attack previews as a full circle, and off it the ring comes back. The
        // branch for illegal cells restores the ring too, so Circle doesn't linger after leaving a
        // stage.
        if (ring) attack->TargetArgs.RangeType = stage ? table::TargetRangeType::Circle : table::TargetRangeType::Ring;
        // Sent last, once position, buffs and range type match the new cell.
        if (auto* tower = dynamic_cast<Tower*>(ghost)) battle->BattleEvent->DispatchTowerPrebuild(tower);
    } else if (ring) {
        attack->TargetArgs.RangeType = table::TargetRangeType::Ring;
    }
    SetBuildEffect(isLegalBuild, n > 3, x, y);
}

// Decides a dungeon build in two steps. A tower of the same type standing at exactly this cell
// settles the answer through CanUpgrade alone; otherwise each cell of the footprint must pass. It
// also updates the drag state's grade-up markers, so it isn't a pure query.
bool BattleInput::CheckBuildPoint(const table::GridsDefine& grids, int32_t towerType, int32_t x, int32_t y,
                                  bool onRoad) {
    IBuildManager* builder = battle ? battle->BuildManager.get() : nullptr;
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    if (!builder || !map || !builder->IsSamePlatform(grids, x, y)) return false;
    // The dungeon card drag's grade-up markers: over a tower of the dragged type on the cell.
    auto* drag =
        m_fsm ? m_fsm->GetState<DragDungenCardState>(static_cast<int32_t>(InputState::DragDungenCard)) : nullptr;
    // Hidden before the search, because the loop shows a marker for the first match at most and
    // then returns.
    if (drag) drag->HideGradeUpMarkers();
    for (Tower* tower : builder->towers()) {
        if (tower->Prop->TowerDefine->TowerType != towerType || tower->Prop->GridPos != BattleGrid(x, y)) continue;
        if (drag) drag->ShowGradeUpMarker(*tower, tower->Prop->CanUpgrade);
        return tower->Prop->CanUpgrade;
    }
    const std::vector<BattleGrid>& path = map->Path;
    // Walks the offset pairs: with offsets 0,0 and 1,0 at cell (4,6), it tests (4,6) and (5,6).
    // One failing cell refuses the whole footprint.
    for (size_t i = 0; i + 1 < grids.Grid.size(); i += 2) {
        const int32_t cx = x + grids.Grid[i], cy = y + grids.Grid[i + 1];
        if (builder->HasPlacedUnit(cx, cy)) return false;
        if (onRoad) {
            if (!map->IsWay(cx, cy)) return false;
            // The first and last cells of the route must stay free even for towers that stand on
            // the road.
            if (!path.empty() && (path.front() == BattleGrid(cx, cy) || path.back() == BattleGrid(cx, cy)))
                return false;
            continue;
        }
        const MapGridInfo* cell = map->GetGridInfo(cx, cy);
        // Off the road, a cell must exist, allow troops, be unpolluted and not be part of a way.
        if (!cell || !cell->CanSetTroops || cell->Polluted > 0 || map->IsWay(cx, cy) ||
            !map->CanSetTroops(cx, cy, false))
            return false;
    }
    return true;
}

// Ends the drag in all cases, and records a build only if every check agrees. The id is read up
// front from the ghost, and the clean-up after the record runs for refused drops as well.
void BattleInput::EndDragUnit(engine::Vector2 screen) {
    Unit* ghost = CurSampleUnit;
    const int32_t id = DefinitionId(ghost);
    // A release off the ground would build at the clamped corner cell: it records nothing.
    const std::optional<engine::Vector3> p = TryScreenToWorldPoint(screen);
    // Snapped once more at the lift, so the recorded cell is the one under the release and not the
    // one from the last move event.
    if (p) SetUnitDraggedPosition(FixVector2(Fix64(p->x), Fix64(p->z)));
    bool legal = p.has_value() && isLegalBuild && ghost;
    if (engine::GameObject* go = ViewObject(ghost)) go->SetActive(false);
    HideBuildEffect();
    // The battle guide can veto a cell the grid rules allow, and this is the refusal that plays
    // the error sound.
    if (legal && battle->BattleGuide && battle->BattleGuide->BuildInForbidPosition(legalX, legalY)) {
        legal = false;
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("Fight_BuildError");
    }
    BattleController* screenController = battleController;
    // Cancel regions are tested with the screen point, since the HUD may lie over a perfectly
    // legal cell.
    if (screenController && screenController->CancelBuildRegion &&
        screenController->CancelBuildRegion->InRegion(screen))
        legal = false;
    if (screenController && screenController->BattleDungen && screenController->BattleDungen->CancelRegion &&
        screenController->BattleDungen->CancelRegion->InRegion(screen))
        legal = false;
    if (legal && battle->BattleInfo && battle->BattleInfo->BattleRecord) {
        BattleRecord& record = *battle->BattleInfo->BattleRecord;
        // The dungeon records the card that was played; other battles record the tower's own id.
        // Both add the legal cell.
        if (IsDungeon(battle)) {
            if (const HandCard* card = HandCardOf(CurrentHandCard))
                record.Record(InputType::DungenCard, {card->CardId(), legalX, legalY});
        } else if (dynamic_cast<Tower*>(ghost)) {
            record.Record(InputType::BuildingTower, {id, legalX, legalY});
        } else {
            record.Record(InputType::BuildingGodTower, {id, legalX, legalY});
        }
        // Called after the input has been written, so the update runs with the build already in
        // the record.
        battle->ForceUpdate();
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("Fight_Build");
    }
    if (screenController) {
        screenController->SetUINodeVisible(true);
        screenController->EndDragUnitSkill();
    }
    if (m_fsm) m_fsm->ChangeState(InputState::Normal);
    if (BattleRegion* region = Region()) region->SetRegionVisible(false, false);
    HideBlessing();
}

// Lets the ghost follow the point freely: no snapping, no legality check, and only its own height
// without any platform.
void BattleInput::SetSpriteTowerDraggedPosition(FixVector2 p) {
    if (!CurSampleUnit) return;
    PlaceView(CurSampleUnit, static_cast<float>(p.x), static_cast<float>(CurSampleUnit->Prop->Height),
              static_cast<float>(p.y));
}

// The one-cell variant whose legal cells are those of the map's route. It snaps and clamps like
// the one-cell case above, but refreshes buffs only when something has changed.
void BattleInput::SetSpriteTowerDraggedPositionOnPath(FixVector2 p) {
    Unit* ghost = CurSampleUnit;
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    if (!ghost || !map || !map->mapInfo) return;
    const MapInfo& info = *map->mapInfo;
    PlaceView(ghost, static_cast<float>(p.x), 0, static_cast<float>(p.y));
    const BattleGrid g = BattleFunc::GetGridPos(p);
    const int32_t x = std::clamp(g.x, info.MapLeft, std::max(info.MapLeft, info.MapRight - 1));
    const int32_t y = std::clamp(g.y, info.MapDown, std::max(info.MapDown, info.MapUp - 1));
    const MapGridInfo* cell = map->GetGridInfo(x, y);
    const Fix64 plat = cell && cell->BrushDefine ? cell->BrushDefine->PlatformHeight : Fix64::Zero;
    PlaceView(ghost, static_cast<float>(x), static_cast<float>(plat + ghost->Prop->Height), static_cast<float>(y));
    const bool onPath = std::find(map->Path.begin(), map->Path.end(), BattleGrid(x, y)) != map->Path.end();
    if (onPath) {
        legalX = x;
        legalY = y;
        // Skips the work while the finger stays on one legal cell. Going off the route and back to
        // the same cell does run it, because isLegalBuild is false by then and the buffs were
        // removed.
        if (x != lastLegalX || y != lastLegalY || !isLegalBuild) {
            lastLegalX = x;
            lastLegalY = y;
            ghost->Prop->Pos(FixVector3(Fix64(x), ghost->Prop->Pos().y, Fix64(y)));
            ghost->BuffManager->RemoveAllBuff();
            ghost->BuffManager->Update();
            if (map->HasBrush(x, y, EnumBrushType::Stage)) {
                ghost->BuffManager->AddBuff(nullptr, BattleTableID::MapStageRangeBuffID, Fix64::Zero, 1, Fix64::Zero);
                const table::TowerDefine* row = TowerRow(ghost);
                if (row && row->TowerType == 202)
                    ghost->BuffManager->AddBuff(nullptr, BattleTableID::MapStageDiscobolusBuffID, Fix64::Zero, 1,
                                                Fix64::Zero);
            }
            if (auto* tower = dynamic_cast<Tower*>(ghost)) battle->BattleEvent->DispatchTowerPrebuild(tower);
        }
        // Set after the test above, which needs the value left by the previous move.
        isLegalBuild = true;
    } else {
        isLegalBuild = false;
        ghost->BuffManager->RemoveAllBuff();
        ghost->BuffManager->Update();
    }
    // This ghost takes one cell, so the small marker is used whatever the tower's grid row says.
    SetBuildEffect(isLegalBuild, false, x, y);
}
