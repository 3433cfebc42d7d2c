#include "battle/view/render/ViewMarkers.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

void Highlighter::GrabRenderers(engine::Transform* t, std::vector<engine::Renderer*>& out) {
    if (!t) return;
    for (auto* r : t->gameObject()->GetComponents<engine::MeshRenderer>()) out.push_back(r);
    for (auto* r : t->gameObject()->GetComponents<engine::SkinnedMeshRenderer>()) out.push_back(r);
    for (int32_t i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (child->gameObject()->GetComponent<Highlighter>() || child->gameObject()->GetComponent<HighlighterBlocker>())
            continue;
        GrabRenderers(child, out);
    }
}

void Highlight::AddHighlighter(Highlighter* h) {
    if (!h || Has(h)) return;
    m_highlighters.emplace_back(h);
    m_dirty = true;
}

void Highlight::RemoveHighlighter(Highlighter* h) {
    const auto before = m_highlighters.size();
    std::erase_if(m_highlighters, [&](const engine::Ref<Highlighter>& r) { return !r || r.Get() == h; });
    if (m_highlighters.size() != before) m_dirty = true;
}

bool Highlight::Has(const Highlighter* h) const {
    return std::any_of(m_highlighters.begin(), m_highlighters.end(),
                       [&](const engine::Ref<Highlighter>& r) { return r && r.Get() == h; });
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
        std::stable_sort(children.begin(), children.end(),
                         [&](const engine::Transform* a, const engine::Transform* b) { return last(a) < last(b); });
        for (auto* c : children) m_sorted.emplace_back(c);
    }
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
    transform()->SetParent(pool->group());
    pool->Despawn(transform(), Delay);
}
