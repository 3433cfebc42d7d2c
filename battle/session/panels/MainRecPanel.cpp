/*
 * Builds a small box around one text field and turns its content into a server request: Awake
 * wires the buttons, Open fills the field, and OnclickWatch reads it back, lets RecordId parse it
 * and sends the result.
 */
#include "battle/session/panels/MainRecPanel.h"

#include <string>

#include "battle/convert/RecordId.h"
#include "battle/session/panels/PanelTips.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "net/NetManager.h"

void MainRecPanel::Build(engine::UINode& rec) {
    rec.Input("Input", "UI_Videotape").Size(500, 80).Pos(0, 60);
    rec.Button("ButtonCancel", "btn_close").Size(80, 80).Pos(570, 320);
    rec.Button("ButtonWatch", "btn_yellow", "UI_Watch").Size(240, 90).Pos(0, -80);
    rec.Add<MainRecPanel>();
}

void MainRecPanel::Awake() {
    if (m_button_watch) m_button_watch->onClick.AddListener([this] { OnclickWatch(); }, Life());
    if (m_button_cancel) m_button_cancel->onClick.AddListener([this] { gameObject()->SetActive(false); }, Life());
}

void MainRecPanel::Open(const std::string& rid) {
    gameObject()->SetActive(true);
    if (m_input_rid) m_input_rid->SetText(rid);
}

void MainRecPanel::OnclickWatch() {
    const std::string id = m_input_rid ? m_input_rid->text() : std::string();
    const RecordIdRequest asked = RecordId::Parse(id);
    if (asked.Empty()) return;
    // Tested before the send, so an id that Parse answers with a tip never reaches the server; an
    // empty result has already ended silently.
    if (!asked.tip.empty()) {
        battlepanels::TipRed(asked.tip);
        return;
    }
    if (NetManager::Instance) NetManager::Instance->SendToServer(asked.request.get(), asked.tag);
}
