/*
 * Runs a dialogue box: it puts a speaker model and two localized texts on it and holds the action
 * for the next click. The long Say fills the box, the short one shows it with its "In" animation,
 * and the OnFinishOut message hides it again. Speaker models come from a pool found by name, so
 * the kept pool pointer is checked against the registry before it is used. When the resource
 * manager cleans its bundles, pool and model are dropped, and the next long Say makes a pool
 * again.
 */
#include "tutorial/GuideDialogue.h"

#include <string>
#include <utility>

#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIPools.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

engine::Vector3 V(const GuideDialogue::Vector& v) { return {v[0], v[1], v[2]}; }

// The pool of that name is shared by both boxes: the one that clears it frees it, and the other
// must then only forget it.
bool PoolLives(const UISpawnPool* pool) {
    // Only the address is compared and the pool is never dereferenced, so a pointer to a pool
    // already freed may be passed. Null, a missing name or a different pool under that name all
    // give false.
    auto& pools = UISpawnPool::m_pools();
    auto it = pools.find(GuideDialogue::kPoolName);
    return pool && it != pools.end() && it->second.get() == pool;
}

}  // namespace

void GuideDialogue::Awake() {
    engine::Messages::Register<GuideDialogue>("OnFinishOut", &GuideDialogue::OnFinishOut);
    if (m_button_next) m_button_next->onClick.AddListener([this] { OclickNext(); }, Life());
}

void GuideDialogue::Say(std::string_view model_name, std::string_view anima_name, std::string_view title,
                        std::string_view content, Vector position, Vector rotation, Vector scale,
                        std::function<void()> on_finish) {
    if (!PoolLives(m_pool)) m_pool = nullptr;
    // Entered again after each cleaning, which is why the subscription below is made only while
    // m_cleaned is not active.
    if (!m_pool) {
        m_pool = UISpawnPool::CreatePool(kPoolName, gameObject());
        // Subscribed with the first pool: until there is one, an unload has nothing to clear.
        if (!m_cleaned.Active() && ResManager::Instance)
            m_cleaned = ResManager::Instance->CleanedAllBundle.Subscribe([this] { OnCleanBundle(); }, Life());
    }
    // The previous speaker goes back to the pool before the next is spawned. With an empty
    // model_name the box then has no speaker, and the animation step is skipped too.
    if (engine::GameObject* shown = m_model.Get()) m_pool->Despawn(shown->transform());
    m_model = nullptr;
    if (!model_name.empty()) {
        engine::GameObject* model = m_pool->CreateAndSpawn(model_name);
        if (!model) {
            engine::Debug::LogWarning("dialogue " + gameObject()->name() + ": no speaker model \"" +
                                      std::string(model_name) + "\"");
        } else {
            XUtility::SetLayerRecursively(model, kModelLayer);
            engine::Transform* t = model->transform();
            if (m_tf_mod_root) t->SetParent(m_tf_mod_root, false);
            // Set after the parenting, since these values are relative to the parent.
            t->SetLocalPosition(V(position));
            t->SetLocalScale(V(scale));
            t->SetLocalEulerAngles(V(rotation));
            m_model = model;
        }
    }
    if (engine::GameObject* model = m_model.Get(); model && !anima_name.empty()) {
        if (auto* animation = model->GetComponentInChildren<engine::Animation>(true))
            animation->Play(anima_name);
        else if (auto* animator = model->GetComponentInChildren<engine::Animator>(true))
            animator->Play(anima_name);
    }
    if (m_text_title) m_text_title->SetText(Corvane::UILocalize::Get(title));
    if (m_text_content) m_text_content->SetText(Corvane::UILocalize::Get(content));
    // Replaces the action of a line that was never clicked on; that one is dropped without
    // running.
    on_click_next = std::move(on_finish);
}

// Only brings the box on screen; texts, speaker and click action come from the longer overload.
// The object is activated before its animator gets the trigger.
void GuideDialogue::Say(std::string_view, int32_t, std::string_view, std::function<void()>) {
    gameObject()->SetActive(true);
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetTrigger("In");
}

void GuideDialogue::OclickNext() {
    // Taken out first, so that the action may start the next line of this box.
    std::function<void()> action = std::exchange(on_click_next, nullptr);
    // Empty when no line is pending, so a second click on the same line does nothing.
    if (action) action();
}

void GuideDialogue::OnFinishOut() { gameObject()->SetActive(false); }

// The subscription stays active, so a pool made later is cleared by the same handler.
void GuideDialogue::OnCleanBundle() {
    if (PoolLives(m_pool)) m_pool->Clear();
    m_pool = nullptr;
    m_model = nullptr;
}
