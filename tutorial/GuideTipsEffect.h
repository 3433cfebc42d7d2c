#pragma once
// The click-circle maker: copies of a marker template (an image, asleep from the component's
// creation), each showing a sprite of the caller's choice and placed by the caller.
#include <string_view>

#include "engine/Component.h"
#include "engine/LifeToken.h"

namespace engine {
class GameObject;
}

class GuideTipsEffect : public engine::MonoBehaviour {
public:
    GuideTipsEffect() = default;
    GuideTipsEffect(const GuideTipsEffect&) = default;

    static inline GuideTipsEffect* Ins = nullptr;

    // The click-circle template, set where the component is made.
    engine::Ref<engine::GameObject> m_click_circle;

    // A new, awake copy of the template beside it; a non-empty name shows the sprite
    // "UI/Sprite/<name>" (UIManager::GetSprite), an empty one keeps the template's. nullptr,
    // logged, without a template.
    engine::GameObject* ExcuteEffect(std::string_view sprite_name);

protected:
    void Awake() override;
    void OnDestroy() override;
};
