// The map events that put units on the field: a cage that frees a prisoner tower when the hero
// comes near, a villager camp guarded by robbers, a UFO after the first wave starts, a snowball
// that casts its own skill. The unit work goes through the map's host.
#include <string>

#include "base/Format.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapEventText.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/UnitBattle.h"
#include "config/CommonRules.h"
#include "config/Config.h"

namespace {

constexpr int32_t RobberTag = static_cast<int32_t>(table::Tag::Robber);
constexpr int32_t InvincibleTag = static_cast<int32_t>(table::Tag::Invincible);
// About 1.2 cells: a hero nearer than this (squared, in raw units) opens the cage.
constexpr int64_t kCageReachSqrRaw = 5897;

// Map positions are flat: their second coordinate becomes z in the scene, with height zero.
// CheckHeroNearby goes the other way and drops the height.
FixVector3 Ground(FixVector2 p) { return FixVector3(p.x, Fix64::Zero, p.y); }

}  // namespace

// ---- FenceEvent ----------------------------------------------------------------------------------

FenceEvent::FenceEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info) : MapEvent(m, owner, info) {
    pos = Cell();
    battle().BattleEvent().BattleInited.Add([this] {
        // An empty text counts as a valid list without ids, whereas text that can't be parsed
        // gives nullopt. In the second case the event is refused before the first hero check is
        // scheduled, so the cage never opens.
        const std::optional<std::vector<int32_t>> ids =
            MapEventInfo.EventStr.empty() ? std::optional<std::vector<int32_t>>(std::vector<int32_t>{})
                                          : MapEventText::Parts(MapEventInfo.EventStr);
        if (!ids) {
            MapEventText::Refuse(MapEventInfo);
            return;
        }
        battle().BattleTimer().TimeOut(Fix64::Zero, [this] { CheckHeroNearby(); });
        towerIdList = *ids;
        // Presentation: the prisoner's model when there is one candidate, and the cage.
        const table::TowerDefine* row =
            towerIdList.size() == 1 ? battle().Config().GetTowerByid(towerIdList[0]) : nullptr;
        // A prisoner model is shown only for a single id, because with several the tower is not
        // drawn until the cage opens. An empty list also gets "cage2".
        if (map.View) {
            if (row) unitTr = map.View->ShowObject("Unit", row->Model, Ground(pos));
            cageTr = map.View->ShowObject("Effect", towerIdList.size() == 1 ? "cage1" : "cage2", Ground(pos));
        }
    });
}

// Polls by scheduling itself again with a zero timeout while the hero is out of reach. Opening the
// cage, or finding no hero, schedules nothing more, so the cage opens at most once.
void FenceEvent::CheckHeroNearby() {
    Unit* hero = host().HeroUnit();
    if (!hero) return;  // no hero to come near: the cage stays closed
    const FixVector3 h = host().Position(hero);
    const FixVector2 d = FixVector2(h.x, h.z) - pos;
    // Squared distances are compared, which needs no root. One whole is about 4096 raw, so a hero
    // one cell away (4096) opens the cage and one a full diagonal away (about 8192) does not.
    // Exactly 5897 opens it too.
    if (FixVector2::SqrMagnitude(d).RawValue() > kCageReachSqrRaw) {
        battle().BattleTimer().TimeOut(Fix64::Zero, [this] { CheckHeroNearby(); });
        return;
    }
    opened = true;
    if (cageTr) cageTr->SetActive(false);
    if (map.View) map.View->ShowObject("Effect", "cagedamage", Ground(pos));
    if (unitTr) unitTr->SetActive(false);
    // A cage without a tower id opens on nothing, without a draw.
    if (!towerIdList.empty()) {
        int32_t towerID = towerIdList[0];
        // The random generator is used only when there is a real choice: three ids call Next(3), a
        // single id draws nothing. An extra or missing draw here would shift every later result
        // taken from the same generator.
        if (towerIdList.size() > 1)
            towerID =
                towerIdList[static_cast<size_t>(battle().Random().Next(static_cast<int32_t>(towerIdList.size())))];
        host().SpawnTower(towerID, pos, Fix64::Zero, Fix64::Zero, true, false);
    }
    // The brush goes even when no tower was spawned. RemoveBrush takes every Fence brush off the
    // cell and then sorts the cell again.
    const BattleGrid cell = BattleFunc::GetGridPos(pos);
    map.RemoveBrush(cell.x, cell.y, EnumBrushType::Fence);
}

