#include "battle/sim/battle/BattleInputs.h"

#include <algorithm>
#include <any>
#include <climits>
#include <optional>
#include <set>
#include <string>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

constexpr int32_t MapUnitTag = static_cast<int32_t>(table::Tag::MapUnit);

// The inputs whose arguments the step reads, with how many it reads at least.
int32_t ArgumentsRead(InputType type) {
    switch (type) {
        case InputType::BuildingTower:
        case InputType::BuildingGodTower:
        case InputType::DungenCard: return 3;
        case InputType::PlaceDoor: return 2;
        case InputType::SellTower:
        case InputType::UpgradeTower:
        case InputType::UseSkill:
        case InputType::MoveHero:
        case InputType::SellGodTower:
        case InputType::DeleteDungenCard:
        case InputType::ChooseDungenTech: return 1;
        default: return 0;
    }
}

void Skip(const BattleRecord::Input& input, std::string_view why) {
    BattleLog::LogError(base::Format("input {0} skipped: {1}", static_cast<int32_t>(input.type), why));
}

// A raw Fix64 value cut to 32 bits and sign-extended back.
Fix64 FromRaw32(int32_t raw) { return Fix64::FromRaw(raw); }

// Whether a cell is one of the map's own. Without a logical map (a plain test's stand-in) every
// cell counts as on it.
bool OnMap(const Map* map, int64_t x, int64_t y) {
    if (!map) return true;
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
    return map->GetGridInfo(static_cast<int32_t>(x), static_cast<int32_t>(y)) != nullptr;
}

// The first cell of a footprint placed at (x, y) that is not a map cell, if any. The build rules
// refuse such a placement without a trace anyway; naming it here keeps their cell sums in range.
// A missing footprint row covers the unit's own cell, as the build rules take it.
std::optional<BattleGrid> OffMapCell(const Map* map, const table::Config& config, int32_t gridID, int32_t x,
                                     int32_t y) {
    const table::GridsDefine* footprint = config.GetGridsByID(gridID);
    if (!footprint) {
        if (OnMap(map, x, y)) return std::nullopt;
        return BattleGrid(x, y);
    }
    const std::vector<int32_t>& grid = footprint->Grid;
    for (size_t i = 0; i + 1 < grid.size(); i += 2) {
        const int64_t cx = int64_t{x} + grid[i];
        const int64_t cy = int64_t{y} + grid[i + 1];
        if (!OnMap(map, cx, cy))
            return BattleGrid(static_cast<int32_t>(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX)),
                              static_cast<int32_t>(std::clamp<int64_t>(cy, INT32_MIN, INT32_MAX)));
    }
    return std::nullopt;
}

}  // namespace

bool BattleInputs::CheckInput() {
    ::BattleInfo& info = *battle.BattleInfo;
    BattleRecord& log = *info.BattleRecord;
    const int32_t frame = battle.Frame();
    const std::vector<BattleRecord::Input>* inputs = nullptr;
    if (info.IsPvp()) {
        // Inputs are taken on key frames only (3, 6, 9, ...).
        if (!battle.IsKeyFrame()) return true;
        inputs = log.GetInput(frame);
        log.SavePvrInput(frame);
        // A live match between two players waits until the server relayed the frame (an empty
        // list counts as arrived); a robot match and a replay run on.
        if (!inputs) return info.IsPvr() || info.IsReplay;
    } else {
        if (info.IsAutoPlay()) {
            inputs = log.GetInput(frame);
        } else {
            if (!log.CurInput) return true;
            log.SaveCurInput();
            inputs = log.GetInput(frame);
        }
        if (!inputs) return true;
    }
    // A copy: an input may record another one, which lands in another list.
    const std::vector<BattleRecord::Input> applied = *inputs;
    for (const BattleRecord::Input& input : applied) Apply(input);
    return true;
}

