#pragma once
// A region tree over positioned bodies, used as the broad phase of target searches: a query gives
// every body stored in the nodes it reaches (the caller's own area test decides), in depth-first
// order: a node's own bodies in the order they arrived, then its children 0, 1, 2, 3. Child 0 is
// low-x/high-y, 1 high-x/high-y, 2 low-x/low-y, 3 high-x/low-y. Only the centre lines of a node
// decide where a body or rectangle goes; a body on a centre line stays in that node.
//
// Everything is Fix64, so the tree's shape and its result order are the same on every peer.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/XRect.h"
#include "battle/sim/core/Body.h"

class QuadTree {
public:
    ::XRect XRect;
    int32_t MaxLevels = 6;
    int32_t MaxObjects = 10;
    int32_t Level = 0;
    std::vector<IQuadTreeBody*> Objects;
    std::vector<std::unique_ptr<QuadTree>> Nodes;
    int32_t Total = 0;
    // Where Clear puts the children and Split takes new ones from, so that a tree rebuilt again
    // and again reuses its nodes (their buffers included); none: children are made and freed.
    // Children share their parent's.
    std::vector<std::unique_ptr<QuadTree>>* Spare = nullptr;

    QuadTree(const ::XRect& bounds, int32_t level, int32_t maxObjects, int32_t maxLevels);

    void Insert(IQuadTreeBody* body);
    // A new list of the bodies that may overlap rect.
    std::vector<IQuadTreeBody*> Retrieve(const ::XRect& rect) const;
    // Appends to result instead of making a new list (the same order as Retrieve).
    void Retrieve(const ::XRect& rect, std::vector<IQuadTreeBody*>& result) const;
    // Drops the bodies and the children; bounds, level and limits stay.
    void Clear();
    // The child that wholly contains the position or rectangle, or -1.
    int32_t GetIndex(const IQuadTreeBody& body) const;
    int32_t GetIndex(const ::XRect& rect) const;
    void Split();
    // Nodes below this one.
    int32_t TotalNodes() const;
};
