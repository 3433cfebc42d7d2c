#pragma once
// The side's map as the battle asks for it: a Map over the parsed MapInfo, made once the battle's
// rule numbers exist (the Map keeps a reference to them), on the first question after the battle
// is built.
//
//   systems.Map = [info = mapInfo](Battle& b) { return std::make_unique<BattleMap>(b, info); };
#include <memory>

#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class BattleMap final : public IBattleMap {
public:
    // `host` answers for placed units, the hero's move points and ground effects; may be none.
    BattleMap(Battle& battle, std::shared_ptr<MapInfo> mapInfo, IMapHost* host = nullptr);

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

    ::Map& Get() const;

private:
    Battle& m_battle;
    std::shared_ptr<MapInfo> m_info;
    IMapHost* m_host;
    mutable std::unique_ptr<::Map> m_map;
};
