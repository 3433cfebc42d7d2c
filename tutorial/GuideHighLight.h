#pragma once
// The highlight layer of the guide ("UIRoot/Guide/HighLight"): a dark mask over the screen, and
// above it a copy of each chosen object inside a copy of the light frame, so the object seems
// lifted out of the darkened screen. The sources stay where they are. The layer is off until
// HighLightOn and off again after HighLightOff.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "tutorial/GuideObjectLookup.h"

namespace engine {
class GameObject;
}

class GuideHighLight : public engine::MonoBehaviour {
public:
    static inline GuideHighLight* Ins = nullptr;

    GuideHighLight() = default;
    GuideHighLight(const GuideHighLight&) = delete;

    engine::Slot<engine::GameObject> m_obj_light{this, "Light"};
    std::vector<engine::Ref<engine::GameObject>> m_list_copy;
    tutorial::ObjectCache m_objs;

    // Shows the layer and adds a framed copy of each target (empty paths and paths that name
    // nothing are passed over) to those already shown.
    void HighLightOn(const std::vector<std::string>& targets);
    // Hides the layer and destroys every frame with its copy.
    void HighLightOff();
    // The layer's own cached lookup.
    engine::GameObject* GetObj(const std::string& path);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Between HighLightOn and HighLightOff.
    bool m_lit = false;
};
