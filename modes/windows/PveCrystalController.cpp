/*
 * Shows the star rewards of one campaign level as up to three bars and lets the player claim each.
 * Open looks up the level's row and hands each bar its step, star threshold and items; a bar then
 * claims through PveSystem by itself. Claiming the last reward closes the window and opens the
 * branch window. Closing tells PveSystem that the level changed, whether or not anything was
 * claimed.
 */
#include "modes/windows/PveCrystalController.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/windows/PveBranchController.h"

namespace {

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Looks a row up by level, whereas OnClickGet uses the row id; the two numbers are not
// interchangeable. Gives null while no config is loaded.
const table::CheckPointDefine* CrystalRow(int32_t level) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetBaseCheckPointDefine(level) : nullptr;
}

// Without a PveSystem the count is 0, so a bar with a positive threshold shows as locked.
int32_t Stars() { return PveSystem::Instance ? PveSystem::Instance->Star() : 0; }

}  // namespace

// ---- a step -------------------------------------------------------------------------------------

void PveCrystalBar::Build(engine::UINode& bar) {
    bar.Size(900, 140);
    bar.Add<PveCrystalBar>();
    bar.Text("Star").Size(200, 40).Pos(-340, 0);
    // The chain ends on the inner Item node, which stays inactive as the template that Init
    // clones.
    engine::UINode item = bar.Child("Items").Size(440, 100).Pos(0, 0).Image("Item").Size(80, 80).Active(false);
    item.Text("Count").Size(80, 24).Pos(0, -30);
    item.Add<ItemIcon>();
    bar.Button("ButtonGet", "btn_yellow", "UI_Get").Size(160, 80).Pos(340, 0);
}

void PveCrystalBar::Awake() {
    if (GetButton) GetButton->onClick.AddListener([this] { OnClickGet(); }, Life());
}

// May run again on the same bar, since the old icons are removed first. With 12 stars and a
// threshold of 15 the button is grey and cannot be pressed; at 15 it can. A received reward hides
// it whatever the count.
void PveCrystalBar::Init(int32_t checkPointId, int32_t step, int32_t stars, const std::vector<ItemModel>& rewards,
                         bool received) {
    pveId = checkPointId;
    grade = step;
    const int32_t have = Stars();
    if (StarText) StarText->SetText(Corvane::UILocalize::Get("UI_StarGift", have, stars));
    XUtility::SetGray(ButtonImage.get(), have < stars);
    Show(GetButton.get(), !received);
    if (GetButton) GetButton->SetInteractable(have >= stars);
    for (engine::GameObject* item : m_items) engine::Object::Destroy(item);
    m_items.clear();
    if (m_item_model)
        for (const ItemModel& reward : rewards)
            if (ItemIcon* icon = UIManager::CloneChildren(m_item_model.get())) {
                // The clone comes from an inactive template, so it has to be switched on.
                icon->gameObject()->SetActive(true);
                icon->UpdateIcon(reward);
                m_items.push_back(icon->gameObject());
            }
    gameObject()->SetName("PveCrystal_" + std::to_string(step));
}

void PveCrystalBar::OnClickGet() {
    PveSystem* pve = PveSystem::Instance;
    if (!pve) return;
    pve->ReceiveCrystal(pveId, grade);
    // Hidden at once, so the same step cannot be pressed twice.
    Show(GetButton.get(), false);
    if (!pve->HasReceivedAllCrystal(pveId)) return;
    const table::Config* config = ResManager::Config.get();
    // Fetched before the window closes, so nothing after Close needs this bar's members.
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(pveId) : nullptr;
    UIManager::Close(UIPanel::PveCrystal);
    // The argument is built from the row's level, not its id: level 12 gives 10012.
    if (row) UIManager::Open<PveBranchController>({.pveId = row->Level + 10000});
}

// ---- the window ---------------------------------------------------------------------------------

void PveCrystalController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    // The backdrop is a button of its own, so that a guide can make it unpressable.
    root.Button("Blur").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode window = root.Child("Window").Stretch();
    window.Text("Title").Size(500, 50).Pos(0, 300);
    window.Text("Info").Size(700, 60).Pos(0, 240);
    engine::UINode bars = window.Child("Bars").Size(900, 460).Pos(0, -40);
    // Steps count from 1, which puts the bars at heights 160, 10 and -140.
    for (int32_t k = 1; k <= kSteps; ++k) {
        engine::UINode bar =
            bars.Child("PveCrystal_" + std::to_string(k)).Pos(0, 160 - 150.f * static_cast<float>(k - 1));
        PveCrystalBar::Build(bar);
    }
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(500, 300);
}

void PveCrystalController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

void PveCrystalController::Open() {
    UIController::Open();
    level = args.level;
    const table::CheckPointDefine* row = CrystalRow(level);
    const PveSystem* pve = PveSystem::Instance;
    // The order matters: entry k - 1 must be the bar of step k.
    PveCrystalBar* bars[kSteps] = {m_bar_1.get(), m_bar_2.get(), m_bar_3.get()};
    for (int32_t k = 1; k <= kSteps; ++k) {
        PveCrystalBar* bar = bars[k - 1];
        // A row with two rewards shows bars 1 and 2 and hides the third; a missing row hides them
        // all. The check also keeps the index below within the list.
        const bool shown = row && row->CrystalRewards().size() >= static_cast<size_t>(k);
        Show(bar, shown);
        if (!shown || !bar) continue;
        const auto& [stars, items] = row->CrystalRewards()[static_cast<size_t>(k - 1)];
        std::vector<ItemModel> rewards;
        for (const table::ItemStack& item : items) rewards.emplace_back(item.id, item.count);
        // Steps are passed on from 1, as PveSystem is asked with the same k. Without a PveSystem
        // the reward counts as not received.
        bar->Init(row->id, k, stars, rewards, pve && pve->HasReceivedCrystal(row->id, k));
    }
}

void PveCrystalController::Close() {
    UIController::Close();
    if (PveSystem::Instance) PveSystem::Instance->DispatchPveChanged(level);
}
