/*
 * Makes click markers by cloning a sleeping template: Awake publishes the component through Ins
 * and puts the template to sleep, ExcuteEffect clones it on request, and OnDestroy withdraws Ins.
 */
#include "tutorial/GuideTipsEffect.h"

#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

void GuideTipsEffect::Awake() {
    Ins = this;
    if (engine::GameObject* circle = m_click_circle.Get()) circle->SetActive(false);
}

void GuideTipsEffect::OnDestroy() {
    // A newer instance may have taken Ins in its own Awake; the test keeps this one from clearing
    // that pointer.
    if (Ins == this) Ins = nullptr;
}

engine::GameObject* GuideTipsEffect::ExcuteEffect(std::string_view sprite_name) {
    engine::GameObject* circle = m_click_circle.Get();
    if (!circle) {
        engine::Debug::LogError("GuideTipsEffect: no click-circle template");
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(circle, circle->transform()->parent());
    if (!sprite_name.empty() && UIManager::Instance)
        if (auto* image = copy->GetComponent<engine::Image>())
            image->SetSprite(UIManager::Instance->GetSprite(sprite_name));
    // The copy starts asleep like its template. Waking it after the sprite is set keeps the
    // template's picture from showing first.
    copy->SetActive(true);
    return copy;
}
