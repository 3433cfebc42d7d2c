// The hub's spawn and despawn operations and the views they ask for. Each operation keeps its
// steps in this order: the unit made (through the build rules where it is built), its position,
// its views, its Init and start of work, its ids, its timed removal, its log line and event.
#include <string>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/UnitSpawnView.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/Actions.h"
#include "config/Config.h"

namespace {

// "Cell": each coordinate of a position as a whole number.
BattleGrid CellOf(FixVector2 p) { return BattleGrid(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)); }

// Searches the tags of a table row. The tags a living monster holds at the moment are in its Tags
// and can differ.
bool HasTag(const std::vector<int32_t>& tags, table::Tag tag) {
    for (int32_t t : tags)
        if (t == static_cast<int32_t>(tag)) return true;
    return false;
}

// Blood bar (width, height) of a monster's HPLevel.
void BarScale(table::HPLevel level, float& width, float& height) {
    static constexpr float widths[] = {0.5f, 0.7f, 1.0f, 1.5f, 2.0f};
    // Indexed like widths, by level from 0: level 3 gives a bar 1.5 wide and 3 high. A new level
    // needs an entry in both arrays and a higher bound in the checks below.
    static constexpr float heights[] = {1.0f, 1.0f, 1.0f, 3.0f, 3.0f};
    const auto i = static_cast<int32_t>(level);
    // A level the table does not know shows as the middle one.
    width = i >= 0 && i < 5 ? widths[i] : 1.0f;
    height = i >= 0 && i < 5 ? heights[i] : 1.0f;
}

// An unknown skin gives an empty model name and no log line; callers pass the name on to the views
// as it is.
std::string SkinModel(const table::Config& config, int32_t skin) {
    const table::HeroSkinDefine* row = config.GetHeroSkinByItemId(skin);
    return row ? row->Model : std::string();
}

}  // namespace

Actions::Actions(Battle& owner) : battle(owner) {}

// Null when the battle's Actions is of another class, so callers have to check.
Actions* Actions::Of(Battle& battle) { return dynamic_cast<Actions*>(battle.Actions.get()); }

IUnitSpawnView& Actions::Views() const { return *battle.UnitViews; }

::Map* Actions::LogicalMap() const { return battle.Map->Logical(); }

// The road counters decide which road the next monster of each group takes, so two battles that
// are to stay in step must agree on them. The first End closes the list and the second the block.
void Actions::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("Actions"_kind);
    w.BeginList("ways"_kind, ways.size());
    for (size_t i = 0; i < ways.size(); ++i) w.IntAt(i, ways[i]);
    w.End();
    w.End();
}

// Common end of the despawn operations. PlayDeath is asked only when a death clip is wanted, and
// if it returns false the model goes back at once instead of after the delay.
void Actions::ReturnModelAfter(Unit& unit, bool playDeath, int32_t seconds) {
    // Only the views wait for the death clip; the timer changes no battle state.
    if (playDeath && Views().PlayDeath(unit)) {
        // The timer keeps a plain pointer, so the unit has to outlive the delay even though it is
        // already dead.
        Unit* u = &unit;
        battle.BattleTimer->TimeOut(Fix64(seconds), [this, u] { Views().ReturnModel(*u); });
    } else {
        Views().ReturnModel(unit);
    }
}

// ---- hero ----------------------------------------------------------------------------------------