void BattleInputs::Apply(const BattleRecord::Input& input) {
    const auto type = static_cast<int32_t>(input.type);
    if (type < 0 || type > 17) return;
    const std::vector<int32_t>& args = input.args;
    if (static_cast<int32_t>(args.size()) < ArgumentsRead(input.type)) {
        Skip(input, "too few arguments");
        return;
    }
    switch (input.type) {
        case InputType::BuildingTower: BuildingTower(args); break;
        case InputType::SellTower: battle.BuildManager->SellTower(args[0]); break;
        // UpgradeTower skips (and logs) a top-level tower or a missing next row itself.
        case InputType::UpgradeTower: battle.BuildManager->UpgradeTower(args[0]); break;
        case InputType::UseSkill: UseSkill(args); break;
        case InputType::MoveHero: MoveHero(args); break;
        case InputType::SpawnWave: SpawnWave(); break;
        case InputType::DoEvent: break;
        case InputType::Quit: Quit(); break;
        case InputType::UseItem:
            if (battle.PropController) battle.PropController->UseItem(args);
            break;
        case InputType::BuySlot:
            if (battle.PropController) battle.PropController->BuySlot();
            break;
        case InputType::BuyTimeCount:
            if (battle.PropController) battle.PropController->BuyTimeCount();
            break;
        case InputType::Reborn:
            if (battle.Hero) battle.Hero->Reborn();
            break;
        case InputType::PlaceDoor: PlaceDoor(args); break;
        case InputType::BuildingGodTower: BuildingGodTower(args); break;
        case InputType::SellGodTower: battle.BuildManager->SellGodTower(args[0]); break;
        case InputType::DungenCard:
            if (battle.DungenCard) battle.DungenCard->UseCard(args[0], args[1], args[2]);
            break;
        case InputType::DeleteDungenCard:
            if (battle.DungenCard) battle.DungenCard->DeleteCard(args[0]);
            break;
        case InputType::ChooseDungenTech:
            if (battle.DungenCard) {
                battle.DungenCard->ChooseTech(args[0]);
                battle.Fx->HideTechChoice();
            }
            break;
    }
}

void BattleInputs::BuildingTower(const std::vector<int32_t>& args) {
    const table::TowerDefine* row = battle.Config().GetTowerByid(args[0]);
    if (!row) {
        Skip({InputType::BuildingTower, args}, base::Format("no tower row {0}", args[0]));
        return;
    }
    if (const auto off = OffMapCell(battle.Map->Logical(), battle.Config(), row->GridID, args[1], args[2])) {
        Skip({InputType::BuildingTower, args},
             base::Format("the footprint's cell {0},{1} is off the map", off->x, off->y));
        return;
    }
    // No count check here, deliberately: only the input view asks IsTowerCountLimit.
    const Fix64 cost = battle.BattleProperty->GetBuildCost(*row);
    battle.Actions->SpawnTower(args[0], FixVector2(Fix64(args[1]), Fix64(args[2])), Fix64::Zero, cost, false, true);
    battle.BattleLog->LogFile("BuildTower");
}

void BattleInputs::UseSkill(const std::vector<int32_t>& args) {
    if (args.size() == 2) {
        Skip({InputType::UseSkill, args}, "a position without its y");
        return;
    }
    ::Hero* hero = battle.Hero;
    if (!hero) return;
    battle.BattleLog->LogFile("useSkill");
    ActiveSkillBase* skill = hero->GetActiveSkillByID(args[0]);
    if (!skill) {
        Skip({InputType::UseSkill, args}, base::Format("the hero has no skill {0}", args[0]));
        return;
    }
    if (!skill->IsStateValid(false)) return;
    if (args.size() >= 2) {
        skill->FindTarget(FixVector2(FromRaw32(args[1]), FromRaw32(args[2])));
        battle.BattleLog->LogFile(base::Format("useSkill{0}  {1}", args[1], args[2]));
    }
    bool cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    if (cancel) return;
    hero->Fsm->ForceChangeState(HeroState::Skill, StateArgs{std::any(skill)});
    hero->Prop->SkillCD = BattleDefine::SkillCD;
}

void BattleInputs::MoveHero(const std::vector<int32_t>& args) {
    if (args.size() % 2 != 0) {
        Skip({InputType::MoveHero, args}, "a route with an odd number of coordinates");
        return;
    }
    // Off-map cells would put the hero's road, and every size the map derives from it, outside the
    // battle's own bounds; a genuine route never leaves the map (the input view refuses such steps).
    const Map* logical = battle.Map->Logical();
    std::vector<BattleGrid> route;
    std::set<BattleGrid> seen;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const BattleGrid cell(args[i], args[i + 1]);
        if (!OnMap(logical, cell.x, cell.y)) {
            Skip({InputType::MoveHero, args}, base::Format("a route cell {0},{1} off the map", cell.x, cell.y));
            return;
        }
        if (!seen.insert(cell).second) {
            Skip({InputType::MoveHero, args}, "a route that repeats a cell");
            return;
        }
        route.push_back(cell);
    }
    ::Hero* hero = battle.Hero;
    if (!hero) return;
    IBattleMap& map = *battle.Map;
    for (const BattleGrid& cell : route)
        if (map.IsOnPath(cell)) return;
    // Charged cell by cell through the setter, which stops at 0; deliberately no affordability
    // check here (the input view offers only routes the hero can pay).
    for (const BattleGrid& cell : route)
        hero->Prop->MovePoint(base::WrapSub(hero->Prop->MovePoint(), map.GetCostMovePoint(cell)));
    map.Move(&route);
    if (battle.DefenseAI) battle.DefenseAI->DoHeroWalk(route);
    hero->Fsm->ForceChangeState(HeroState::HeroRun, StateArgs{std::any(false)});
    battle.BattleResult->AddHeroMoveCount(static_cast<int32_t>(route.size()));
}

