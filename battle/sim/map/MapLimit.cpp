/*
 * Turns the limit ids stored in the map into battle effects. Init gathers the ids and
 * ConfigTableLimit sends each row to its effect: a number or flag written at once into the
 * BattleProperty, additions to the BattleInfo, or a handler that acts later, on a spawn or on
 * BattleInited. The handlers capture this object and reach the map and host again when they run,
 * so the MapLimit must outlive its subscriptions. Without a host no handler is subscribed, while
 * the direct writes still happen.
 */
#include "battle/sim/map/MapLimit.h"

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/UnitBattle.h"
#include "config/Config.h"

// Dereferences mapInfo unchecked, so callers test it first, as Init does.
const MapLimitInfos& MapLimit::mapLimitInfos() const { return map.mapInfo->MapLimitInfos; }

void MapLimit::Init() {
    if (!map.mapInfo) return;
    for (const auto& [type, info] : mapLimitInfos().LimitDataDic) {
        if (type != EnumLimitType::ConfigTableLimit) continue;
        std::vector<int32_t> ids;
        // The parameter's fraction is dropped (12.0 and 7.5 name rows 12 and 7).
        for (Fix64 para : info.LimitPara) ids.push_back(static_cast<int32_t>(para));
        ConfigTableLimit(ids);
    }
}

// Order matters for rows that write the same number: TowerCountLimit 5 followed by 3 leaves 3.
// Rows that subscribe add up instead, so a second call with the same ids would subscribe their
// handlers again.
void MapLimit::ConfigTableLimit(const std::vector<int32_t>& limitIDList) {
    BattleProperty& rules = map.Property();
    for (int32_t id : limitIDList) {
        const table::MapLimitDefine* row = map.Config().GetMapLimitByID(id);
        if (!row) continue;
        // The meaning depends on the row's type. Rates and times keep the fraction, counts and
        // points drop it (3.5 becomes 3), and the plain flags ignore the value.
        const Fix64 v = row->ActionArgs1;
        switch (row->MapLimitType) {
            case table::MapLimitType::AddBuff: AddBuff(*row); break;
            case table::MapLimitType::SpawnTime: rules.SpawnMonsterTimeRate = v; break;
            case table::MapLimitType::TowerCountLimit: rules.TowerCountLimit = static_cast<int32_t>(v); break;
            case table::MapLimitType::OneBlood: OneBlood(*row); break;
            case table::MapLimitType::NOMPRecover: rules.CanMovePointRecover = false; break;
            case table::MapLimitType::InitMovePoint: rules.InitMovePoint = static_cast<int32_t>(v); break;
            case table::MapLimitType::GetMovePoint: rules.GetMovePoint = static_cast<int32_t>(v); break;
            case table::MapLimitType::GiftCard: GiftCard(*row); break;
            case table::MapLimitType::NoGold: rules.NoGold = true; break;
            case table::MapLimitType::HeroBorn:
                // Only subscribes here: the road stays in place until BattleInited fires, and for
                // good if there is no host or side.
                if (UnitBattle* side = map.Host() ? map.Host()->Side() : nullptr)
                    side->BattleEvent().BattleInited.Add([this] {
                        // The player places the door: the preset hero road goes.
                        if (map.mapInfo->PathList) map.mapInfo->PathList->clear();
                        // Has to follow the clear, so that the refresh no longer sees the preset
                        // road.
                        map.RefreshPath();
                    });
                break;
            case table::MapLimitType::ConfigWaveInterval: rules.UseConfigWaveInterval = true; break;
            case table::MapLimitType::CleanWave:
                rules.CleanWave = true;
                rules.CleanWaveTime = v;
                break;
            case table::MapLimitType::HealRate: rules.HealRate = v; break;
            default: break;  // read by the card-set editor and the campaign start, not the battle
        }
    }
}

void MapLimit::AddBuff(const table::MapLimitDefine& limitDefine) {
    IMapHost* host = map.Host();
    if (!host) return;
    // The handlers copy this pointer, not the row, so the argument must live as long as they do; a
    // temporary would leave them dangling.
    const table::MapLimitDefine* row = &limitDefine;
    host->OnSpawn(IMapHost::SpawnKind::Hero, [this, row](Unit* unit) { InnerAddBuff(*row, unit); });
    host->OnSpawn(IMapHost::SpawnKind::Monster, [this, row](Unit* unit) { InnerAddBuff(*row, unit); });
}

// Runs on each hero or monster spawn and filters by the row's target tags. The host is
// dereferenced unchecked because AddBuff subscribes only when there is one; a direct caller must
// ensure the same.
void MapLimit::InnerAddBuff(const table::MapLimitDefine& limitDefine, Unit* unit) {
    IMapHost& host = *map.Host();
    if (!unit || !host.IsMatchTags(unit, limitDefine.TargetArgs, nullptr)) return;
    host.AddBuff(unit, nullptr, static_cast<int32_t>(limitDefine.ActionArgs1), Fix64::Zero, 1, Fix64::Zero);
}

void MapLimit::OneBlood(const table::MapLimitDefine&) {
    if (IMapHost* host = map.Host())
        host->OnSpawn(IMapHost::SpawnKind::Hero, [this](Unit*) {
            // Waits for the spawn because Init runs before the hero exists, and repeats on each
            // hero spawn. The life is set before the event goes out, so a listener that reads it
            // back finds the new value.
            IMapHost& h = *map.Host();
            h.SetHeroLife(1, 1);
            int32_t life = 1;
            h.Side()->BattleEvent().DispatchLifeChanged(life, 1);
        });
    map.Property().CanLifeRecover = false;
}

// Gives only the first tower of the row's list, together with all techs listed there. A player who
// already has that tower type gets neither, since the check returns before the techs are merged.
void MapLimit::GiftCard(const table::MapLimitDefine& limitDefine) {
    const table::BattleConfig& gift = limitDefine.BattleConfig;
    if (gift.m_towers.empty()) return;
    const int32_t t = gift.m_towers.front();
    const table::Config& config = map.Config();
    const int32_t b = config.GetBaseTowerByType(t);
    BattleInfo& info = map.Info();
    if (info.GetTowerByType(t)) return;
    for (const auto& [techType, tech] : gift.m_techs) {
        bool has = false;
        for (const BattleInfo::Tech& own : info.techs) has = has || own.ID == techType;
        // A tech the player already has keeps its own level.
        if (!has) info.techs.push_back(BattleInfo::Tech{techType, tech.Level, tech.Value, {}});
    }
    // Looked up after the merge, so gifted and owned techs both count. If the gift brings the
    // tower's upgrade tech at level 3 and the player owns it at 5, the tower gets 5; without such
    // a tech it stays at 1. If several match, the last one decides.
    int32_t level = 1;
    for (const BattleInfo::Tech& tech : info.techs) {
        const table::TechDefine* row = config.GetTechByTechType(tech.ID);
        if (row && row->TechActionType == table::TechActionType::UpgradeTowerLevel && row->TowerType == t)
            level = tech.Level;
    }
    BattleInfo::Tower tower;
    tower.ID = b;
    tower.Type = t;
    tower.Level = level;
    info.towerList.push_back(tower);
}
