#pragma once
// The small components of the battle's views: the outline's register on the battle camera
// (`Highlight`) and its markers (`Highlighter` on what is outlined, `HighlighterBlocker` stopping
// the search in a branch), `SkipCombine` keeping an object out of the map's mesh combining,
// `SortNodeByName` showing one numbered child of an effect node, `DespawnEffect` letting an
// effect play "death" before it goes back to its pool, and `SpawnEffect` leaving "aegisdie"
// behind when its object is taken down.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Material.h"
#include "engine/RenderData.h"
#include "engine/SpawnPool.h"

namespace engine {
class Animation;
class Renderer;
class Transform;
}  // namespace engine

class Highlighter final : public engine::MonoBehaviour {
public:
    Highlighter() = default;
    Highlighter(const Highlighter&) = default;
    // The mesh renderers of the object and its descendants, in tree order: an inactive object
    // gives none (nor do its descendants), and a child carrying its own Highlighter or a
    // HighlighterBlocker is left out with its whole branch.
    static void GrabRenderers(engine::Transform* t, std::vector<engine::Renderer*>& out);
    // One draw per mesh of the object's tree with the material.
    void FillRender(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Material>& material);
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

// The outline on the battle camera's finished image: the registered highlighters' meshes drawn
// flat into a half-size texture, blurred, turned into an outline and added to the image. The draw
// list is recorded again only before the first image after the set changed; with no highlighter
// the image is copied unchanged.
class Highlight : public engine::ImageEffectPass {
public:
    static constexpr const char* PrePassShader = "TD/OutlinePrePass";
    static constexpr const char* PostEffectShader = "TD/OutLinePostEffect";
    static constexpr const char* BufferName = "outline highlight";

    Highlight() = default;
    Highlight(const Highlight& other);

    int32_t downSample = 1;
    int32_t iteration = 2;
    engine::Color outLineColor{0, 1, 0, 1};
    float outLineStrength = 3;
    float samplerScale = 1;

    void AddHighlighter(Highlighter* h);
    void RemoveHighlighter(Highlighter* h);
    bool Has(const Highlighter* h) const;
    int32_t Count() const { return static_cast<int32_t>(m_highlighters.size()); }
    bool Dirty() const { return m_dirty; }
    void RebuildCommandBuffer();
    void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;

    const std::shared_ptr<engine::Material>& outlinePrePassMat() const { return m_prePass; }
    const std::shared_ptr<engine::Material>& outlineMat() const { return m_outline; }
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return m_texture; }
    const engine::CommandBuffer* commandBuffer() const { return m_buffer.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<Highlighter>> m_highlighters;
    bool m_dirty = true;
    std::shared_ptr<engine::Material> m_prePass;
    std::shared_ptr<engine::Material> m_outline;
    std::shared_ptr<engine::RenderTexture> m_texture;
    std::unique_ptr<engine::CommandBuffer> m_buffer;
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

class DespawnEffect final : public engine::MonoBehaviour {
public:
    DespawnEffect() = default;
    DespawnEffect(const DespawnEffect&) = default;
    static constexpr float Delay = 20.0f;
    // Plays "death" and gives the effect back to the pool "Effect" 20 s later, out from under the
    // unit; nothing without a "death" clip (the effect then stays attached).
    void Run();
};

// Leaves an "aegisdie" effect where its object was when the pooled spawner takes the object down.
class SpawnEffect : public engine::MonoBehaviour, public engine::PoolNotice {
public:
    static constexpr const char* LeftBehind = "aegisdie";
    SpawnEffect() = default;
    SpawnEffect(const SpawnEffect&) = default;
    void OnDespawned(engine::SpawnPool& pool) override;
};