Hero* Actions::SpawnHero(int32_t heroID, FixVector2 p) {
    const table::HeroDefine* row = battle.Config().GetHeroByid(heroID);
    if (!row) {
        BattleLog::LogError(base::Format("no hero row to spawn: {0}", heroID));
        return nullptr;
    }
    // The battle takes the shared pointer and the hub works with a plain one. This holds for every
    // unit made through Adopt in these operations.
    Hero* hero = battle.Adopt(std::make_shared<Hero>(battle.Units(), *row));
    // A map position is flat: its y becomes the world's z, and the height goes into the world's y.
    hero->Prop->Pos(FixVector3(p.x, hero->Prop->Height, p.y));
    const std::string model = SkinModel(battle.Config(), hero->Prop->skin);
    hero->View = Views().HeroModel(*hero, model, hero->Prop->Pos());
    Views().HeroRoadSign(*hero, model);
    Views().BoxCollider(*hero, row->Model);
    const ::Map* map = LogicalMap();
    const size_t pathCount = map ? map->Path.size() : 0;
    // The hero looks back along the road. With 10 path cells it faces Path[8] and is later sent to
    // Path[9], the last one. A path of one cell has nothing to face.
    if (pathCount >= 2 && hero->View) {
        const BattleGrid turn = map->Path[pathCount - 2];
        hero->View->FaceToPos(FixVector2(Fix64(turn.x), Fix64(turn.y)), true, false);
    }
    // Set before Init, so code running in Init already finds the hero through the battle. The unit
    // ID is given only afterwards.
    battle.Hero = hero;
    hero->Init();
    hero->Prop->ID = battle.NextUnitID();
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("spawnHero {0}", hero->Prop->ID));
    // The hero walks to the end of the path only if there is a path and the map is not a
    // place-door one. Otherwise it is put at (1000, 1000). A path count of at least 1 also proves
    // that map is not null, so the order of the two tests matters.
    if (pathCount >= 1 && !map->mapInfo->IsPlaceDoor(battle.Config()))
        hero->MoveTo(map->Path[pathCount - 1]);
    else
        hero->Prop->Pos(FixVector3(Fix64(1000), hero->Prop->Height, Fix64(1000)));
    return hero;
}

// ---- towers --------------------------------------------------------------------------------------

Tower* Actions::SpawnTower(int32_t towerID, FixVector2 p, Fix64 duration, Fix64 needGold, bool neutral,
                           bool needBuildTime) {
    const table::TowerDefine* row = battle.Config().GetTowerByid(towerID);
    if (!row) return nullptr;
    const BattleGrid cell = CellOf(p);
    // The builder may refuse and give null. Nothing has been shown or numbered by then, so leaving
    // here needs no undoing.
    Tower* tower = battle.BuildManager->BuildTower(towerID, cell, needGold, neutral);
    if (!tower) return nullptr;
    tower->Prop->GridPos = cell;
    // The entries of the footprint's flat (dx, dy) list: a one-cell footprint lists 2 and stands on
    // its cell; any count but 2 or 3 stands half a cell up and right. A missing footprint row
    // counts as one cell, as the builder and the ground effects take it: the tower stands on it.
    const table::GridsDefine* grids = battle.Config().GetGridsByID(row->GridID);
    const size_t n = grids ? grids->Grid.size() : 2;
    const Fix64 height = tower->Prop->Height + battle.Map->GetGridHeight(cell);
    // In this fixed point 4096 raw units make 1, so 2048 is one half. A footprint of four cells
    // lists 8 numbers, and a tower built at (3, 5) then stands at (3.5, 5.5). GridPos keeps the
    // unshifted cell.
    const Fix64 half = Fix64::FromRaw(2048);
    if (n == 2 || n == 3)
        tower->Prop->Pos(FixVector3(p.x, height, p.y));
    else
        tower->Prop->Pos(FixVector3(p.x + half, height, p.y + half));

    tower->View = Views().TowerModel(*tower, row->Model, tower->Prop->Pos(), row->Scale);
    if (tower->View) {
        const ::Map* map = LogicalMap();
        // Towers are turned towards the nearest road cell; without a logical map the tower's own
        // cell is used.
        const BattleGrid near =
            map ? map->GetNearestPath(BattleFunc::ToFixVector2(tower->Prop->Pos())) : tower->Prop->GridPos;
        tower->View->FaceToPos(FixVector2(Fix64(near.x), Fix64(near.y)), true, false);
    }
    // The build time counts only if the row has one and the caller wants it. BuildingBar is not
    // called otherwise, because of the short circuit in the next line.
    const bool building = row->CostTime >= 1 && needBuildTime;
    const bool born = building && Views().BuildingBar(*tower, row->CostTime);
    Views().DamagePanel(*tower);
    Views().UnitRange(*tower);
    Views().BoxCollider(*tower, row->Model);
    SpawnTowerView(tower, row->Model);
    tower->Init();
    if (building) {
        // StartWork is scheduled whether or not BuildingBar succeeded, so the views cannot change
        // when a tower begins to fight. The born effect has its own timer for that reason.
        battle.BattleTimer->TimeOut(Fix64(row->CostTime), [tower] { tower->StartWork(); });
        if (born)
            battle.BattleTimer->TimeOut(Fix64(row->CostTime), [this, tower] { Views().DespawnBornEffect(*tower); });
    } else {
        // Started before its ids are given: its spawn event carries id 0.
        tower->StartWork();
    }
    tower->Prop->ID = battle.NextUnitID();
    // A second number besides the unit ID, drawn from the counter god towers use as well. The
    // order of these calls fixes the numbers, so it must be the same in every run of a battle.
    tower->Prop->TowerID = battle.NextTowerUnitID();
    // The lifetime runs from the spawn and includes the build time: with 10 seconds and a CostTime
    // of 3 the tower works for 7. A duration of 0 or less means no timed removal.
    if (duration > Fix64::Zero)
        battle.BattleTimer->TimeOut(duration, [this, tower] {
            // The tower may have been sold or destroyed in the meantime, and a second despawn
            // would send its events and return its views again.
            if (!tower->IsDead) DespawnTower(tower);
        });
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("spawnTower{0}", tower->Prop->ID));
    // Sent last, when the ids, views and timers are in place. SpawnGodTower and SpawnSpriteTower
    // do not send it.
    battle.BattleEvent->DispatchTowerBuild(tower);
    return tower;
}

