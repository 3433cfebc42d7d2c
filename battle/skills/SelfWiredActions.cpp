/*
 * Four skill actions change the battle for a while and put it back later, the return coming from a
 * BattleTimer callback in all four. Their Init calls the base Init first, since that stores the
 * battle, unit and per-level arguments the handlers read, and then hangs a handler on the skill's
 * events. The callbacks capture the action itself, so it has to outlive its pending timers. Where
 * a table row, map or tower target is missing, the handler logs that and changes nothing.
 */
#include "battle/skills/SelfWiredActions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "config/CommonRules.h"
#include "config/Config.h"

namespace {

// Only logs: the caller must return by itself.
void Skip(std::string_view kind, std::string_view why) {
    BattleLog::LogError(base::Format("skill action {0} skipped: {1}", kind, why));
}

// Adding and removing use this same list, so the release takes off exactly the tag that the start
// put on.
const std::vector<int32_t> kOutOfHand{static_cast<int32_t>(table::Tag::OutOfHand)};

}  // namespace

// ---- UfoEscape -----------------------------------------------------------------------------------

void UfoEscape::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                     int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    skill->OnSkillStart.Add([this] { OnSkillStart(); });
}

// A missing timing returns before the random draw, so such a battle's random sequence does not
// move on.
void UfoEscape::OnSkillStart() {
    const table::CommonDefine* common = battle->Config().GetCommon();
    const auto timing = common ? table::CommonRules::Ufo(*common) : std::nullopt;
    if (!timing) {
        Skip("UfoEscape", "the common row has no Ufo timing");
        return;
    }
    const int32_t t = battle->Random->Next(timing->drawMin, timing->drawMax);
    std::vector<Unit*>& monsters = battle->Monsters;
    // The list holds plain pointers, so erasing takes the unit out without destroying it, and a
    // unit that is not listed is tolerated.
    if (auto it = std::find(monsters.begin(), monsters.end(), unit); it != monsters.end()) monsters.erase(it);
    unit->Prop->Pos(FixVector3(Fix64(1000), Fix64::Zero, Fix64(1000)));
    // With a draw of 8 and a lead of 2 the effect is given 6, while the unit itself returns after
    // 8 seconds. Without a map only the effect is left out.
    if (::Map* map = battle->Map->Logical()) UfoEvent::SpawnUfoFx(*map, Fix64(t - timing->lead));
    // Back at the end of the list; its own walk places it again.
    battle->BattleTimer->TimeOut(Fix64(t), [this] {
        battle->Monsters.push_back(unit);
        unit->ResetSkillCD();
    });
}

// ---- Riding --------------------------------------------------------------------------------------

void Riding::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                  int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    skill->OnActionStart.Add([this] { OnActionStart(); });
    skill->OnBulletDestroyed.Add([this](::Bullet*) { OnBulletDestroyed(); });
}

void Riding::OnActionStart() {
    // The view is optional; the tag and the buff are applied with or without one.
    if (unit->View) unit->View->SetToUpgradeMat();
    unit->Tags.AddTags(kOutOfHand);
    unit->BuffManager->AddBuff(unit, BuffID, Fix64::Zero, 1, Fix64::Zero);
}

// The delay counts from the bullet's end, not from the action's start: a bullet gone at 1.5 s
// releases the unit at about 3.94 s.
void Riding::OnBulletDestroyed() {
    battle->BattleTimer->TimeOut(Fix64::FromRaw(ReleaseRaw), [this] {
        if (unit->View) unit->View->SetToNormalMat();
        unit->Tags.RemoveTags(kOutOfHand);
        unit->BuffManager->RemoveBuffByID(BuffID);
    });
}

// ---- PosionEarth ---------------------------------------------------------------------------------

void PosionEarth::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                       int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    skill->OnActionStart.Add([this] { OnActionStart(); });
}

