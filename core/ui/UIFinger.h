#pragma once
// The finger on the client's panels (engine/ui/Finger.h): paths are searched from
// "UIRoot/UIpanel", "UIRoot/SortedPanel" and "UIRoot/Guide" (so "Shop/ButtonBuy"), or from the
// top when they start with "UIRoot/" (inactive objects are found too), and the panel manager's
// window stack is read back. The tests' kits and the client's play mode are such fingers.
#include <string_view>
#include <vector>

#include "core/ui/UIPanel.h"
#include "engine/ui/Finger.h"

class UIFinger : public engine::Finger {
public:
    engine::GameObject* Find(std::string_view path) const override;
    // The panel manager's window stack.
    std::vector<UIPanel> Stack() const;
};