GodTower* Actions::SpawnGodTower(int32_t godTowerID, FixVector2 p, Fix64 duration, Fix64 cost) {
    // An id of 0 is logged, while another id without a row returns null silently.
    if (godTowerID == 0) {
        BattleLog::LogError("godTowerId == 0 when SpawnGodTower");
        return nullptr;
    }
    const table::GodTowerDefine* row = battle.Config().GetGodTowerByid(godTowerID);
    if (!row) return nullptr;
    const BattleGrid cell = CellOf(p);
    GodTower* godTower = battle.BuildManager->BuildGodTower(godTowerID, cell, cost);
    if (!godTower) return nullptr;
    godTower->Prop->GridPos = cell;
    // God towers stand on the given point; the half-cell shift of SpawnTower is not applied.
    godTower->Prop->Pos(FixVector3(p.x, godTower->Prop->Height + battle.Map->GetGridHeight(cell), p.y));

    // The model comes from the tower's skin, while the collider below is made from the row's own
    // model.
    godTower->View = Views().TowerModel(*godTower, SkinModel(battle.Config(), godTower->Prop->skin),
                                        godTower->Prop->Pos(), row->Scale);
    if (godTower->View) {
        const ::Map* map = LogicalMap();
        const BattleGrid near =
            map ? map->GetNearestPath(BattleFunc::ToFixVector2(godTower->Prop->Pos())) : godTower->Prop->GridPos;
        godTower->View->FaceToPos(FixVector2(Fix64(near.x), Fix64(near.y)), true, false);
    }
    const bool building = row->CostTime >= 1;
    const bool born = building && Views().BuildingBar(*godTower, row->CostTime);
    Views().BoxCollider(*godTower, row->Model);
    // Purely a view effect. The position is read when the timer fires and not when it is set.
    battle.BattleTimer->TimeOut(Fix64(3), [this, godTower] { Views().Bifrost(*godTower, godTower->Prop->Pos()); });
    godTower->Init();
    Views().UnitRange(*godTower);
    // God towers always honour their build time.
    if (building) {
        battle.BattleTimer->TimeOut(Fix64(row->CostTime), [godTower] { godTower->StartWork(); });
        if (born)
            battle.BattleTimer->TimeOut(Fix64(row->CostTime),
                                        [this, godTower] { Views().DespawnBornEffect(*godTower); });
    } else {
        godTower->StartWork();
    }
    // With no build time StartWork has already run, so it ran before both ids were given.
    godTower->Prop->ID = battle.NextUnitID();
    godTower->Prop->GodTowerID = battle.NextTowerUnitID();
    if (duration > Fix64::Zero)
        battle.BattleTimer->TimeOut(duration, [this, godTower] {
            if (!godTower->IsDead) DespawnGodTower(godTower, true);
        });
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("spawnTower{0}", godTower->Prop->ID));
    return godTower;
}

