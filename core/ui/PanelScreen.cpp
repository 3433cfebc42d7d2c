/*
 * Turns the live UI into text lines: first the manager's open stack, then a walk over the active
 * children of UIRoot's active layers. Both loops of the walk run from the last child to the first,
 * so what is drawn on top comes first. The stack and the tree are read separately, so a panel may
 * appear in one and not in the other.
 */
#include "core/ui/PanelScreen.h"

#include "base/TextEscape.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/ScreenText.h"

namespace {

bool IsPanelName(const std::string& name) {
    for (UIPanel panel : kAllPanels)
        if (UIPanelName(panel) == name) return true;
    return false;
}

}  // namespace

std::vector<std::string> DescribeOpenPanels() {
    std::vector<std::string> lines;
    std::string stack = "stack:";
    if (UIManager::Instance)
        for (UIPanel panel : UIManager::Instance->opentable) stack += " " + std::string(UIPanelName(panel));
    lines.push_back(stack);
    engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
    // The stack line is already in place, so the result holds at least one line even with no
    // active root.
    if (!uiRoot || !uiRoot->activeInHierarchy()) return lines;
    const engine::Transform* top = uiRoot->transform();
    // Later siblings are drawn over earlier ones.
    for (int32_t l = top->childCount() - 1; l >= 0; --l) {
        const engine::GameObject* layer = top->GetChild(l)->gameObject();
        if (!layer->activeInHierarchy()) continue;
        // Objects in these three layers go by their bare name; a child "Box" of another layer
        // "Extra" becomes "UIRoot/Extra/Box".
        const bool known = layer->name() == "UIpanel" || layer->name() == "SortedPanel" || layer->name() == "Guide";
        const std::string prefix = known ? std::string() : "UIRoot/" + layer->name() + "/";
        const engine::Transform* t = layer->transform();
        for (int32_t i = t->childCount() - 1; i >= 0; --i) {
            const engine::GameObject* go = t->GetChild(i)->gameObject();
            if (!go->activeInHierarchy()) continue;
            std::vector<std::string> shown;
            engine::DescribeWidgets(*go, prefix + go->name(), 2, shown);
            const bool panel = IsPanelName(go->name());
            if (!panel && shown.empty()) continue;
            lines.push_back((panel                      ? "panel "
                             : layer->name() == "Guide" ? "guide "
                                                        : "shown ") +
                            base::EscapeText(prefix + go->name()));
            lines.insert(lines.end(), shown.begin(), shown.end());
        }
    }
    return lines;
}
