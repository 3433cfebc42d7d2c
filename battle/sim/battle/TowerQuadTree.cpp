/*
 * Passes the battle's map bounds and tower list to the tree; Init needs the map.
 */
#include "battle/sim/battle/TowerQuadTree.h"

#include "battle/sim/battle/Battle.h"

void TowerQuadTree::Init() {
    const MapBounds b = m_battle.Map->Bounds();
    Tree.Init(b.MapX, b.MapY, b.MapLeft, b.MapDown);
}

void TowerQuadTree::Update() { Tree.Update(m_battle.Towers); }
