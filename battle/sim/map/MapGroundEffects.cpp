// Ground effects of brushes: swamp slows, poison hurts, blue and purple holy ground silence and
// lower defence for units on those cells of the path, tornado cells release tornadoes, and towers
// built on a stage, a base, holy ground or poison get buffs. The effects themselves are passive
// skills and buffs of the tables; this decides which units carry them, where, when and which buffs
// are given. The unit work goes through the map's host.
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitBattle.h"
#include "config/Config.h"

namespace {

constexpr int32_t MapUnitTag = static_cast<int32_t>(table::Tag::MapUnit);
constexpr int32_t SummonTag = static_cast<int32_t>(table::Tag::Summon);

// The kinds whose path cells skills read, in the order the lists are built.
constexpr EnumBrushType kPathEffects[] = {EnumBrushType::Posion, EnumBrushType::Swamp, EnumBrushType::BlueHoly,
                                          EnumBrushType::PurpleHoly};

FixVector2 CellPos(const MapGridInfo& cell) { return FixVector2(Fix64(cell.GridPosX), Fix64(cell.GridPosY)); }

}  // namespace

void Map::InitMapUnit() {
    if (!m_host || !m_host->Side()) return;
    InitSlowUnit();
    InitPoisonUnit();
    InitSilenceUnit();
    InitTornado();
    InitDecreaceDEFUnit();
    InitMapGridFunction();
}

namespace {

// A map unit carrying the passive skill of a brush row. A brush without its row (or its skill)
// still spawns the unit, without a skill, so that the unit ids stay in step on every peer.
Unit* SpawnBrushUnit(IMapHost& host, const table::Config& config, EnumBrushType brush, std::string_view name,
                     FixVector2 pos, bool mapUnitTag) {
    Unit* unit = host.SpawnDummyUnit(pos, Fix64::Zero, name);
    if (!unit) return nullptr;
    const table::BrushDefine* row = config.GetBrushByid(static_cast<int32_t>(brush));
    if (row && row->SkillID != 0) host.AddPassiveSkill(unit, row->SkillID, 1);
    if (mapUnitTag) host.AddTag(unit, MapUnitTag);
    return unit;
}

}  // namespace

void Map::InitSlowUnit() {
    SpawnBrushUnit(*m_host, m_config, EnumBrushType::Swamp, "slow", FixVector2(Fix64::One, Fix64::One), false);
}

void Map::InitSilenceUnit() {
    SpawnBrushUnit(*m_host, m_config, EnumBrushType::BlueHoly, "silence", FixVector2(Fix64::One, Fix64::One), false);
}

void Map::InitDecreaceDEFUnit() {
    SpawnBrushUnit(*m_host, m_config, EnumBrushType::PurpleHoly, "decDef", FixVector2(Fix64::One, Fix64::One), false);
}

void Map::InitPoisonUnit() {
    UnitBattle& side = *m_host->Side();
    for (MapGridInfo* cell : GetGridByBrush(EnumBrushType::Posion)) {
        const Fix64 t = side.Random().Next(Fix64(1), Fix64(6));
        const FixVector2 pos = CellPos(*cell);
        side.BattleTimer().TimeOut(
            t, [this, pos] { SpawnBrushUnit(*m_host, m_config, EnumBrushType::Posion, "posion", pos, true); });
    }
}

void Map::InitTornado() {
    UnitBattle& side = *m_host->Side();
    for (MapGridInfo* cell : GetGridByBrush(EnumBrushType::Tornado)) {
        BrushInfo* secondary = nullptr;
        for (const auto& brush : cell->BrushObjInfoList)
            if (brush->BrushType == EnumBrushType::Tornado && brush->PicNum == 0) {
                secondary = brush.get();
                break;
            }
        if (secondary) {
            // A secondary cell of a tornado shares its main cell's object and schedules nothing.
            BrushInfo* main = nullptr;
            if (GetMainBrush(*cell, EnumBrushType::Tornado, &main) && main) secondary->obj = main->obj;
            continue;
        }
        const Fix64 t = side.Random().Next(Fix64(1), Fix64(11));
        const FixVector2 pos = CellPos(*cell);
        side.BattleTimer().TimeOut(
            t, [this, pos] { SpawnBrushUnit(*m_host, m_config, EnumBrushType::Tornado, "tornado", pos, true); });
    }
}

