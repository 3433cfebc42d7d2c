#pragma once
// The side's map as the battle asks for it: a Map over the parsed MapInfo, made once the battle's
// rule numbers exist (the Map keeps a reference to them), on the first question after the battle
// is built.
//
//   systems.Map = [info = mapInfo](Battle& b) { return std::make_unique<BattleMap>(b, info); };
#include <memory>
#include <vector>

#include "battle/sim/core/StateHashMemo.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleRuleSlots.h"

// How a shown side's map is presented: its view (owned by the scene that shows it), and, for the
// battle's own host, whether a screen shows the side and whether it is the local player's. The
// default is a headless side. Nothing here changes the battle.
struct MapPresentation {
    IMapView* View = nullptr;
    bool Shown = false;
    bool LocalPlayerSide = true;
};

class BattleMap final : public IBattleMap {
public:
    // `host` answers for placed units, the hero and the unit work of the map's rules; none means
    // the battle itself (BattleMapHost), which takes the presentation's two switches.
    BattleMap(Battle& battle, std::shared_ptr<MapInfo> mapInfo, IMapHost* host = nullptr,
              MapPresentation presentation = {});
    ~BattleMap() override;

    void Init() override { Get().Init(); }
    MapBounds Bounds() const override;
    int32_t InitGold() const override { return m_info->InitGold(); }
    BattleGrid GetHeroPathPos() const override { return m_info->GetHeroPathPos(); }
    int32_t ValidEndIndex() const override { return Get().ValidEndIndex(); }
    Fix64 GetGridHeight(BattleGrid grid) const override { return Get().GetGridHeight(grid.x, grid.y); }
    int32_t DifficultValue() const override;
    const std::vector<std::shared_ptr<ObjEventInfo>>& GetObjEventInfoList() const override {
        return m_info->EventInfos.ObjEventInfoList;
    }
    void WriteSyncState(BattleStateWriter& writer) const override;

    const std::vector<BattleGrid>& Path() const override { return Get().Path; }
    bool IsOnPath(BattleGrid grid) const override { return Get().FindPathIndex(grid) != nullptr; }
    int32_t InPathIndex(FixVector2 pos) const override { return Get().InPathIndex(pos); }
    void MoveTo(BattleGrid grid) override { Get().MoveTo(grid.x, grid.y); }
    void Move(const std::vector<BattleGrid>* route) override { Get().Move(route); }
    void RefreshPathView() override {
        if (Get().View) Get().View->RefreshPath();
    }
    int32_t GetCostMovePoint(BattleGrid grid) const override { return Get().GetCostMovePoint(grid.x, grid.y); }
    BattleGrid GetDoor(int32_t doorId) const override { return Get().GetDoor(doorId); }
    const std::vector<SheetInfo>& Waves() const override;
    const std::vector<FixVector2>* WayPoints(int32_t wayKind, int32_t lane, bool all) const override;
    int32_t GetPrevCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const override {
        return Get().Way.GetPrevCorner(pos, wayPoint);
    }
    int32_t GetNextCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const override {
        return Get().Way.GetNextCorner(pos, wayPoint);
    }
    bool IsOnCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const override {
        return Get().Way.IsOnCorner(pos, wayPoint);
    }
    const std::vector<BattleGrid>& GetFunctionGridsOnPath(int32_t brushType) const override {
        return Get().GetFunctionGridsOnPath(static_cast<EnumBrushType>(brushType));
    }
    ::Map* Logical() override { return &Get(); }

    // Asked for at every map question: the made map inline, the first question makes it.
    ::Map& Get() const { return m_map ? *m_map : Make(); }

private:
    ::Map& Make() const;

    Battle& m_battle;
    std::shared_ptr<MapInfo> m_info;
    std::unique_ptr<IMapHost> m_ownHost;
    IMapHost* m_host;
    IMapView* m_view;
    mutable std::unique_ptr<::Map> m_map;
    // The path and the waves change seldom or never in a battle.
    mutable StateHashMemo m_pathMemo;
    mutable StateHashMemo m_wavesMemo;
    // The poisoned cells in the map's cell order, as of the map's count of poison changes.
    mutable std::vector<const MapGridInfo*> m_pollutedCells;
    mutable const MapInfo* m_pollutedOf = nullptr;
    mutable uint32_t m_pollutedSeen = 0;
};