void BattleInputs::SpawnWave() {
    battle.BattleLog->LogFile("spawn wave");
    ISpawnManager& spawner = *battle.SpawnManager;
    const int32_t next = spawner.CurWave() + 1;
    if (next > spawner.TotalWave() - 1) return;
    spawner.CancelSpawnTimer();
    spawner.SpawnWave(next);
}

void BattleInputs::Quit() {
    if (battle.StatBattleEnd->end_type == 1) battle.StatBattleEnd->end_type = 3;
    if (battle.Hero) battle.Hero->Prop->Life = 0;  // directly: no life-changed event
    battle.BattleEvent->DispatchGameOver(false);
}

void BattleInputs::PlaceDoor(const std::vector<int32_t>& args) {
    ::Map* map = battle.Map->Logical();
    const BattleGrid door(args[0], args[1]);
    if (!map || !map->mapInfo) return;
    MapInfo& info = *map->mapInfo;
    const auto found = info.PosMgifDic.find(door);
    if (found == info.PosMgifDic.end()) {
        Skip({InputType::PlaceDoor, args}, base::Format("no cell {0},{1}", door.x, door.y));
        return;
    }
    if (!info.PathList) info.PathList = std::make_shared<GridPath>();
    info.PathList->clear();
    info.PathList->push_back(door);
    map->RefreshPath();
    ::Hero* hero = battle.Hero;
    if (hero) hero->Prop->Pos(FixVector3(Fix64(door.x), hero->Prop->Pos().y, Fix64(door.y)));
    MapGridInfo& cell = *found->second;
    std::erase_if(cell.BrushObjInfoList, [](const auto& b) { return b->BrushType == EnumBrushType::Posion; });
    std::erase_if(cell.BrushObjInfoList, [](const auto& b) { return b->BrushType == EnumBrushType::Swamp; });
    BattleGrid grid = door;
    if (Map::HasBrush(cell, EnumBrushType::Tornado))
        // A tornado cell without its main brush marks the units on the door cell.
        if (const MapGridInfo* main = map->GetMainBrush(cell, EnumBrushType::Tornado, nullptr)) grid = main->Grid();
    for (Unit* dummy : battle.Dummys)
        if (dummy->Prop->GridPos == grid && dummy->Tags.HasTag(MapUnitTag)) dummy->IsDead = true;
    if (MapGridInfo* sorted = map->GetGridInfo(grid)) MapInfoLoad::SortBrush(*sorted, battle.Config());
    // Presentation: the door's effect, a shake, the hero shown again after 2 s, the door's brushes
    // hidden.
    const FixVector3 at = hero ? hero->Prop->Pos() : FixVector3(Fix64(door.x), Fix64::Zero, Fix64(door.y));
    battle.Fx->SpawnEffect("Effect", "bifrost", at);
    battle.Fx->Shake(1.0f, 1.6f, 0.2f, 0.05f);
    if (hero)
        battle.BattleTimer->TimeOut(Fix64(2), [hero] {
            if (!hero->View) return;
            hero->View->Show();
            hero->View->Blink();
            const int32_t state = hero->Fsm ? hero->Fsm->CurrentState() : 0;
            if (state == static_cast<int32_t>(HeroState::Stand))
                hero->View->PlayState(table::AnimState::stand, 1.0f);
            else if (state == static_cast<int32_t>(HeroState::HeroRun))
                hero->View->PlayState(table::AnimState::run, 1.0f);
        });
    for (const auto& brush : cell.BrushObjInfoList)
        if (brush->obj) brush->obj->SetActive(false);
}

void BattleInputs::BuildingGodTower(const std::vector<int32_t>& args) {
    const int32_t id = args[0];
    if (!battle.Config().GetGodTowerByid(id) || !battle.BattleInfo->GetGodTower(id)) {
        Skip({InputType::BuildingGodTower, args}, base::Format("no god tower {0} in the rows or the set-up", id));
        return;
    }
    if (const auto off =
            OffMapCell(battle.Map->Logical(), battle.Config(), BattleDefine::GodTowerGird, args[1], args[2])) {
        Skip({InputType::BuildingGodTower, args},
             base::Format("the footprint's cell {0},{1} is off the map", off->x, off->y));
        return;
    }
    battle.Actions->SpawnGodTower(id, FixVector2(Fix64(args[1]), Fix64(args[2])), Fix64::Zero, Fix64::Zero);
    if (battle.DefenseAI) {
        std::vector<int32_t>& built = battle.DefenseAI->AlreadyBuildHero();
        if (std::find(built.begin(), built.end(), id) == built.end()) built.push_back(id);
    }
    battle.BattleLog->LogFile("BuildTower");
}
