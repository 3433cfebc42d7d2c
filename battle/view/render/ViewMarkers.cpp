/*
 * Draws the outline around registered units on the camera's image and runs a few small effect
 * helpers. Highlighters are added to or removed from a register, which only marks the draw list
 * dirty; the next image handled by OnRenderImage records the list again through FillRender and
 * GrabRenderers, then blurs and blends it. The materials, texture and buffer exist between
 * OnEnable and OnDisable, and an image arriving without them is copied through. The other
 * components work alone: one shows a single child by number, and two hand effects to or take them
 * from the pool "Effect".
 */
#include "battle/view/render/ViewMarkers.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// The kinds that count as meshes to outline, in the order they are looked for, through one
// scratch list (the search is not reentrant).
std::vector<engine::Renderer*>& Scratch() {
    // Built on the first call and shared by later ones, so the list keeps its capacity between
    // searches and must be left empty by whoever fills it.
    static std::vector<engine::Renderer*> components = [] {
        std::vector<engine::Renderer*> v;
        v.reserve(4);
        return v;
    }();
    return components;
}

}  // namespace

void Highlighter::GrabRenderers(engine::Transform* t, std::vector<engine::Renderer*>& out) {
    if (!t || !t->gameObject()->activeSelf()) return;
    std::vector<engine::Renderer*>& components = Scratch();
    for (auto* r : t->gameObject()->GetComponents<engine::MeshRenderer>()) components.push_back(r);
    out.insert(out.end(), components.begin(), components.end());
    // The list is emptied after each kind and before the descent below, so a recursive call starts
    // with an empty list and no renderer is copied to out twice.
    components.clear();
    for (auto* r : t->gameObject()->GetComponents<engine::SkinnedMeshRenderer>()) components.push_back(r);
    out.insert(out.end(), components.begin(), components.end());
    components.clear();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        // Only children are tested, not t itself, so a search can start at an object that carries
        // a Highlighter. A marked child fills its own draws when it is registered.
        if (child->gameObject()->GetComponent<Highlighter>() || child->gameObject()->GetComponent<HighlighterBlocker>())
            continue;
        GrabRenderers(child, out);
    }
}

void Highlighter::FillRender(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Material>& material) {
    std::vector<engine::Renderer*> meshes;
    GrabRenderers(transform(), meshes);
    for (engine::Renderer* r : meshes) buffer.DrawRenderer(r, material);
}

// A copy starts without resources; it makes its own when enabled.
Highlight::Highlight(const Highlight& other)
    : engine::ImageEffectPass(other),
      downSample(other.downSample),
      iteration(other.iteration),
      outLineColor(other.outLineColor),
      outLineStrength(other.outLineStrength),
      samplerScale(other.samplerScale) {}

void Highlight::OnEnable() {
    // Without the shader the component switches itself off before making anything.
    if (!engine::Graphics::IsShaderSupported(PostEffectShader)) {
        SetEnabled(false);
        return;
    }
    m_outline = std::make_shared<engine::Material>();
    m_outline->shader = PostEffectShader;
    m_prePass = std::make_shared<engine::Material>();
    m_prePass->shader = PrePassShader;
    // Each step of downSample halves both sides: with 1, a 1920 x 1080 screen gives a 960 x 540
    // texture.
    m_texture = engine::RenderTexture::GetTemporary(engine::Screen::width() >> downSample,
                                                    engine::Screen::height() >> downSample, 0);
    m_buffer = std::make_unique<engine::CommandBuffer>();
    m_buffer->name = BufferName;
    m_buffer->SetRenderTarget(m_texture);
    m_buffer->ClearRenderTarget(true, true, engine::Color{0, 0, 0, 0});
    m_prePass->SetColor("_OutlineCol", outLineColor);
    // The new buffer holds only the clear, so the meshes must be recorded before its first use,
    // even when the register was filled earlier.
    m_dirty = true;
}

void Highlight::OnDisable() {
    engine::RenderTexture::ReleaseTemporary(m_texture);
    m_texture = nullptr;
    m_prePass = nullptr;
    m_outline = nullptr;
    if (m_buffer) m_buffer->Release();
    m_buffer = nullptr;
}

// A null or already registered highlighter changes nothing, so the draw list is not recorded again
// for it.
void Highlight::AddHighlighter(Highlighter* h) {
    if (!h || Has(h)) return;
    m_highlighters.emplace_back(h);
    m_dirty = true;
}

void Highlight::RemoveHighlighter(Highlighter* h) {
    const auto before = m_highlighters.size();
    // Entries whose object is gone are swept out in the same pass, so the size can shrink, and the
    // list turn dirty, even when h was not registered.
    std::erase_if(m_highlighters, [&](const engine::Ref<Highlighter>& r) { return !r || r.Get() == h; });
    if (m_highlighters.size() != before) m_dirty = true;
}

bool Highlight::Has(const Highlighter* h) const {
    return std::any_of(m_highlighters.begin(), m_highlighters.end(),
                       [&](const engine::Ref<Highlighter>& r) { return r && r.Get() == h; });
}