void Map::InitMapGridFunction() {
    m_host->OnSpawn(IMapHost::SpawnKind::Tower, [this](Unit* unit) { CheckBrushFunc(unit); });
    m_host->OnSpawn(IMapHost::SpawnKind::GodTower, [this](Unit* unit) { CheckBrushFunc(unit); });
}

void Map::CheckBrushFunc(Unit* unit) {
    if (!m_host || !unit) return;
    if (m_host->HasTag(unit, SummonTag)) return;
    const FixVector3 pos = m_host->Position(unit);
    // No half added: the cell below the unit's corner.
    const int32_t gx = static_cast<int32_t>(pos.x);
    const int32_t gy = static_cast<int32_t>(pos.z);
    const table::TowerDefine* tower = m_host->TowerRow(unit);
    std::vector<int32_t> footprint = {0, 0};
    if (tower) {
        // A tower whose footprint row is missing covers its own cell.
        if (const table::GridsDefine* grids = m_config.GetGridsByID(tower->GridID)) footprint = grids->Grid;
    }
    bool stage = false, base = false, blue = false, purple = false, poison = false;
    for (size_t i = 0; i + 1 < footprint.size(); i += 2) {
        const int32_t x = gx + footprint[i], y = gy + footprint[i + 1];
        stage = stage || HasBrush(x, y, EnumBrushType::Stage);
        base = base || HasBrush(x, y, EnumBrushType::Base);
        blue = blue || HasBrush(x, y, EnumBrushType::BlueHoly);
        purple = purple || HasBrush(x, y, EnumBrushType::PurpleHoly);
        poison = poison || HasBrush(x, y, EnumBrushType::Posion);
    }
    const int32_t towerType = tower ? tower->TowerType : -1;
    const auto give = [this, unit](int32_t buffID) {
        m_host->AddBuff(unit, nullptr, buffID, Fix64::Zero, 1, Fix64::Zero);
    };
    if (stage) {
        give(BattleTableID::MapStageRangeBuffID);
        m_host->SetNormalAttackRangeType(unit, table::TargetRangeType::Circle);
        if (towerType == 202) give(BattleTableID::MapStageDiscobolusBuffID);
    }
    if (base) {
        give(BattleTableID::MapShrubAttackBuffID);
        if (towerType == 103) give(BattleTableID::MapShrubBrawnyBuffID);
    }
    if (blue) give(BattleTableID::MapGreenHolyBuffID);
    if (purple) give(BattleTableID::MapPurpleHolyBuffID);
    if (poison && towerType == 105) give(BattleTableID::MapPosionPikemenBuffID);
}

void Map::FindFunctionGridsOnPath() {
    base::OrderedMap<EnumBrushType, std::vector<BattleGrid>> lists;
    for (EnumBrushType kind : kPathEffects) {
        std::vector<BattleGrid>& list = lists[kind];
        for (const MapGridInfo* cell : GetGridByBrush(kind))
            if (IsMapGridOnPath(*cell)) list.push_back(cell->Grid());
    }
    functionGridsOnPath = std::move(lists);
}

const std::vector<BattleGrid>& Map::GetFunctionGridsOnPath(EnumBrushType type) {
    static const std::vector<BattleGrid> none;
    if (functionGridsOnPath.empty()) FindFunctionGridsOnPath();
    const auto it = functionGridsOnPath.find(type);
    return it == functionGridsOnPath.end() ? none : it->second;
}

MapGridInfo* Map::GetMainBrush(const MapGridInfo& cell, EnumBrushType type, BrushInfo** main) const {
    if (main) *main = nullptr;
    static constexpr BattleGrid kOffsets[] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};
    for (const BattleGrid& offset : kOffsets) {
        MapGridInfo* at = GetGridInfo(cell.GridPosX + offset.x, cell.GridPosY + offset.y);
        if (!at) continue;
        for (const auto& brush : at->BrushObjInfoList)
            if (brush->BrushType == type && brush->PicNum >= 1) {
                if (main) *main = brush.get();
                return at;
            }
    }
    return nullptr;
}