Tower* Actions::SpawnSpriteTower(int32_t towerID, Unit* owner, FixVector2 p, Fix64 duration,
                                 const std::vector<Fix64>& args) {
    // A negative duration refuses the spawn. Zero is allowed and means that no removal is
    // scheduled.
    if (duration < Fix64::Zero) return nullptr;
    const table::TowerDefine* row = battle.Config().GetTowerByid(towerID);
    if (!row) return nullptr;
    // Without an owner the sprite tower stands at the side's tower level, as a built one would.
    const int32_t level = owner ? owner->Prop->Level : -1;
    // Made directly and not through the build manager, so no gold is passed and no building rule
    // is asked.
    Tower* tower = battle.Adopt(std::make_shared<Tower>(battle.Units(), *row, false, false, level));
    tower->Prop->GridPos = CellOf(p);
    tower->Prop->Pos(FixVector3(p.x, tower->Prop->Height, p.y));
    // The first argument is the percentage of the owner's panel attack the tower gets: an owner
    // with 200 and a share of 30 gives 60. With arguments but no owner the row's attack stays, and
    // that is not logged.
    if (args.empty()) {
        BattleLog::LogError(base::Format("sprite tower {0} without its attack share: the row's attack", towerID));
    } else if (owner) {
        const Fix64 share = args[0] / Fix64(100);
        tower->Prop->panelMinAttack = owner->Prop->PanelMinAttack() * share;
        tower->Prop->panelMaxAttack = owner->Prop->PanelMaxAttack() * share;
    }
    tower->Init();
    const std::string model = battle.HeroFeature->ReplaceSpriteTowerModel(row->Model);
    // The view is made between the two Init calls, so the first one runs without a view and the
    // second with it.
    tower->View = Views().SpriteModel(*tower, model, tower->Prop->Pos(), row->Scale);
    Views().UnitRange(*tower);
    // Init runs twice: the tags count twice (deliberate).
    tower->Init();
    if (row->CostTime < 1)
        tower->StartWork();
    else
        battle.BattleTimer->TimeOut(Fix64(row->CostTime), [tower] { tower->StartWork(); });
    // Only a unit ID is given here; TowerID stays untouched, unlike for built towers.
    tower->Prop->ID = battle.NextUnitID();
    if (duration > Fix64::Zero)
        battle.BattleTimer->TimeOut(duration, [this, tower] {
            if (!tower->IsDead) DespawnTower(tower);
        });
    if (battle.BattleLog->IsFileOpen())
        battle.BattleLog->LogFile(base::Format("spawnSpriteTower {0}", tower->Prop->ID));
    return tower;
}

// A tower for display: it stands at the origin, gets no ids or cell, and neither Init nor
// StartWork is called, so nothing here sets it to fight.
Tower* Actions::SpawnSampleTower(int32_t towerID) {
    const table::TowerDefine* row = battle.Config().GetTowerByid(towerID);
    if (!row) return nullptr;
    Tower* tower = battle.Adopt(std::make_shared<Tower>(battle.Units(), *row, true, false, -1));
    tower->Prop->Pos(FixVector3(Fix64::Zero, tower->Prop->Height, Fix64::Zero));
    tower->View = Views().SampleModel(*tower, battle.HeroFeature->ReplaceSpriteTowerModel(row->Model), row->Scale);
    Views().UnitRange(*tower);
    return tower;
}