void Highlight::RebuildCommandBuffer() {
    if (!m_buffer) return;
    // Clear also drops the target and the clear command, so both are recorded again ahead of the
    // draws.
    m_buffer->Clear();
    m_buffer->SetRenderTarget(m_texture);
    m_buffer->ClearRenderTarget(true, true, engine::Color{0, 0, 0, 0});
    for (const engine::Ref<Highlighter>& h : m_highlighters)
        if (Highlighter* highlighter = h.Get()) highlighter->FillRender(*m_buffer, m_prePass);
}

void Highlight::OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                              const std::shared_ptr<engine::RenderTexture>& destination) {
    // A highlighter whose object went counts no more.
    std::erase_if(m_highlighters, [&](const engine::Ref<Highlighter>& r) {
        if (r) return false;
        // A dropped entry may still have draws in the recorded list, so the list has to be made
        // again before it is executed.
        m_dirty = true;
        return true;
    });
    if (m_highlighters.empty() || !m_buffer || !m_outline || !m_prePass || !source) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    if (m_dirty) {
        RebuildCommandBuffer();
        m_dirty = false;
    }
    // Set for each outlined image, because a change of outLineColor does not mark the draw list
    // dirty.
    m_prePass->SetColor("_OutlineCol", outLineColor);
    engine::Graphics::ExecuteCommandBuffer(*m_buffer);
    auto a = engine::RenderTexture::GetTemporary(source->width >> downSample, source->height >> downSample, 0);
    auto b = engine::RenderTexture::GetTemporary(source->width >> downSample, source->height >> downSample, 0);
    engine::Material& m = *m_outline;
    const engine::Vector4 vertical{0, samplerScale, 0, 0};
    const engine::Vector4 horizontal{samplerScale, 0, 0, 0};
    // The blur runs in two directions, a holding the vertical result and b the finished pair.
    // Every round ends in b, which the steps after the loop rely on. With iteration 2 there are
    // three pairs, six blits in all.
    m.SetVector("_offsets", vertical);
    engine::Graphics::Blit(m_texture, a, m, 0);
    m.SetVector("_offsets", horizontal);
    engine::Graphics::Blit(a, b, m, 0);
    for (int32_t i = 0; i < iteration; ++i) {
        m.SetVector("_offsets", vertical);
        engine::Graphics::Blit(b, a, m, 0);
        m.SetVector("_offsets", horizontal);
        engine::Graphics::Blit(a, b, m, 0);
    }
    // Pass 1 combines the flat shapes with their blur from b into a; pass 2 then lays a over the
    // camera's image with the strength.
    m.SetTexture("_BlurTex", b);
    engine::Graphics::Blit(m_texture, a, m, 1);
    m.SetTexture("_BlurTex", a);
    m.SetFloat("_OutlineStrength", outLineStrength);
    engine::Graphics::Blit(source, destination, m, 2);
    engine::RenderTexture::ReleaseTemporary(a);
    engine::RenderTexture::ReleaseTemporary(b);
}

void SortNodeByName::SetOverlay(int32_t overlayCount) {
    if (!m_built) {
        m_built = true;
        std::vector<engine::Transform*> children;
        for (int32_t i = 0; i < transform()->childCount(); ++i) children.push_back(transform()->GetChild(i));
        auto last = [](const engine::Transform* t) {
            const std::string& name = t->gameObject()->name();
            return name.empty() ? '\0' : name.back();
        };
        // Children ending in "2", "1" and "3" are ordered 1, 2, 3, so overlayCount 2 shows the one
        // ending in "2". Equal endings keep their tree order.
        std::stable_sort(children.begin(), children.end(),
                         [&](const engine::Transform* a, const engine::Transform* b) { return last(a) < last(b); });
        for (auto* c : children) m_sorted.emplace_back(c);
    }
    // A child that is gone keeps its slot, so the numbers of the others do not shift. A count
    // above the number of children hides them all, as 0 does.
    for (size_t k = 0; k < m_sorted.size(); ++k)
        if (engine::Transform* child = m_sorted[k].Get())
            child->gameObject()->SetActive(static_cast<int32_t>(k) + 1 == overlayCount);
}

void DespawnEffect::Run() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim || !anim->GetState("death")) return;
    gameObject()->SetActive(true);
    anim->CrossFade("death", 0.2f);
    engine::SpawnPool* pool = engine::PoolManager::Get("Effect");
    if (!pool) return;
    // The effect moves under the pool's group at once, while the return itself waits for Delay, so
    // "death" plays on without following its former parent.
    transform()->SetParent(pool->group());
    pool->Despawn(transform(), Delay);
}

void SpawnEffect::OnDespawned(engine::SpawnPool& /*pool*/) {
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    // The prefab is checked first, so a pool that lacks it leaves nothing behind.
    if (!effects || !effects->HasPrefab(LeftBehind)) return;
    if (engine::Transform* t = effects->Spawn(LeftBehind)) {
        t->SetPosition(transform()->position());
        // Only the place is taken over; the effect stands unrotated whatever way the object was
        // turned.
        t->SetRotation(engine::Quaternion::identity());
    }
}
