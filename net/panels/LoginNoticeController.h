#pragma once
// The login notice panel (LoginNotice, "UIRoot/SortedPanel/LoginNotice"): the notices the login
// manager fetched, one after another; the close button closes it.
#include "core/ui/UIController.h"

namespace engine {
class Button;
class Text;
class UINode;
}  // namespace engine

class LoginNoticeController : public UIController {
public:
    engine::Text* m_text_title = nullptr;
    engine::Text* m_text_content = nullptr;
    engine::Button* m_button_close = nullptr;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnEnable() override;
};

// The templates of the start-up's two panels, Loading and LoginNotice (core/ui/PanelTemplates.h).
void RegisterStartupPanels();
