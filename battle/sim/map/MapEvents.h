#pragma once
// The object events of a map (treasure box, neutral tower, grave door, window text, big mushroom,
// cage, robber camp, UFO, snowball). MapEventManager creates one per object event of a known kind
// when the battle initialises; each kind acts only through the battle events it subscribes to in
// its constructor and through timers on the battle's timer wheel. Handlers of several events of
// one battle event therefore run in map order.
//
// An argument text that does not parse, or that names a row the configuration lacks, makes an
// event that does nothing (logged).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/sim/map/MapTypes.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "config/ConfigTypes.h"

class BattleStateWriter;
class IMapHost;
class Map;
class MapEventManager;
class UnitBattle;
namespace table {
struct RobberDefine;
}

class MapEvent {
public:
    MapEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
    virtual ~MapEvent() = default;
    MapEvent(const MapEvent&) = delete;
    MapEvent& operator=(const MapEvent&) = delete;

    // The kind's synced state after the event's cell and kind.
    virtual void WriteSyncState(BattleStateWriter& writer) const;

    Map& map;
    MapEventManager& manager;
    const ObjEventInfo& MapEventInfo;

protected:
    IMapHost& host() const;
    UnitBattle& battle() const;
    FixVector2 Cell() const;
};

enum class TreasureType : int32_t { MPBox = 1, SmallBox = 2, BigBox = 3 };

class TreasureEvent final : public MapEvent {
public:
    TreasureEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info,
                  const std::vector<table::ItemStack>* itemModels);
    // The items of the text; false when the text does not parse.
    bool HandleArgs();
    // SmallBox for an empty text or an even number of parts, else the last part; none when that
    // part does not parse.
    static std::optional<TreasureType> GetTreasureType(const std::string& eventStr);
    void WriteSyncState(BattleStateWriter& writer) const override;

    std::vector<table::ItemStack> items;
    TreasureType treasureType = TreasureType::SmallBox;
};

class NeutralTowerEvent final : public MapEvent {
public:
    NeutralTowerEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
};

class GraveEvent final : public MapEvent {
public:
    enum class State : int32_t { Close = 1, ReadyToOpen = 2, Opening = 3, Closed = 4 };
    GraveEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
    void OnWaveStart(int32_t wave);
    void OnWaveEnd(int32_t wave);
    void WriteSyncState(BattleStateWriter& writer) const override;

    int32_t DoorID = 0;
    int32_t dir = 0;
    FixVector3 pos;
    IMapSceneObject* go = nullptr;
    State state = State::Close;

private:
    bool IsLastWave(int32_t wave) const;
    bool WaveUsesDoor(int32_t wave) const;
};

class WindowOutEvent final : public MapEvent {
public:
    WindowOutEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
};

class BigMushRoomEvent final : public MapEvent {
public:
    BigMushRoomEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
    // The model of the tile combiner, placed like a treasure box.
    static IMapSceneObject* InitModel(Map& map, BattleGrid pos);
};

class FenceEvent final : public MapEvent {
public:
    FenceEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
    void CheckHeroNearby();
    void WriteSyncState(BattleStateWriter& writer) const override;

    IMapSceneObject* cageTr = nullptr;
    IMapSceneObject* unitTr = nullptr;
    FixVector2 pos;
    std::vector<int32_t> towerIdList;
    bool opened = false;
};

class RobberEvent final : public MapEvent {
public:
    struct Robber {
        Unit* unit = nullptr;
    };
    RobberEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
    void OnMonsterDie(size_t robber);
    void WriteSyncState(BattleStateWriter& writer) const override;

    FixVector2 pos;
    table::ItemStack rewards;
    const table::RobberDefine* robberDef = nullptr;
    int32_t monsterCount = 0;
    int32_t aliveMonsterCount = 0;
    std::vector<Robber> robbers;

private:
    void Start();
};

class UfoEvent final : public MapEvent {
public:
    UfoEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);
    void OnUfoDie(Unit* ufo);
    // The UFO's warning effect after `time`, in a shown battle only (also the UFO's escape).
    static void SpawnUfoFx(Map& map, Fix64 time);

    table::ItemStack rewards;
    int32_t delay = 0;
    int32_t hitPoints = 0;
};

class SnowBallEvent final : public MapEvent {
public:
    SnowBallEvent(Map& map, MapEventManager& manager, const ObjEventInfo& info);

    int32_t type = 0;
    int32_t dir = 0;
    int32_t dist = 0;
};

class MapEventManager final : public IMapEventManager {
public:
    explicit MapEventManager(Map& map) : map(map) {}
    void Init(const std::vector<std::shared_ptr<ObjEventInfo>>& events) override;
    bool HasUfoEvent() const override { return m_hasUfoEvent; }
    void RemoveMapEvent(MapEvent* mapEvent);
    void WriteSyncState(BattleStateWriter& writer) const override;

    Map& map;
    std::vector<std::unique_ptr<MapEvent>> mapEvents;

private:
    bool m_hasUfoEvent = false;
};
