/*
 * Joins the notices held by LoginManager into one title and one text each time the panel is
 * enabled, so they must be fetched before that.
 */
#include "net/panels/LoginNoticeController.h"

#include <string>

#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "net/login/LoginManager.h"

void LoginNoticeController::Build(engine::UINode& root) {
    root.Text("Title", "", 36).Pos(0, 380);
    root.Text("Content", "", 24).Size(1400, 600);
    root.Button("ButtonClose", "btn_yellow", "UI_OK").Size(240, 90).Pos(0, -420);
}

void LoginNoticeController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

void LoginNoticeController::OnEnable() {
    // With nothing to show, the texts keep what they held.
    if (!LoginManager::Instance || LoginManager::Instance->m_notices.empty()) return;
    std::string title, content;
    for (const auto& notice : LoginManager::Instance->m_notices) {
        // The separator depends on the text gathered so far, so none leads the line: titles A and
        // B give "A / B".
        title += (title.empty() ? "" : " / ") + notice.title;
        content += (content.empty() ? "" : "\n\n") + notice.text;
    }
    if (m_text_title) m_text_title->SetText(title);
    if (m_text_content) m_text_content->SetText(content);
}