// The first argument picks the grids row, the second is the duration. Whatever is raised here per
// cell must be lowered in the timer callback by the same amount, or cells stay polluted.
void PosionEarth::OnActionStart() {
    const table::GridsDefine* row = battle->Config().GetGridsByID(static_cast<int32_t>(ActionArgs[0]));
    ::Map* map = battle->Map->Logical();
    if (!row || !map) {
        Skip("PosionEarth", row ? "no map" : "no grids row");
        return;
    }
    const Fix64 duration = ActionArgs[1];
    const BattleGrid centre = BattleFunc::GetGridPos(BattleFunc::ToFixVector2(unit->Prop->Pos()));
    std::vector<EffectObject*> effects;
    std::vector<MapGridInfo*> cells;
    const std::vector<int32_t>& grid = row->Grid;
    effects.reserve(grid.size() / 2);
    cells.reserve(grid.size() / 2);
    // Offsets come in pairs: with the unit in cell (5, 7), the row 0, 0, 1, 0, 0, -1 gives (5, 7),
    // (6, 7) and (5, 6).
    for (size_t i = 0; i + 1 < grid.size(); i += 2) {
        const BattleGrid cell(centre.x + grid[i], centre.y + grid[i + 1]);
        MapGridInfo* info = map->GetGridInfo(cell);
        if (!info) continue;
        // A cell without a brush row gets its effect at height zero. The cell's y becomes the
        // world's z.
        const Fix64 height = info->BrushDefine ? info->BrushDefine->PlatformHeight : Fix64::Zero;
        effects.push_back(
            battle->Fx->SpawnEffectObject("Effect", "venom1", FixVector3(Fix64(cell.x), height, Fix64(cell.y))));
        cells.push_back(info);
        // A counter, not a flag: two overlapping applications bring the cell to 2, and the first
        // to end leaves it at 1. PollutedSum therefore counts applications, not distinct cells.
        ++info->Polluted;
        ++map->mapInfo->PollutedSum;
    }
    // Raised once per application and once per release, however many cells are involved; a pattern
    // wholly off the map raises it neither time.
    if (!cells.empty()) ++map->mapInfo->PollutedChanges;
    // Overlapping applications keep a cell polluted until the last one ends.
    MapInfo* info = map->mapInfo.get();
    // The lists move into the callback, so the release handles exactly the cells counted above,
    // even if the unit has moved since.
    battle->BattleTimer->TimeOut(duration, [this, info, effects = std::move(effects), cells = std::move(cells)] {
        for (EffectObject* effect : effects) battle->Fx->DespawnEffectObject("Effect", effect);
        for (MapGridInfo* cell : cells) --cell->Polluted;
        if (!cells.empty()) {
            info->PollutedSum -= static_cast<int32_t>(cells.size());
            ++info->PollutedChanges;
        }
    });
}

// ---- ForbidTower ---------------------------------------------------------------------------------

void ForbidTower::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                       int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    ActionDefine = row;
    skill->OnSkillStart.Add([this] { OnSkillStart(); });
    skill->OnSkillEnd.Add([this] { OnSkillEnd(); });
}

void ForbidTower::OnSkillStart() {
    // One callback serves both timers; the number in the user data tells it which way to go. With
    // A1 at 5 the icons are forbidden from second 1 to second 5.
    const auto ctrl = [this](const TimerUserData& objects) { ForbidCtrlTower(objects); };
    battle->BattleTimer->TimeOut(Fix64::One, ctrl, TimerUserData{std::any(1)});
    // With A1 below one second the release comes first and the icon stays forbidden (deliberate).
    battle->BattleTimer->TimeOut(ActionArgs[0], ctrl, TimerUserData{std::any(0)});
}

void ForbidTower::ForbidCtrlTower(const std::vector<std::any>& objects) {
    // The cast matches only a stored int32_t; another type, such as a bool, gives null and the
    // call does nothing.
    const int32_t* flag = objects.empty() ? nullptr : std::any_cast<int32_t>(&objects[0]);
    if (!flag) return;
    if (*flag == 0) {
        // Releasing needs no target: every icon is released.
        battle->Presentation->ReleaseTowerIcons(*battle);
        return;
    }
    // Read when the timer fires, one second after the skill started, so it is the target list of
    // that moment that counts.
    const std::vector<Unit*>& targets = activeSkill->Targets;
    if (targets.empty() || !targets[0] || targets[0]->Kind() != UnitKind::Tower) {
        Skip("ForbidTower", targets.empty() ? "no target" : "the target is no tower");
        return;
    }
    // The downcast relies on the Kind check above.
    battle->Presentation->ForbidTowerIcons(*battle, static_cast<Tower*>(targets[0])->Prop->TowerDefine->id);
}
