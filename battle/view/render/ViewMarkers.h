#pragma once
// The small components of the battle's views: the outline's register on the battle camera
// (`Highlight`) and its markers (`Highlighter` on what is outlined, `HighlighterBlocker` stopping
// the search in a branch), `SkipCombine` keeping an object out of the map's mesh combining,
// `SortNodeByName` showing one numbered child of an effect node, and `DespawnEffect` letting an
// effect play "death" before it goes back to its pool.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"

namespace engine {
class Animation;
class Renderer;
class Transform;
}  // namespace engine

class Highlighter : public engine::MonoBehaviour {
public:
    Highlighter() = default;
    Highlighter(const Highlighter&) = default;
    // The mesh renderers of the object and its descendants, in tree order; a child carrying its own
    // Highlighter or a HighlighterBlocker is left out with its whole branch.
    static void GrabRenderers(engine::Transform* t, std::vector<engine::Renderer*>& out);
};

class HighlighterBlocker : public engine::MonoBehaviour {
public:
    HighlighterBlocker() = default;
    HighlighterBlocker(const HighlighterBlocker&) = default;
};

class SkipCombine : public engine::MonoBehaviour {
public:
    SkipCombine() = default;
    SkipCombine(const SkipCombine&) = default;
};

// The registered highlighters of one camera. The draw list is rebuilt only when the set changed.
class Highlight : public engine::MonoBehaviour {
public:
    Highlight() = default;
    Highlight(const Highlight&) = default;
    void AddHighlighter(Highlighter* h);
    void RemoveHighlighter(Highlighter* h);
    bool Has(const Highlighter* h) const;
    int32_t Count() const { return static_cast<int32_t>(m_highlighters.size()); }
    bool Dirty() const { return m_dirty; }

private:
    std::vector<engine::Ref<Highlighter>> m_highlighters;
    bool m_dirty = true;
};

class SortNodeByName : public engine::MonoBehaviour {
public:
    SortNodeByName() = default;
    SortNodeByName(const SortNodeByName&) = default;
    // Shows only child number overlayCount (1-based) with the children ordered by the last
    // character of their names; 0 hides every child. The order is taken once, at the first call.
    void SetOverlay(int32_t overlayCount);

private:
    std::vector<engine::Ref<engine::Transform>> m_sorted;
    bool m_built = false;
};

class DespawnEffect : public engine::MonoBehaviour {
public:
    DespawnEffect() = default;
    DespawnEffect(const DespawnEffect&) = default;
    static constexpr float Delay = 20.0f;
    // Plays "death" and gives the effect back to the pool "Effect" 20 s later, out from under the
    // unit; nothing without a "death" clip (the effect then stays attached).
    void Run();
};
