/*
 * Runs the gift-code entry and the score event inside the events panel. A click on the exchange
 * button reads the code, sends it and puts up the waiting display. For the score event, UpdateInfo
 * stores the end time and score and fills one cell per tier, and each cell clones its own reward
 * icons. Between replies, CumulativeController's clock keeps the time text current and switches
 * the panel's score tab.
 */
#include "commerce/panels/EventPages.h"

#include <algorithm>
#include <climits>

#include "commerce/panels/EventController.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "player/PlayerSystemParts.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"

// ---- the gift-code page -----------------------------------------------------------------------

void EventExchange::Build(engine::UINode& page) {
    page.Size(1000, 640);
    page.Input("KeyInput", "Cdkey_Input").Size(500, 70).Pos(0, 60);
    page.Button("ButtonExchange", "btn_yellow", "Cdkey_Exchange").Size(220, 70).Pos(0, -60);
    page.Add<EventExchange>();
}

void EventExchange::Awake() {
    if (ExchangeButton) ExchangeButton->onClick.AddListener([this] { OnClickExchange(); }, Life());
}

void EventExchange::OnClickExchange() {
    // A missing input field is treated like an empty code and ends in the same tip.
    const std::string code = KeyInputField ? KeyInputField->text() : std::string();
    if (code.empty()) {
        playersystem::TipsRed("Cdkey_Tips");
        return;
    }
    SprotoType::ExchangeCode::request request;
    request.uid(accessors::LoadedPlayerId());
    request.cdkey(code);
    playersystem::Send(request);
    // Reached only after a request was sent, so an empty code never brings up the waiting display.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
}

// ---- a score tier -----------------------------------------------------------------------------

void CumulativeIcon::Build(engine::UINode& cell) {
    cell.Size(900, 120);
    cell.Text("Title").Size(300, 30).Pos(-280, 30).Raycast(false);
    cell.Text("Progress").Size(300, 30).Pos(-280, -20).Raycast(false);
    cell.Image("Status").Size(100, 60).Pos(380, 0).Raycast(false);
    engine::UINode items = cell.Child("Items").Size(400, 90).Pos(100, 0);
    auto* line = items.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    // The templates start shown so that they wake with the panel (their copies, made while the
    // page is hidden, then have their parts); each is hidden at its first use.
    engine::UINode icon = items.Image("ItemIcon").Size(80, 80);
    icon.Text("Count").Size(80, 24).Pos(0, -30).Raycast(false);
    icon.Add<ItemIcon>();
    cell.Add<CumulativeIcon>();
}

void CumulativeIcon::UpdateIcon(const std::string& title, const std::string& process, bool status,
                                const std::vector<ItemModel>& list) {
    // The tier cells are reused from reply to reply, so the old reward icons must go first;
    // otherwise three rewards refreshed once would stand as six.
    UIManager::ClearChildren(IconList);
    if (Text_Title) Text_Title->SetText(title);
    if (Text_Progress) Text_Progress->SetText(process);
    if (Obj_Status) Obj_Status->SetActive(status);
    if (!ModelIcon) return;
    ModelIcon->gameObject()->SetActive(false);
    for (const ItemModel& item : list) {
        ItemIcon* icon = UIManager::CloneChildren(ModelIcon.get());
        // A failed clone drops only that one reward, and the rest are still shown.
        if (!icon) continue;
        icon->UpdateIcon(item.m_id, item.m_count);
        IconList.push_back(icon);
    }
}

// ---- the score page ---------------------------------------------------------------------------

void CumulativeController::Build(engine::UINode& page) {
    page.Size(1000, 640);
    page.Text("Time").Size(400, 30).Pos(-250, 280).Raycast(false);
    page.Text("Score").Size(400, 30).Pos(250, 280).Raycast(false);
    engine::UINode list = page.Child("List").Size(960, 540).Pos(0, -20);
    auto* column = list.Add<engine::VerticalLayoutGroup>();
    column->childControlHeight = false;
    column->childControlWidth = false;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    engine::UINode cell = list.Child("CumulativeIcon");
    CumulativeIcon::Build(cell);
    page.Add<CumulativeController>();
}

void CumulativeController::Start() {
    // UpdateInfo hides the template too, since a reply can fill the page before Start has run.
    if (ModelCumulativeIcon) ModelCumulativeIcon->gameObject()->SetActive(false);
}

void CumulativeController::ShowTime() {
    // Subtracted in 64 bits and clamped before the narrowing cast, so a difference outside the
    // 32-bit range becomes the nearest limit and does not wrap to the other sign.
    const int64_t left = static_cast<int64_t>(EndTime) - GameTime::GameSystemTime();
    if (Text_Time)
        Text_Time->SetText(
            Common::TimeShow(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), false));
}

void CumulativeController::UpdateInfo(
    int32_t endtime, int32_t score,
    const std::vector<std::shared_ptr<SprotoType::notice::CumulativePayInfo>>& infoList) {
    EndTime = endtime;
    Score = score;
    ShowTime();
    if (Text_Score) Text_Score->SetText(Corvane::UILocalize::Get("UI_Cumulative_My", Score));
    if (!ModelCumulativeIcon) return;
    ModelCumulativeIcon->gameObject()->SetActive(false);
    // Cells are keyed by position in the reply, not by target score. A null entry is skipped but
    // keeps its index, so entries 0, null and 2 use cells 0 and 2.
    for (size_t i = 0; i < infoList.size(); ++i) {
        const auto& tier = infoList[i];
        if (!tier) continue;
        const int32_t target = static_cast<int32_t>(tier->target_score());
        const std::string title = Corvane::UILocalize::Get("UI_Cumulative_Title", target);
        // The score is not capped at the target: 120 of 300 reads "120/300", and 350 reads
        // "350/300".
        const std::string progress = std::to_string(Score) + "/" + std::to_string(target);
        const std::vector<ItemModel> rewards =
            Common::ConvertToItemModels(tier->HasAwards() ? &tier->awards() : nullptr);
        const int32_t index = static_cast<int32_t>(i);
        CumulativeIcon* icon = nullptr;
        if (auto it = CumulativeDic.find(index); it != CumulativeDic.end()) {
            icon = it->second;
        } else {
            icon = UIManager::CloneChildren(ModelCumulativeIcon.get());
            // A failed clone is not stored, so the next reply tries again for this tier.
            if (!icon) continue;
            CumulativeDic[index] = icon;
        }
        icon->UpdateIcon(title, progress, tier->already_get(), rewards);
    }
}

void CumulativeController::Update() {
    // Counts down from 1 by frame time and acts on the first frame below zero. With frames of 0.3
    // s that is the fourth one, at about -0.2; the overshoot is dropped because the clock restarts
    // at 1.
    Second -= engine::Time::deltaTime();
    if (Second >= 0) return;
    ShowTime();
    Second = 1;
    // Having exactly nothing left already counts as over.
    const bool over = static_cast<int64_t>(EndTime) - GameTime::GameSystemTime() <= 0;
    if (!UIManager::Instance) return;
    // The tab belongs to the panel, not to this page, so it is reached through the UI manager, and
    // nothing happens when the panel is not found. EventController::Update sets the same tab from
    // the notice system's EndTime, so a change to one rule concerns both.
    if (auto* panel = UIManager::Instance->GetUI<EventController>(UIPanel::Event))
        if (panel->Toggle_Score) panel->Toggle_Score->gameObject()->SetActive(!over);
}