GodTower* Actions::SpawnSampleGodTower(int32_t godTowerID) {
    if (godTowerID == 0) {
        BattleLog::LogError("godTowerId == 0 when SpawnSampleGodTower");
        return nullptr;
    }
    const table::GodTowerDefine* row = battle.Config().GetGodTowerByid(godTowerID);
    if (!row) return nullptr;
    GodTower* godTower = battle.Adopt(std::make_shared<GodTower>(battle.Units(), *row, true));
    godTower->Prop->Pos(FixVector3(Fix64::Zero, godTower->Prop->Height, Fix64::Zero));
    godTower->View = Views().SampleModel(*godTower, SkinModel(battle.Config(), godTower->Prop->skin), row->Scale);
    Views().UnitRange(*godTower);
    // Unlike the sample tower, the sample god tower does run Init. It still gets no ids and does
    // not start work.
    godTower->Init();
    return godTower;
}

void Actions::SpawnTowerView(Tower* tower, const std::string& model) {
    tower->BloodBar = Views().TowerBloodBar(*tower);
    tower->Prop->SetModel(model);
}

// The order matters: the tower leaves the build manager before listeners hear of it, and its views
// are returned after Dispose. IsDead is set last, so the listeners called on the way still see a
// tower not marked dead.
void Actions::DespawnTower(Tower* tower) {
    if (!tower) {
        BattleLog::LogError("despawnTower tower is null");
        return;
    }
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("despawnTower {0}", tower->Prop->ID));
    battle.BuildManager->RemoveTower(tower);
    battle.BattleEvent->DispatchTowerDespawn(tower);
    tower->DispatchDead();
    tower->Dispose();
    Views().ReturnTowerBars(*tower);
    tower->BloodBar = nullptr;
    Views().DespawnEffect(*tower);
    // The clip has 5 seconds before the model is returned. The bars and effects above are gone at
    // once.
    ReturnModelAfter(*tower, true, 5);
    const std::string& sound = tower->Prop->TowerDefine->DeadSfx;
    if (!sound.empty()) battle.Fx->PlaySound(sound, false);
    tower->IsDead = true;
}

void Actions::DespawnGodTower(GodTower* godTower, bool playDeath) {
    if (!godTower) {
        BattleLog::LogError("despawnTower godTower is null");
        return;
    }
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("despawnTower {0}", godTower->Prop->ID));
    // The state machine is forced back to Stand before the death is announced, so no skill state
    // is still running while listeners react.
    if (godTower->Fsm) godTower->Fsm->ForceChangeState(TowerState::Stand);
    godTower->DispatchDead();
    godTower->Dispose();
    // The build manager lets go of a god tower only after Dispose, where DespawnTower does that
    // first. No despawn event is sent for it either.
    battle.BuildManager->RemoveGodTower(godTower);
    Views().ReturnTowerBars(*godTower);
    Views().DespawnEffect(*godTower);
    ReturnModelAfter(*godTower, playDeath, 5);
    const std::string& sound = godTower->Prop->GodTowerDefine->DeadSfx;
    if (!sound.empty()) battle.Fx->PlaySound(sound, false);
    godTower->IsDead = true;
}

// Takes away only what is seen. The tower keeps its place, ids and state in the battle, no death
// is announced, and the model is returned without a clip.
void Actions::DespawnView(Tower* tower) {
    Views().ReturnTowerBars(*tower);
    tower->BloodBar = nullptr;
    Views().DespawnEffect(*tower);
    Views().ReturnModel(*tower);
}

// ---- monsters ------------------------------------------------------------------------------------

