#pragma once
// The side's tower index as the battle drives it: made over the map's extent at start, rebuilt
// from the tower list in the dead-unit removal of every frame and whenever a tower starts work.
#include "battle/sim/battle/BattleSystems.h"
#include "battle/sim/quadtree/QuadTreeManager.h"

class TowerQuadTree final : public IQuadTreeManager {
public:
    explicit TowerQuadTree(Battle& battle) : m_battle(battle) {}
    void Init() override;
    void Update() override;

    ::QuadTreeManager Tree;

private:
    Battle& m_battle;
};