void FenceEvent::WriteSyncState(BattleStateWriter& w) const {
    MapEvent::WriteSyncState(w);
    // Only the flag is written: the ids come from the map text, and the cage and model are
    // presentation.
    w.Bool("opened", opened);
}

// ---- RobberEvent ---------------------------------------------------------------------------------

RobberEvent::RobberEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info) : MapEvent(m, owner, info) {
    pos = Cell();
    battle().BattleEvent().BattleInited.Add([this] { Start(); });
}

// The event text must hold exactly three numbers: the robber row, then the reward's item id and
// its count. With 4, 2, 50 the camp uses row 4 and pays 50 of item 2.
void RobberEvent::Start() {
    const std::optional<std::vector<int32_t>> parts = MapEventText::Parts(MapEventInfo.EventStr);
    if (!parts || parts->size() != 3) {
        BattleLog::LogError("robber event arg error:" + MapEventInfo.EventStr);
        return;
    }
    robberDef = battle().Config().GetRobberByid((*parts)[0]);
    if (!robberDef) {
        MapEventText::Refuse(MapEventInfo);
        return;
    }
    rewards = table::ItemStack{(*parts)[1], (*parts)[2]};
    // Position is a flat list of x, y pairs, so six values make three robbers and robber 1 reads
    // entries 2 and 3. The division drops an odd last value, which keeps 2k + 1 in range. Both
    // counters are set before the first death callback is registered.
    monsterCount = static_cast<int32_t>(robberDef->Position.size() / 2);
    aliveMonsterCount = monsterCount;
    for (int32_t k = 0; k < monsterCount; ++k) {
        const std::vector<int32_t>& p = robberDef->Position;
        const FixVector2 offset(BattleFunc::FromConfig(p[static_cast<size_t>(2 * k)]),
                                BattleFunc::FromConfig(p[static_cast<size_t>(2 * k + 1)]));
        Unit* unit = host().SpawnDummyUnit(pos + offset, Fix64::Zero, "robber");
        // A failed spawn is stored as null as well, so robbers[k] keeps matching the k-th
        // position.
        robbers.push_back(Robber{unit});
        if (!unit) continue;
        host().AddTag(unit, RobberTag);
        host().AddTag(unit, InvincibleTag);
        const auto index = static_cast<size_t>(k);
        host().OnUnitDead(unit, [this, index] { OnMonsterDie(index); });
        host().AddRobber(unit);
    }
    // Presentation: the camp, its captive villager and a robber model per robber.
    if (map.View) map.View->ShowObject("Effect", robberDef->Model, Ground(pos));
}

// Counts down and acts only on the death that brings the count to exactly zero. With three robbers
// the first two deaths return at 2 and 1, and the third starts both timers, so the reward is
// scheduled once.
void RobberEvent::OnMonsterDie(size_t robber) {
    (void)robber;
    aliveMonsterCount -= 1;
    if (aliveMonsterCount != 0) return;
    UnitBattle& side = battle();
    side.BattleTimer().TimeOut(Fix64::One, [this] {
        // Presentation: the villager freed.
        if (map.View && robberDef) map.View->ShowObject("Effect", robberDef->RescuedEffect, Ground(pos));
    });
    // Raw 11000 is about 2.7, counted from the last death and not from the villager effect at 1.
    // The reward and the brush removal change the simulation, so unlike that effect they don't
    // depend on a View.
    side.BattleTimer().TimeOut(Fix64::FromRaw(11000), [this] {
        map.AddItem({rewards}, Ground(pos));
        const BattleGrid cell = BattleFunc::GetGridPos(pos);
        map.RemoveBrush(cell.x, cell.y, EnumBrushType::Villager);
    });
}