Monster* Actions::SpawnMonster(int32_t monsterID, FixVector2 p, Fix64 duration, Fix64 hpGrowUp, Fix64 goldGrowUp,
                               bool isPropSpawn, Unit* host) {
    // Checked before the model draw, so an unknown id does not use up a random number.
    const table::MonsterDefine* row = battle.Config().GetMonsterByid(monsterID);
    if (!row) {
        BattleLog::LogError(base::Format("no monster row to spawn: {0}", monsterID));
        return nullptr;
    }
    // One draw per spawned monster, also with a single model (an empty list draws Next(0) and
    // takes no model).
    const int32_t k = battle.Random->Next(static_cast<int32_t>(row->Model.size()));
    // Has to come before the monster is made, because the constructor takes the growth.
    if (isPropSpawn) hpGrowUp = PropSpawnHpGrowUp(*row, hpGrowUp);
    const std::string model =
        k >= 0 && static_cast<size_t>(k) < row->Model.size() ? row->Model[static_cast<size_t>(k)] : std::string();
    Monster* monster = battle.Adopt(std::make_shared<Monster>(battle.Units(), *row, model, hpGrowUp, goldGrowUp));
    monster->Prop->Pos(FixVector3(p.x, monster->Prop->Height, p.y));
    const int32_t g = row->Way;
    if (g >= 0 && g < static_cast<int32_t>(ways.size())) {
        const auto gi = static_cast<size_t>(g);
        // The counter is raised before it is used: from 0, a group with three roads hands out 1,
        // 2, 0, 1 and so on. wayCount must hold a nonzero number for each group, as it is the
        // divisor.
        ways[gi] = base::WrapAdd(ways[gi], 1);
        monster->Prop->Way = ways[gi] % wayCount[gi];
    } else {
        // A road group the hub does not know walks the first road and counts nothing.
        BattleLog::LogError(base::Format("monster {0} of unknown road group {1}", monsterID, g));
    }
    SpawnMonsterView(monster, model);
    // A summon goes in front of its host monster, so it is updated before the host.
    std::vector<Unit*>& list = battle.Monsters;
    // Without a host, or with one that is no monster or no longer in the list, the monster goes to
    // the end.
    size_t at = list.size();
    if (host && host->Kind() == UnitKind::Monster)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == host) {
                at = i;
                break;
            }
    // With a list of A, H, B and host H the result is A, the new monster, H, B. Inserting can move
    // the whole vector, so iterators and references into battle.Monsters do not survive a spawn.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), monster);
    monster->Init();
    monster->Prop->ID = battle.NextUnitID();
    // A monster whose time is up leaves without paying gold or score, but plays its death and
    // announces it like a killed one.
    if (duration > Fix64::Zero)
        battle.BattleTimer->TimeOut(duration, [this, monster] {
            if (!monster->IsDead) DespawnMonster(monster, false, true, true, true);
        });
    // Listeners get a finished monster: listed, initialised and with its ID.
    battle.BattleEvent->DispatchMonsterSpawn(monster);
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("spawnMonster {0}", monster->Prop->ID));
    return monster;
}

Fix64 Actions::PropSpawnHpGrowUp(const table::MonsterDefine& row, Fix64 hpGrowUp) const {
    // The current wave counted from 1; before the first wave, wave 1. The difficulty table is
    // keyed by that number, the wave list indexed from 0.
    const int32_t curWave = battle.SpawnManager->CurWave();
    // CurWave -1 and 0 both give 1, and 4 gives 5. The special case is needed because -1 + 1 would
    // ask for a wave 0.
    const int32_t w = curWave == -1 ? 1 : curWave + 1;
    const ::Map* map = LogicalMap();
    const MapInfo* info = map ? map->mapInfo.get() : nullptr;
    const std::vector<SheetInfo>* waves = info && info->MapEnemyInfos ? &info->MapEnemyInfos->EnemyInfoList : nullptr;
    const auto difficulty = info ? info->WaveDifficultDic.find(w) : std::map<int32_t, Fix64>::const_iterator{};
    // The order of the tests matters. waves is null whenever info is, so the first test stops
    // before info is used. The last two keep the index w - 1 inside the list.
    if (!waves || difficulty == info->WaveDifficultDic.end() || w < 1 || static_cast<size_t>(w) > waves->size()) {
        // A wave the map does not describe cannot scale the monster: it keeps the growth given.
        BattleLog::LogError(base::Format("no difficulty of wave {0} for the item monster {1}", w, row.id));
        return hpGrowUp;
    }
    // The growth is scaled by how the wave's difficulty compares with the monster's combat power,
    // and by the wave's own growth. With difficulty 600, CombatPower 200, a wave growth of 1.5 and
    // a given growth of 1 the result is 3 * 1.5 = 4.5.
    return hpGrowUp * ((difficulty->second / Fix64(row.CombatPower)) * (*waves)[static_cast<size_t>(w) - 1].HpGrowUp);
}

