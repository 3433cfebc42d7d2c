// The panel manager's registration pass, the overlays and the tutorial layer.
#include <string>

#include "base/Log.h"

#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

using engine::GameObject;

namespace {

// Returns null for a null parent as well as for a missing child, so lookups can be chained from a
// root that was not found.
GameObject* ChildOf(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// A direct child of that name carrying a controller (the first such child).
UIController* PanelUnder(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->name() != name) continue;
        // A child with the right name but no controller does not end the search; a later sibling
        // of the same name can still match.
        if (auto* c = child->GetComponent<UIController>()) return c;
    }
    return nullptr;
}

// Scene-wide, inactive objects included: the roots of every scene and their trees.
GameObject* FindRootObject(std::string_view name) { return GameObject::Find(name); }

}  // namespace

// Not a pure lookup: it also writes IsAutoSort on the controller it finds, true under PanelRoot
// and false under SortedRoot. PanelRoot is searched first, so it wins when both hold the name.
UIController* UIManager::FindUIController(std::string_view name) {
    if (UIController* c = PanelUnder(PanelRoot, name)) {
        c->IsAutoSort = true;
        return c;
    }
    if (UIController* c = PanelUnder(SortedRoot, name)) {
        c->IsAutoSort = false;
        return c;
    }
    return nullptr;
}

// Can be run again: roots already set are kept, and panels already in the map are skipped, so a
// later pass adds what was not found before.
void UIManager::LoadPanel() {
    if (!UIRoot) UIRoot = FindRootObject("UIRoot");
    if (!PanelRoot) PanelRoot = ChildOf(UIRoot, "UIpanel");
    if (!GuideRoot) {
        if ((GuideRoot = ChildOf(UIRoot, "Guide"))) GuideRoot->transform()->SetAsLastSibling();
    }
    if (!SortedRoot) {
        // Moved last after GuideRoot was, so when one pass finds both, the order ends with Guide,
        // then SortedPanel. A root that was already set is not moved again.
        if ((SortedRoot = ChildOf(UIRoot, "SortedPanel"))) SortedRoot->transform()->SetAsLastSibling();
    }
    for (UIPanel panel : kAllPanels) {
        UIController* c = FindUIController(UIPanelName(panel));
        // The first registration of a panel stands. The two maps are filled together below and
        // must stay inverses of each other.
        if (!c || m_panelControllerMap.count(panel)) continue;
        m_panelControllerMap[panel] = c;
        m_controllerPanelMap[c] = panel;
        // Panel animations run at normal speed whatever the global time scale.
        if (auto* animator = c->gameObject()->GetComponent<engine::Animator>())
            animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    }
    if (SortedRoot) {
        // Unlike the roots, the overlays are looked up afresh on each pass that has a SortedRoot,
        // so one that has gone becomes null here.
        if ((Tips = ChildOf(SortedRoot, "Tips"))) Tips->SetActive(true);
        m_obj_waiting = ChildOf(SortedRoot, "Waiting");
        m_obj_waiting2 = ChildOf(SortedRoot, "Waiting2");
        m_obj_masks = ChildOf(SortedRoot, "Masks");
        SwitchScene = ChildOf(SortedRoot, "SwitchScene");
    }
    MapLoader = FindRootObject("TowerBGUIRoot");
    MapPveLoader = FindRootObject("MapPVEUIRoot");
    // Only the four roots decide this; missing panels, overlays or map loaders leave it true.
    m_loaded = UIRoot && PanelRoot && GuideRoot && SortedRoot;
}

// Needs GuideRoot, which LoadPanel sets; without it both lookups give null and nothing happens.
void UIManager::LoadGuide() {
    if (GameObject* effect = ChildOf(GuideRoot, "TipsEffect")) effect->SetActive(true);
    if (GameObject* highlight = ChildOf(GuideRoot, "HighLight")) highlight->SetActive(true);
}

void UIManager::SetActiveWaiting(bool active) {
    if (m_obj_waiting) m_obj_waiting->SetActive(active);
}

void UIManager::SetActivePurchaseWaiting(bool active) {
    if (m_obj_waiting2) m_obj_waiting2->SetActive(active);
}

void UIManager::SetActiveMasks(bool active) {
    if (m_obj_masks) m_obj_masks->SetActive(active);
}

// Switches the object itself and does not call the controller's Open. A panel that was not
// registered is ignored.
void UIManager::OpenGameobject(UIPanel panel) {
    auto it = m_panelControllerMap.find(panel);
    if (it != m_panelControllerMap.end()) it->second->gameObject()->SetActive(true);
}

void UIManager::CloseGameobject(UIPanel panel) {
    auto it = m_panelControllerMap.find(panel);
    if (it != m_panelControllerMap.end()) it->second->gameObject()->SetActive(false);
}

// Lists the grandchildren of UIRoot, one group per child closed by a semicolon. A child holding
// Main and Shop gives "Main-0,Shop-1,;" and a child with nothing under it gives just ";".
std::string UIManager::ShowUIIndex() const {
    std::string line;
    if (UIRoot) {
        engine::Transform* root = UIRoot->transform();
        for (int32_t i = 0; i < root->childCount(); ++i) {
            engine::Transform* child = root->GetChild(i);
            for (int32_t k = 0; k < child->childCount(); ++k) {
                engine::Transform* grand = child->GetChild(k);
                line += grand->gameObject()->name() + "-" + std::to_string(grand->GetSiblingIndex()) + ",";
            }
            line += ";";
        }
    }
    base::LogInfo(line);
    return line;
}
