#pragma once
// The tower quad tree drawn for debugging, view-side: every node's outline as four ground lines at
// height 0, children before their parent; the battle's tower tree in red. Nothing in a battle
// calls it; it only reads the tree.
#include "engine/Color.h"

class QuadTree;
class QuadTreeManager;

class QuadTreeDebug {
public:
    static void Draw(const QuadTree& node, engine::Color color);
    // The tower tree in red (nothing before the tree is built).
    static void Draw(const QuadTreeManager& manager);
};
