#pragma once
// A further hero of the player's team placed on the map as a tower, built with move points (gold
// in card-dungeon battles); also the drag preview of a god-tower icon. God towers have no hit
// points and do not enter the tower quad tree.
//
//   GodTower godTower(battle, *row, /*sampleTower*/ false);
//   godTower.Init();        // tags, state machine, skills
//   godTower.StartWork();   // stand state, appended to the god-tower list
#include <cstdint>

#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitProperty.h"

namespace table {
struct GodTowerDefine;
}

class GodTowerProperty : public UnitProperty {
public:
    GodTowerProperty(UnitBattle& battle, Unit* unit, int32_t level, const table::GodTowerDefine& godTowerDefine,
                     int32_t star, int32_t skin, bool sampleGodTower);

    void LevelUp(int32_t level);
    table::DamageType GetNormalDamageType() const override;

    const table::GodTowerDefine* GodTowerDefine;
    int32_t GodTowerID = 0;
    bool IsSampleGodTower = false;
    int32_t star = 0;
    int32_t skin = 0;
};

class GodTower : public Unit {
public:
    GodTower(UnitBattle& battle, const table::GodTowerDefine& godTowerDefine, bool sampleTower);

    void Init();
    void StartWork();
    bool IsStartWork() const { return isStartWork; }
    void LevelUp();

    UnitKind Kind() const override { return UnitKind::GodTower; }
    StateKind KindName() const override { return "GodTower"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    bool isStartWork = false;
    GodTowerProperty* Prop = nullptr;
};
