/*
 * Sorts bodies into nested quarters and gathers those whose quarters a rectangle may reach. Insert
 * descends with GetIndex and calls Split once a node passes its limit; Retrieve descends by the
 * same centre lines. A body is therefore found reliably only while its position is the one it was
 * inserted with, and a moved body needs Clear and new inserts. Nodes hold plain pointers to the
 * bodies and do not own them.
 */
#include "battle/sim/quadtree/QuadTree.h"

#include <cstddef>

QuadTree::QuadTree(const ::XRect& bounds, int32_t level, int32_t maxObjects, int32_t maxLevels)
    : XRect(bounds), MaxLevels(maxLevels), MaxObjects(maxObjects), Level(level) {
    Nodes.reserve(4);
}

int32_t QuadTree::GetIndex(const IQuadTreeBody& body) const {
    const FixVector3 p = body.Pos();
    const Fix64 px = p.x;
    const Fix64 pz = p.z;
    if (px < XRect.X) {
        if (pz > XRect.Y) return 0;
        if (pz < XRect.Y) return 2;
        return -1;
    }
    if (px > XRect.X) {
        if (pz > XRect.Y) return 1;
        if (pz < XRect.Y) return 3;
        return -1;
    }
    return -1;
}

// The comparisons are strict, so a rectangle that touches a centre line gets -1. With centre (0,
// 0), x 1 to 3 and y 2 to 4 gives 1, while x 0 to 2 gives -1 whatever its y.
int32_t QuadTree::GetIndex(const ::XRect& rect) const {
    const bool top = rect.MinY() > XRect.Y;
    const bool bottom = rect.MaxY() < XRect.Y;
    if (rect.MaxX() < XRect.X) {
        if (top) return 0;
        if (bottom) return 2;
        return -1;
    }
    if (rect.MinX() > XRect.X) {
        if (top) return 1;
        if (bottom) return 3;
        return -1;
    }
    return -1;
}

void QuadTree::Split() {
    if (Nodes.size() == 4) return;
    // A node centred on (0, 0) with size 40 x 40 gives sw 20 and qw 10, so child 1 is centred on
    // (10, 10) with size 20 x 20.
    const Fix64 sw = XRect.Width / Fix64(2);
    const Fix64 sh = XRect.Height / Fix64(2);
    const Fix64 qw = sw / Fix64(2);
    const Fix64 qh = sh / Fix64(2);
    const Fix64 x = XRect.X;
    const Fix64 y = XRect.Y;
    const int32_t next = Level + 1;
    auto child = [this, next](const ::XRect& bounds) {
        if (!Spare || Spare->empty()) {
            auto made = std::make_unique<QuadTree>(bounds, next, MaxObjects, MaxLevels);
            made->Spare = Spare;
            return made;
        }
        // A cleared node: no bodies, no children, its buffers kept.
        std::unique_ptr<QuadTree> reused = std::move(Spare->back());
        Spare->pop_back();
        reused->XRect = bounds;
        reused->Level = next;
        reused->MaxObjects = MaxObjects;
        reused->MaxLevels = MaxLevels;
        reused->Spare = Spare;
        return reused;
    };
    // The push order must match the numbers GetIndex returns, because they are used directly as
    // positions in Nodes.
    Nodes.push_back(child(::XRect(x - qw, y + qh, sw, sh)));
    Nodes.push_back(child(::XRect(x + qw, y + qh, sw, sh)));
    Nodes.push_back(child(::XRect(x - qw, y - qh, sw, sh)));
    Nodes.push_back(child(::XRect(x + qw, y - qh, sw, sh)));
}

void QuadTree::Insert(IQuadTreeBody* body) {
    QuadTree* node = this;
    for (;;) {
        // Counted on each node passed, so Total covers a node and those below it. Moves after a
        // split add to the children alone, as this node has already counted those bodies.
        node->Total += 1;
        if (node->Nodes.empty()) break;
        const int32_t index = node->GetIndex(*body);
        if (index == -1) break;
        node = node->Nodes[static_cast<size_t>(index)].get();
    }
    node->Objects.push_back(body);
    if (static_cast<int32_t>(node->Objects.size()) <= node->MaxObjects || node->Level >= node->MaxLevels) return;
    if (node->Nodes.empty()) node->Split();
    // Running backwards keeps the indexes still to be visited valid when entry i is erased.
    for (size_t i = node->Objects.size(); i-- > 0;) {
        IQuadTreeBody* object = node->Objects[i];
        const int32_t index = node->GetIndex(*object);
        if (index == -1) continue;
        node->Objects.erase(node->Objects.begin() + static_cast<std::ptrdiff_t>(i));
        node->Nodes[static_cast<size_t>(index)]->Insert(object);
    }
}

std::vector<IQuadTreeBody*> QuadTree::Retrieve(const ::XRect& rect) const {
    std::vector<IQuadTreeBody*> result;
    Retrieve(rect, result);
    return result;
}

void QuadTree::Retrieve(const ::XRect& rect, std::vector<IQuadTreeBody*>& result) const {
    // A node's own bodies are added untested: they lie in no child, so a narrower descent would
    // miss them.
    result.insert(result.end(), Objects.begin(), Objects.end());
    if (Nodes.empty()) return;
    const int32_t index = GetIndex(rect);
    if (index == -1) {
        for (const auto& node : Nodes) node->Retrieve(rect, result);
    } else {
        Nodes[static_cast<size_t>(index)]->Retrieve(rect, result);
    }
}

void QuadTree::Clear() {
    Objects.clear();
    if (Spare) {
        for (std::unique_ptr<QuadTree>& node : Nodes) {
            // Clearing first sends the grandchildren to Spare as well and leaves this node empty
            // for Split to reuse.
            node->Clear();
            Spare->push_back(std::move(node));
        }
    }
    Nodes.clear();
    Total = 0;
}

int32_t QuadTree::TotalNodes() const {
    int32_t total = 0;
    for (const auto& node : Nodes) total += node->TotalNodes() + 1;
    return total;
}
