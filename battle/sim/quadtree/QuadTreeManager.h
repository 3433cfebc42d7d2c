#pragma once
// The tower index of one battle side: a quad tree over the map, rebuilt from the side's tower list
// (in list order) once per logic frame after dead towers are removed, and whenever a tower starts
// work, so it always matches that list. A rebuild reuses the nodes of the one before.
//
//   QuadTreeManager tree;
//   tree.Init(mapX, mapY, mapLeft, mapDown);   // once the map is known
//   tree.Update(battle.Towers);                // after every change of the tower list
//   std::vector<Unit*> near = tree.RetrieveTowers(XRect(cx, cy, 2 * r, 2 * r));
#include <cstdint>
#include <memory>
#include <vector>

#include "base/XRect.h"
#include "battle/sim/quadtree/QuadTree.h"

class Unit;

class QuadTreeManager {
public:
    QuadTreeManager() = default;
    // The tree's nodes point at the manager's spare list: it stays where it was made.
    QuadTreeManager(const QuadTreeManager&) = delete;
    QuadTreeManager& operator=(const QuadTreeManager&) = delete;

    // Root: centre (mapLeft + mapX / 2, mapDown + mapY / 2), size (mapX + 2) x (mapY + 2), level 0,
    // MaxObjects 0 (every body sinks to the deepest level unless it lies on a centre line),
    // MaxLevels 6.
    void Init(int32_t mapX, int32_t mapY, int32_t mapLeft, int32_t mapDown);
    // Clears the tree and inserts the property of every tower in list order. Before Init: nothing.
    // The tree is a function of the bodies and their positions in that order alone, so when both
    // are what the last rebuild saw (most frames) it is kept as it is.
    void Update(const std::vector<Unit*>& towers);
    // The owners of the bodies the tree returns for rect, in the tree's order; empty before Init.
    std::vector<Unit*> RetrieveTowers(const XRect& rect) const;
    // The same into `towers` (emptied first), whose buffer stays.
    void RetrieveTowers(const XRect& rect, std::vector<Unit*>& towers) const;

    const QuadTree* Root() const { return towerQuadTree.get(); }

private:
    struct Inserted {
        IQuadTreeBody* body;
        FixVector3 pos;
        friend bool operator==(const Inserted&, const Inserted&) = default;
    };

    std::unique_ptr<QuadTree> towerQuadTree;
    // The nodes of the last rebuild, for the next one.
    std::vector<std::unique_ptr<QuadTree>> m_spare;
    // The bodies of a query, before they become their units.
    mutable std::vector<IQuadTreeBody*> m_bodies;
    // What the last rebuild inserted, in order; the next list is gathered in `m_next`.
    std::vector<Inserted> m_inserted;
    std::vector<Inserted> m_next;
};
