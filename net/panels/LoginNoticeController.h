#pragma once
// The login notice panel (LoginNotice, "UIRoot/SortedPanel/LoginNotice"): the notices the login
// manager fetched, one after another; the close button closes it.
#include "core/ui/UIController.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class LoginNoticeController : public UIController {
public:
    engine::Slot<engine::Text> m_text_title{this, "Title"};
    engine::Slot<engine::Text> m_text_content{this, "Content"};
    engine::Slot<engine::Button> m_button_close{this, "ButtonClose"};

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnEnable() override;
};
