/*
 * Walks a quad tree recursively and draws the rectangle of each node as debug lines, with the
 * tree's y as world z; the manager overload starts the walk at the root.
 */
#include "battle/view/render/QuadTreeDebug.h"

#include "battle/sim/quadtree/QuadTree.h"
#include "battle/sim/quadtree/QuadTreeManager.h"
#include "engine/RenderData.h"
#include "engine/Vector3.h"

void QuadTreeDebug::Draw(const QuadTree& node, engine::Color color) {
    for (const auto& child : node.Nodes)
        if (child) Draw(*child, color);
    const auto minX = static_cast<float>(node.XRect.MinX()), maxX = static_cast<float>(node.XRect.MaxX());
    const auto minY = static_cast<float>(node.XRect.MinY()), maxY = static_cast<float>(node.XRect.MaxY());
    const engine::Vector3 corners[4] = {{minX, 0, minY}, {minX, 0, maxY}, {maxX, 0, maxY}, {maxX, 0, minY}};
    // The remainder closes the outline: the last line joins corner 3 to corner 0.
    for (int i = 0; i < 4; ++i) engine::Graphics::DrawLine(corners[i], corners[(i + 1) % 4], color);
}

void QuadTreeDebug::Draw(const QuadTreeManager& manager) {
    if (const QuadTree* root = manager.Root()) Draw(*root, engine::Color{1, 0, 0, 1});
}
