/*
 * Answers map queries with fixed neutral values, whatever the arguments, so battle code can run
 * without map data. Calls that would load, move or write a map do nothing. The three public lists
 * are the only state: their getters return references to them, so a test can fill a list directly
 * or override a method.
 */
#pragma once
// A side's map for tests that do not need one: no road, no lanes, no effect cells.
#include <memory>
#include <vector>

#include "battle/sim/setup/BattleRuleSlots.h"

namespace unittest {

// A map with no road, no lanes and no effect cells; tests override what they read.
class NoMap : public IBattleMap {
public:
    void Init() override {}
    MapBounds Bounds() const override { return {}; }
    int32_t InitGold() const override { return 0; }
    BattleGrid GetHeroPathPos() const override { return {}; }
    int32_t ValidEndIndex() const override { return 0; }
    Fix64 GetGridHeight(BattleGrid) const override { return Fix64::Zero; }
    int32_t DifficultValue() const override { return 10000; }
    const std::vector<std::shared_ptr<ObjEventInfo>>& GetObjEventInfoList() const override { return events; }
    void WriteSyncState(BattleStateWriter&) const override {}
    const std::vector<BattleGrid>& Path() const override { return path; }
    // Does not look at path: a test that fills path and needs its cells on the road must override
    // this as well.
    bool IsOnPath(BattleGrid) const override { return false; }
    int32_t InPathIndex(FixVector2) const override { return 0; }
    void MoveTo(BattleGrid) override {}
    void Move(const std::vector<BattleGrid>*) override {}
    void RefreshPathView() override {}
    int32_t GetCostMovePoint(BattleGrid) const override { return 1000; }
    BattleGrid GetDoor(int32_t) const override { return {}; }
    const std::vector<SheetInfo>& Waves() const override { return waves; }
    // Gives null for every lane, not an empty list.
    const std::vector<FixVector2>* WayPoints(int32_t, int32_t, bool) const override { return nullptr; }
    int32_t GetPrevCorner(FixVector2, const std::vector<FixVector2>&) const override { return 0; }
    int32_t GetNextCorner(FixVector2, const std::vector<FixVector2>&) const override { return 0; }
    bool IsOnCorner(FixVector2, const std::vector<FixVector2>&) const override { return false; }
    // Returns the same list as Path, so filling path changes both answers.
    const std::vector<BattleGrid>& GetFunctionGridsOnPath(int32_t) const override { return path; }
    ::Map* Logical() override { return nullptr; }

    std::vector<BattleGrid> path;
    std::vector<SheetInfo> waves;
    std::vector<std::shared_ptr<ObjEventInfo>> events;
};

}  // namespace unittest
