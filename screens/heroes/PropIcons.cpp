/*
 * Fills the two kinds of battle item cells. The caller sets PropId and then calls InitInfo, which
 * looks up the item's row and writes the child widgets laid out by Build. For an owned item
 * InitInfo also chooses between two looks: the piece look, or the job look when the worker manager
 * has an upgrade job for the item. Update refreshes the job look alone, so a new level, stock or
 * job shows at the next InitInfo.
 */
#include "screens/heroes/PropIcons.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/WorkerSysten.h"

namespace {

// The item's row; nullptr, logged, for an id the item table lacks.
const table::PropDefine* Row(int32_t propId) {
    const auto& config = ResManager::Config;
    const table::PropDefine* row = config ? config->GetPropById(propId) : nullptr;
    if (!row) base::LogWarning("item page: battle item " + std::to_string(propId) + " has no item row, cell skipped");
    return row;
}

// Switches only on a real change and passes over a missing component, so callers can hand in their
// slots untested.
void Show(engine::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}
void Show(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// ---- PropLockIcon ----------------------------------------------------------------------------

void PropLockIcon::Build(engine::UINode& cell) {
    cell.Button("Icon").Size(100, 100).Pos(0, 15);
    cell.Text("Condition", "", 20).Size(120, 30).Pos(0, -55).Raycast(false);
}

void PropLockIcon::Awake() {
    if (Button_Detail) Button_Detail->onClick.AddListener([this] { OnClickButtonDetail(); }, Life());
}

void PropLockIcon::InitInfo() {
    const table::PropDefine* row = Row(PropId);
    if (!row) return;
    if (Image_Icon) Image_Icon->SetSpriteName(row->Icon);
    if (Text_Condition) Text_Condition->SetText(Corvane::UILocalize::Get(""));
}

void PropLockIcon::OnClickButtonDetail() {
    const table::PropDefine* row = Row(PropId);
    TipsController* tips = accessors::Tips();
    if (!row || !tips) return;
    std::vector<base::FormatArg> args(row->UnlockTipsArgs.begin(), row->UnlockTipsArgs.end());
    tips->TipsNormal(Corvane::UILocalize::Get(row->UnlockTips, args));
}

// ---- PropUnlockIcon --------------------------------------------------------------------------

void PropUnlockIcon::Build(engine::UINode& cell) {
    cell.Button("Icon").Size(100, 100).Pos(0, 15);
    cell.Text("Level", "", 20).Size(60, 30).Pos(40, 55).Raycast(false);
    cell.Text("Time", "", 20).Size(120, 30).Pos(0, -40).Raycast(false).Active(false);
    // The piece bar and the upgrade bar lie on the same spot, so only one of them may be shown at
    // a time; SetTimeShow keeps that rule.
    cell.Slider("PieceBar").Size(110, 20).Pos(0, -60).Text("Value", "", 16).Size(110, 20).Raycast(false);
    cell.Image("UpGrade", "icon_upgrade").Size(30, 30).Pos(-40, 55).Raycast(false).Active(false);
    cell.Slider("UpgradeBar").Size(110, 20).Pos(0, -60).Active(false);
    cell.Image("Working", "icon_hammer").Size(40, 40).Pos(40, 15).Raycast(false).Active(false);
}

void PropUnlockIcon::Awake() {
    if (Button_DetailInfo) Button_DetailInfo->onClick.AddListener([this] { OnclickDetailInfo(); }, Life());
    // The copy constructor copies this list as well, so it is emptied before the cell's own
    // decoration goes in.
    UpgradeList.clear();
    if (engine::Transform* working = transform()->Find("Working")) UpgradeList.emplace_back(working->gameObject());
}

void PropUnlockIcon::InitInfo() {
    // Off until the last line decides otherwise, so the early returns for a missing row or a top
    // level leave no old mark behind.
    Show(Obj_UpGrade.get(), false);
    const table::PropDefine* row = Row(PropId);
    if (!row) return;
    const PlayerModel* player = accessors::LoadedPlayer();
    int32_t level = 0;
    if (player)
        if (auto owned = player->m_prop_info.find(PropId); owned != player->m_prop_info.end())
            level = owned->second.Level;
    const WorkingModel* job = WorkerSysten::Instance ? WorkerSysten::Instance->GetWorkingProp(PropId) : nullptr;
    // Taken anew on each call: without a job the old copy is dropped, which also stops Update from
    // writing.
    Worker = job ? std::optional<WorkingModel>(*job) : std::nullopt;
    if (Image_Icon) Image_Icon->SetSpriteName(row->Icon);
    if (Text_Level) Text_Level->SetText(std::to_string(level));
    if (Worker) {
        if (Text_Time) Text_Time->SetText(Common::TimeShow(Worker->LeftUpgradeTime(), false));
        Show(Obj_UpGrade.get(), false);
        ShowEffect(true);
        return;
    }
    ShowEffect(false);
    if (row->IsMaxLevel(level)) {
        if (Slider_Piece) Slider_Piece->SetValue(1);
        if (Text_Piece) Text_Piece->SetText(Corvane::UILocalize::Get("Tech_Level_Max"));
        return;
    }
    // With 30 pieces held and a cost of 40 the bar stands at 0.75, the text reads "30/40" and the
    // mark stays hidden; with 40 held the mark appears.
    const int32_t stock = accessors::Held(row->ItemId);
    const int32_t cost = row->GetCostPiece(level);
    // A level that costs nothing is paid already: a full bar, not a division by zero.
    if (Slider_Piece) Slider_Piece->SetValue(cost > 0 ? static_cast<float>(stock) / static_cast<float>(cost) : 1.0f);
    if (Text_Piece) Text_Piece->SetText(std::to_string(stock) + "/" + std::to_string(cost));
    Show(Obj_UpGrade.get(), stock >= cost);
}

void PropUnlockIcon::ShowEffect(bool isStart) {
    for (const engine::Ref<engine::GameObject>& decoration : UpgradeList) Show(decoration.Get(), isStart);
    SetTimeShow(isStart);
}

// The job's bar and time replace the piece bar as one switch. The piece text is a child of the
// piece bar and disappears with it.
void PropUnlockIcon::SetTimeShow(bool isActive) {
    Show(Slider_Upgrade.get(), isActive);
    Show(Text_Time.get(), isActive);
    Show(Slider_Piece.get(), !isActive);
}

void PropUnlockIcon::Update() {
    if (!Worker) return;
    // The live job when it still runs (an hourglass shortens it), else the last one seen.
    if (WorkerSysten* workers = WorkerSysten::Instance)
        if (const WorkingModel* live = workers->GetWorkingProp(PropId)) Worker = *live;
    // One clock reading serves both widgets, so the bar and the remaining time describe the same
    // moment.
    const int32_t now = GameTime::GameSystemTime();
    if (Slider_Upgrade) Slider_Upgrade->SetValue(Worker->LeftUpgradeTimePercent(now));
    if (Text_Time) Text_Time->SetText(Common::TimeShow(Worker->LeftUpgradeTime(now), false));
}
