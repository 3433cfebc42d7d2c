#include "tutorial/GuideHighLight.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

void GuideHighLight::Awake() {
    Ins = this;
    if (m_obj_light) m_obj_light->SetActive(false);
    // The guide layer wakes the widgets at the entry into the game; this one then waits, off,
    // for its first HighLightOn.
    gameObject()->SetActive(false);
}

void GuideHighLight::OnEnable() {
    // The panel manager shows the guide layer's children at each entry into the game so that they
    // wake; a restart keeps the UI root, so the second entry finds this one awake already: unlit,
    // it hides again, or its mask would cover every screen.
    if (!m_lit) gameObject()->SetActive(false);
}

void GuideHighLight::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

engine::GameObject* GuideHighLight::GetObj(const std::string& path) {
    return tutorial::FindCachedObject(m_objs, path, {"find object is null :   ", false});
}

void GuideHighLight::HighLightOn(const std::vector<std::string>& targets) {
    m_lit = true;
    gameObject()->SetActive(true);
    engine::Transform* layer = transform();
    for (const std::string& path : targets) {
        if (path.empty()) continue;
        engine::GameObject* source = GetObj(path);
        if (!source) continue;
        engine::GameObject* copy = engine::Object::Instantiate(source);
        engine::Transform* copyT = copy->transform();
        copyT->SetParent(layer, true);
        copyT->SetLocalScale(engine::Vector3::one());
        copyT->SetPosition(source->transform()->position());
        engine::GameObject* frame = m_obj_light ? engine::Object::Instantiate(m_obj_light.get()) : nullptr;
        if (!frame) {
            // No frame to hold it: the copy is shown on its own.
            m_list_copy.emplace_back(copy);
            continue;
        }
        engine::Transform* frameT = frame->transform();
        frameT->SetParent(layer, true);
        frameT->SetLocalScale(engine::Vector3::one());
        auto* copyRect = copy->GetComponent<engine::RectTransform>();
        auto* frameRect = frame->GetComponent<engine::RectTransform>();
        if (copyRect && frameRect) {
            frameRect->SetAnchorMin(copyRect->anchorMin());
            frameRect->SetAnchorMax(copyRect->anchorMax());
            frameRect->SetPivot(copyRect->pivot());
            frameRect->SetSizeDelta(copyRect->sizeDelta());
            frameRect->SetAnchoredPosition(copyRect->anchoredPosition());
        }
        frameT->SetPosition(copyT->position());
        copyT->SetParent(frameT, true);
        frame->SetActive(true);
        m_list_copy.emplace_back(frame);
    }
}

void GuideHighLight::HighLightOff() {
    m_lit = false;
    gameObject()->SetActive(false);
    for (const engine::Ref<engine::GameObject>& frame : m_list_copy)
        if (engine::GameObject* go = frame.Get()) engine::Object::Destroy(go);
    m_list_copy.clear();
}