void Actions::SpawnMonsterView(Monster* monster, const std::string& model) {
    const table::MonsterDefine& row = *monster->Prop->MonsterDefine;
    const FixVector3 pos = monster->Prop->Pos();
    // The model is placed at height 0 while the monster's own position keeps its height. The scale
    // becomes a float here, which is for the view alone and must not flow back into the battle's
    // fixed-point values.
    monster->View =
        Views().MonsterModel(*monster, model, FixVector3(pos.x, Fix64::Zero, pos.z), static_cast<float>(row.Scale));
    float width = 1.0f;
    float height = 1.0f;
    BarScale(row.HPLevel, width, height);
    // A named bar is for bosses that are not also tagged Train, and for TypeID 68 whatever its
    // tags. These are the row's tags, not those gained in battle.
    const bool named = (HasTag(row.Tag, table::Tag::Boss) && !HasTag(row.Tag, table::Tag::Train)) || row.TypeID == 68;
    monster->BloodBar = Views().MonsterBloodBar(*monster, width, height, named, named ? row.Name : std::string());
    // Matters when the views are made again for a monster already hurt, as through SpawnSheep: a
    // new bar then has to show the HP left.
    if (monster->BloodBar && monster->Prop->HP < monster->Prop->MaxHP)
        monster->BloodBar->UpdateBar(static_cast<float>(monster->Prop->HP), static_cast<int32_t>(monster->Prop->MaxHP));
    Views().BoxCollider(*monster, model);
    monster->Prop->SetModel(model);
}

// The counterpart of SpawnMonsterView. The monster stays in the battle with its HP and tags, so
// new views can be made for it afterwards.
void Actions::DespawnView(Monster* monster) {
    Views().ReturnMonsterBar(*monster);
    monster->BloodBar = nullptr;
    Views().DespawnEffect(*monster);
    Views().ReturnModel(*monster);
}

void Actions::SpawnSheep(Monster* monster) {
    // Reads the tags the monster has now. Only its looks change: a boss in the air becomes
    // "bigflysheep", a plain ground monster "sheep", and its HP and row are left alone.
    // SpawnMonsterView overwrites View and BloodBar, so the old ones have to be returned through
    // DespawnView beforehand.
    const bool big = monster->Tags.HasTag(static_cast<int32_t>(table::Tag::Boss)) ||
                     monster->Tags.HasTag(static_cast<int32_t>(table::Tag::Elite));
    const bool fly = monster->Tags.HasTag(static_cast<int32_t>(table::Tag::Air));
    SpawnMonsterView(monster, big ? (fly ? "bigflysheep" : "bigsheep") : (fly ? "flysheep" : "sheep"));
}

