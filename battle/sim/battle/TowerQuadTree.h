#pragma once
// The side's tower index as the battle drives it: made over the map's extent at start, rebuilt
// from the tower list in the dead-unit removal of every frame and whenever a tower starts work.
#include "battle/sim/quadtree/QuadTreeManager.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class TowerQuadTree final : public IQuadTreeManager {
public:
    explicit TowerQuadTree(Battle& battle) : m_battle(battle) {}
    void Init() override;
    void Update() override;
    std::vector<Unit*> RetrieveTowers(const XRect& rect) const override { return Tree.RetrieveTowers(rect); }
    void RetrieveTowersInto(const XRect& rect, std::vector<Unit*>& towers) const override {
        Tree.RetrieveTowers(rect, towers);
    }

    ::QuadTreeManager Tree;

private:
    Battle& m_battle;
};
