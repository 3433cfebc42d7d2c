/*
 * Shows one groove's state as one of three marks, with optional tips while a button is held. Init
 * reads the status from the PvP manager and keeps it in Status; the press handlers wired in Awake
 * read only that copy, so Init must run again after the groove changes.
 */
#include "pvp/panels/TreasureBoxStatus.h"

#include "core/ui/TouchWidgets.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "pvp/GrooveRules.h"
#include "pvp/PvpSystem.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void TreasureBoxStatus::Build(engine::UINode& node, bool withTips) {
    // The marks and tips let touches through, so they do not swallow a press meant for ButtonTips.
    node.Image("Lock", "pvp_box_lock").Size(110, 110).Raycast(false);
    node.Image("Empty", "pvp_box_empty").Size(110, 110).Raycast(false);
    node.Image("AlreadyGet", "pvp_box_get").Size(110, 110).Raycast(false);
    if (withTips) {
        node.Image("ButtonTips").Size(110, 110);
        node.Image("TipsOpen", "pvp_tips_open").Size(200, 80).Pos(0, 110).Raycast(false).Active(false);
        node.Image("TipsLock", "pvp_tips_lock").Size(200, 80).Pos(0, 110).Raycast(false).Active(false);
    }
    node.Add<TreasureBoxStatus>();
}

void TreasureBoxStatus::Awake() {
    // A cell built without tips has no button, so nothing is wired.
    if (!Button_Tips) return;
    EventTriggerListener* relay = EventTriggerListener::Get(Button_Tips.get());
    relay->onDown += [this](engine::GameObject*) { OnPointDown(); };
    relay->onUp += [this](engine::GameObject*) { OnPointUp(); };
}

void TreasureBoxStatus::Init(int32_t index) {
    Index = index;
    // Reset first, so a groove missing from the manager does not keep the status of an earlier
    // call.
    Status = kNoGroove;
    const PvpSystem* pvp = PvpSystem::Instance;
    if (pvp && pvp->TreasureBoxDic)
        if (auto it = pvp->TreasureBoxDic->find(index); it != pvp->TreasureBoxDic->end() && it->second)
            Status = static_cast<int32_t>(it->second->status());
    // Each handled status sets all three marks, because the cell may still show those of its
    // previous status.
    switch (Status) {
        case pvp::kGrooveLocked:
            Show(Obj_Lock, true);
            Show(Obj_Empty, false);
            Show(Obj_AlreadyGet, false);
            break;
        case pvp::kGrooveTaken:
            Show(Obj_Lock, false);
            Show(Obj_Empty, false);
            Show(Obj_AlreadyGet, true);
            break;
        case pvp::kGrooveOpen:
            Show(Obj_Lock, false);
            Show(Obj_Empty, true);
            Show(Obj_AlreadyGet, false);
            break;
        default: break;
    }
}

void TreasureBoxStatus::OnPointDown() {
    Show(Obj_TipsOpen, Status == pvp::kGrooveTaken);
    Show(Obj_TipsLock, Status == pvp::kGrooveOpen);
}

// Hides both tips whatever the status, so a status that changed during the press leaves no tip
// behind.
void TreasureBoxStatus::OnPointUp() {
    Show(Obj_TipsOpen, false);
    Show(Obj_TipsLock, false);
}