// The flags switch single parts: addGold the reward, playDeath the clip, dispatchDeath the
// monster's own death notice, playDeadEffect the row's effect. The battle-wide DispatchMonsterDead
// at the end does not depend on them.
void Actions::DespawnMonster(Monster* monster, bool addGold, bool playDeath, bool dispatchDeath, bool playDeadEffect) {
    if (!monster) {
        BattleLog::LogError("despawnMonster monster is null");
        return;
    }
    if (battle.BattleLog->IsFileOpen())
        battle.BattleLog->LogFile(base::Format("despawnMonster {0}", monster->Prop->ID));
    // Comes before Dispose, so the monster's listeners are called while it is still intact.
    if (dispatchDeath) monster->DispatchDead();
    monster->Dispose();
    const table::MonsterDefine& row = *monster->Prop->MonsterDefine;
    // NoGold withholds the score too, not just the gold.
    if (addGold && !battle.BattleProperty->NoGold) {
        const Fix64 r = Fix64::One + monster->Prop->GoldRateBuff / Fix64(100);
        // The two bonuses multiply: 10 gold with GoldRateBuff 50 and KillGoldRate 20 gives 10 *
        // 1.5 * 1.2 = 18. The score uses the monster's own rate r only.
        const Fix64 g = (Fix64(row.Gold) * r) * (Fix64::One + battle.BattleProperty->KillGoldRate / Fix64(100));
        battle.Gold(battle.Gold() + g);
        battle.BattleResult->AddKillMonsterScore(Fix64(row.Score) * r);
        battle.BattleResult->AddGetGold(g);
        const BattleInfo& info = *battle.BattleInfo;
        // Decides only whether the popup is shown; the gold is already booked. In a PvP battle
        // that is no replay just the local player's side shows it, and amounts below 1 show
        // nothing.
        if (static_cast<int32_t>(g) >= 1 &&
            (info.IsReplay || !info.IsPvp() || info.Playerinfo.uid == Views().LocalPlayerUid()))
            Views().GoldPopup(*monster, static_cast<int32_t>(g));
    }
    Views().ReturnMonsterBar(*monster);
    monster->BloodBar = nullptr;
    Views().DespawnEffect(*monster);
    if (!row.DeadSFX.empty()) battle.Fx->PlaySound(row.DeadSFX, false);
    if (playDeadEffect && !row.DeadEffect.empty()) {
        const FixVector3 pos = monster->Prop->Pos();
        const char* pool = battle.BattleInfo->MapID == "map1000.Text" ? "Effect" : "MinorEffect";
        // The effect appears at the monster's centre, its Center added to the height of its
        // position.
        battle.Fx->SpawnEffect(pool, row.DeadEffect, FixVector3(pos.x, pos.y + monster->Prop->Center, pos.z));
    }
    ReturnModelAfter(*monster, playDeath, 10);
    // Set after the monster's own death notice but before the battle-wide one, so listeners of the
    // latter see it as dead. The monster is not taken out of battle.Monsters here.
    monster->IsDead = true;
    battle.BattleEvent->DispatchMonsterDead(monster);
}

// ---- dummies -------------------------------------------------------------------------------------

Unit* Actions::SpawnDummyUnit(FixVector2 p, Fix64 duration, std::string_view name) {
    Unit* unit = battle.Adopt(std::make_shared<Unit>(battle.Units()));
    // A plain Unit is given its properties by hand, since no table row stands behind it. This has
    // to happen before the position and ID are set, as both live in Prop.
    unit->SetProp(std::make_unique<UnitProperty>(battle.Units(), unit, 1, Fix64::One, std::string()));
    unit->Prop->Pos(FixVector3(p.x, Fix64::Zero, p.y));
    if (duration > Fix64::Zero) battle.BattleTimer->TimeOut(duration, [this, unit] { DespawnDummyUnit(unit); });
    battle.Dummys.push_back(unit);
    unit->Prop->ID = battle.NextUnitID();
    if (battle.BattleLog->IsFileOpen()) battle.BattleLog->LogFile(base::Format("spawnDummyUnit {0}", unit->Prop->ID));
    // The view comes last here, after the ID, while the other spawns make it first. Its position
    // has height 0.
    unit->View = Views().DummyObject(*unit, std::string(name), unit->Prop->Pos());
    return unit;
}

void Actions::DespawnDummyUnit(Unit* unit) {
    // Marks the dummy dead and removes its view, with no death event, no Dispose and no log line.
    // It is not taken out of battle.Dummys here.
    unit->IsDead = true;
    if (unit->View) Views().DestroyDummy(*unit);
}
