/*
 * Builds and sends two requests that carry the own uid, and creates and fills small cells by child
 * name. Each Build function makes the children that the matching Init or Update function later
 * looks up, so a name changed in one has to change in the other: TextOf passes over a name it does
 * not find without a word. Nothing is kept between calls.
 */
#include "pvp/panels/ArenaSeams.h"

#include <string>

#include "config/Config.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "net/NetManager.h"
#include "protocol/battle/pvp_result.h"
#include "pvp/panels/PvpPanelParts.h"

namespace arenaseams {

namespace {

void TextOf(engine::GameObject& cell, const char* child, const std::string& text) {
    if (engine::Transform* t = cell.transform()->Find(child))
        if (auto* label = t->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

}  // namespace

// Without a NetManager the request is dropped and the caller hears nothing of it; SendBuySlot does
// the same.
void SendResetTreasurebox() {
    SprotoType::PvpResetTreasurebox::request request;
    request.uid(pvppanels::OwnUid());
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void SendBuySlot(int32_t index) {
    SprotoType::PvpBuySlot::request request;
    request.uid(pvppanels::OwnUid());
    request.index(index);
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

void BuildGrooveCell(engine::UINode& cell) { cell.Text("Index").Size(100, 30); }

void InitGrooveCell(engine::GameObject& cell, int32_t index) { TextOf(cell, "Index", std::to_string(index)); }

void BuildGradeCell(engine::UINode& cell) {
    cell.Text("Name").Size(300, 30).Pos(0, 20);
    cell.Text("Medal").Size(300, 30).Pos(0, -20);
    cell.Text("Museum").Size(300, 30).Pos(0, -50);
}

void InitGradeCell(engine::GameObject& cell, const table::ArenaDefine& row) {
    TextOf(cell, "Name", Corvane::UILocalize::Get(row.Name));
    TextOf(cell, "Medal", std::to_string(row.LimitMedalNumber));
    // Goes through UpdateGradeCell so that the museum line is written in one place, whether the
    // card is first filled or only that line changes.
    UpdateGradeCell(cell, row.NeedMuseumLv);
}

void UpdateGradeCell(engine::GameObject& cell, int32_t needMuseumLv) {
    TextOf(cell, "Museum", std::to_string(needMuseumLv));
}

void BuildRewardCell(engine::UINode& cell) {
    cell.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
    cell.Add<ItemIcon>();
}

void InitRewardCell(engine::GameObject& cell, const ItemModel& item) {
    if (auto* icon = cell.GetComponent<ItemIcon>()) icon->UpdateIcon(item);
}

}  // namespace arenaseams