void RobberEvent::WriteSyncState(BattleStateWriter& w) const {
    MapEvent::WriteSyncState(w);
    w.Int("monsterCount", monsterCount);
    w.Int("aliveMonsterCount", aliveMonsterCount);
}

// ---- UfoEvent ------------------------------------------------------------------------------------

UfoEvent::UfoEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info) : MapEvent(m, owner, info) {
    // Needs at least four numbers: delay, hit points, reward item id and reward count; further
    // ones are ignored. A refused text returns before the WaveStart handler is added, so no UFO
    // comes.
    const std::optional<std::vector<int32_t>> parts = MapEventText::Parts(info.EventStr);
    if (!parts || parts->size() < 4) {
        MapEventText::Refuse(info);
        return;
    }
    delay = (*parts)[0];
    hitPoints = (*parts)[1];
    rewards = table::ItemStack{(*parts)[2], (*parts)[3]};
    battle().BattleEvent().WaveStart.Add([this](int32_t wave) {
        // Waves count from zero here, so only the first one brings a UFO.
        if (wave != 0) return;
        const table::CommonDefine* common = battle().Config().GetCommon();
        const auto timing = common ? table::CommonRules::Ufo(*common) : std::nullopt;
        // The effect runs ahead of the unit by the configured lead: with delay 20 and lead 3 it
        // shows at 17 and the UFO spawns at 20. Without a common row or UFO timing the lead is 0
        // and both fall together.
        SpawnUfoFx(map, Fix64(delay - (timing ? timing->lead : 0)));
        battle().BattleTimer().TimeOut(Fix64(delay), [this] {
            Unit* ufo = host().SpawnMonster(BattleTableID::UFO, FixVector2(Fix64(1000), Fix64(1000)), Fix64::Zero,
                                            Fix64::One, Fix64::One);
            if (!ufo) return;
            // The hit points from the map text are set on the unit once it exists. If the spawn
            // gives null, there is no death callback and so no reward.
            host().SetMonsterHP(ufo, Fix64(hitPoints));
            host().OnUnitDead(ufo, [this, ufo] { OnUfoDie(ufo); });
        });
    });
}

// The reward appears where the UFO died, so the host must still know the unit's position while the
// death callback runs.
void UfoEvent::OnUfoDie(Unit* ufo) { map.AddItem({rewards}, host().Position(ufo)); }

// Pure presentation: a side that isn't shown or has no View schedules nothing. The View is tested
// again when the timer fires, as it may be gone by then. The timer holds the map by reference, so
// the map must outlive it.
void UfoEvent::SpawnUfoFx(Map& map, Fix64 time) {
    IMapHost* host = map.Host();
    if (!host || !host->Side() || !host->IsShown() || !map.View) return;
    host->Side()->BattleTimer().TimeOut(time, [&map] {
        if (map.View) map.View->ShowObject("MinorEffect", "ufofx", FixVector3::Zero);
    });
}

// ---- SnowBallEvent -------------------------------------------------------------------------------

SnowBallEvent::SnowBallEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info) : MapEvent(m, owner, info) {
    // At least three numbers are needed: type, direction and distance, passed on to the host
    // unchecked.
    const std::optional<std::vector<int32_t>> parts = MapEventText::Parts(info.EventStr);
    if (!parts || parts->size() < 3) {
        MapEventText::Refuse(info);
        return;
    }
    type = (*parts)[0];
    dir = (*parts)[1];
    dist = (*parts)[2];
    // The spawn waits until the battle is initialised. By then the constructor has returned, so
    // the callback reads the cell from the stored MapEventInfo and not from the info parameter.
    battle().BattleEvent().BattleInited.Add(
        [this] { host().SpawnSnowBall(BattleGrid(MapEventInfo.X, MapEventInfo.Y), type, dir, dist); });
}
