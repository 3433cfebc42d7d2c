/*
 * Fills and drives an upgrade pop-up for one facility at a time. Opening it reads the owned level
 * from MuseumSystem, looks up the table rows of that level and the next, writes both into the
 * window and puts a fresh listener on the upgrade button. A press goes through the host's
 * `confirm`, if there is one, to MuseumSystem::UpgradeFacility, whose callback leads to
 * OnUpgraded. That reports the upgrade and opens the pop-up again, so the next press works on the
 * new level's rows.
 */
#include "museum/panels/UpgradeMuseumTech.h"

#include <string>
#include <utility>

#include "base/Log.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/ItemPicture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/ItemSystem.h"
#include "protocol/meta/museum.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

engine::GameObject* ParentOf(engine::Component* c) {
    engine::Transform* parent = c ? c->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

// Slots count from 0: with two children, 0 and 1 are found and 2 gives null. Callers test the null
// or pass it on to Show, which ignores it.
engine::GameObject* CostSlot(engine::GameObject* cost, int32_t slot) {
    if (!cost || cost->transform()->childCount() <= slot) return nullptr;
    return cost->transform()->GetChild(slot)->gameObject();
}

const table::MuseumFacilityDefine* Row(int64_t type, int64_t level) {
    const table::Config* config = ResManager::Config.get();
    return config ? museum::FacilityRow(*config, type, level) : nullptr;
}

}  // namespace

void UpgradeMuseumTech::Build(engine::UINode& node) {
    engine::UINode panel = node.Image("Window", "bg_popup").Size(700, 560);
    panel.Active(false);
    panel.Image("Image").Size(140, 140).Pos(-220, 160).Raycast(false);
    panel.Text("Name", "", 30).Size(360, 40).Pos(60, 200).Raycast(false);
    panel.Text("Level", "", 24).Size(360, 36).Pos(60, 150).Raycast(false);
    panel.Text("Desc", "", 22).Size(600, 60).Pos(0, 60).Raycast(false);
    panel.Text("NextDesc", "", 22).Size(600, 60).Pos(0, 0).Raycast(false);
    engine::UINode exp = panel.Child("Exp");
    exp.Size(300, 36).Pos(0, -50);
    exp.Text("Value", "", 22).Size(200, 36).Raycast(false);
    engine::UINode limit = panel.Child("Limit");
    limit.Size(600, 36).Pos(0, -90);
    limit.Text("Tips", "", 22).Size(600, 36).Raycast(false);
    engine::UINode cost = panel.Child("Cost");
    cost.Size(400, 60).Pos(0, -140);
    // The order of creation matters, since CostSlot finds a slot by child index and not by name.
    // The loop puts Cost1 at x = -100 and Cost2 at x = 100.
    for (int32_t i = 0; i < 2; ++i) {
        engine::UINode slot =
            cost.Text("Cost" + std::to_string(i + 1), "", 22).Size(180, 60).Pos(-100.0f + 200.0f * i, 0);
        slot.Raycast(false);
        slot.Image("Icon").Size(50, 50).Pos(-60, 0).Raycast(false);
    }
    panel.Child("Particle").Add<engine::ParticleSystem>();
    panel.Button("ButtonUp", "btn_yellow", "UI_Upgrade").Size(240, 90).Pos(0, -230);
    panel.Button("ButtonClose", "btn_close").Size(70, 70).Pos(310, 240);
}

void UpgradeMuseumTech::Awake() {
    if (facilityUpgradeClose)
        facilityUpgradeClose->onClick.AddListener(
            [this] {
                if (onClose)
                    onClose();
                else
                    Show(facilityUpgradePanel.get(), false);
            },
            Life());
    // Read before ShowCost first paints a count; read later, it could pick up the red of a cost
    // the player can't pay and keep it as the normal colour.
    if (auto* count =
            CostSlot(facilityUpgradeCost, 0) ? CostSlot(facilityUpgradeCost, 0)->GetComponent<engine::Text>() : nullptr)
        facilityUpgradeColor_ = count->color;
    m_grey = std::make_shared<engine::Material>();
    m_grey->name = "UIDefaultGrey";
    m_grey->shader = kGreyShader;
}

void UpgradeMuseumTech::OpenFacilityUpgradePanel(int32_t type, std::function<void()> upgradeAction) {
    if (onOpen) onOpen();
    MuseumSystem* system = MuseumSystem::Instance;
    if (!system || !system->museum) return;
    const std::optional<int64_t> owned = museum::FacilityLevel(*system->museum, type);
    if (!owned) return;
    const int64_t level = *owned;
    facilityUpgradeType_ = type;
    Show(facilityUpgradePanel.get(), true);

    // With level 3 owned, `current` is the row of level 3 and `next` below is that of level 4. A
    // missing current row is only logged: icon, name and effect go blank, and the upgrade part is
    // still filled from `next`.
    const table::MuseumFacilityDefine* current = Row(type, level);
    if (!current)
        base::LogWarning("UpgradeMuseumTech: facility " + std::to_string(type) + " has no row for level " +
                         std::to_string(level));
    if (facilityUpgradeImage) facilityUpgradeImage->SetSpriteName(current ? current->Icon : std::string());
    SetText(facilityUpgradeName, current ? Corvane::UILocalize::Get(current->Name) : std::string());
    SetText(facilityUpgradeLevel, Corvane::UILocalize::Get("Tech_U_level", std::to_string(level)));
    SetText(facilityUpgradeDesc, current ? Corvane::UILocalize::Get(current->Tips) : std::string());

    engine::GameObject* expGroup = ParentOf(facilityUpgradeExp.get());
    const table::MuseumFacilityDefine* next = Row(type, level + 1);
    if (!next) {
        Show(expGroup, false);
        Show(facilityUpgradeLimit.get(), false);
        Show(facilityUpgrade.get(), false);
        // A pop-up shown before for a lower level keeps no costs of it.
        Show(CostSlot(facilityUpgradeCost, 0), false);
        Show(CostSlot(facilityUpgradeCost, 1), false);
        SetText(facilityUpgradeNextDesc, Corvane::UILocalize::Get("UI_Max"));
        return;
    }
    Show(expGroup, next->MuseumExp >= 1);
    if (next->MuseumExp >= 1) SetText(facilityUpgradeExp, std::to_string(next->MuseumExp));
    SetText(facilityUpgradeNextDesc, Corvane::UILocalize::Get(next->Tips));
    // Equality is enough: museum level 5 meets a row that asks for 5, while level 4 brings up the
    // tip.
    const bool tooLow = system->Level() < next->MuseumLevel;
    Show(facilityUpgradeLimit.get(), tooLow);
    if (tooLow) SetText(facilityUpgradeLimitTips, Corvane::UILocalize::Get("UI_Museum_CantUpgrade", next->MuseumLevel));
    Show(facilityUpgrade.get(), true);
    ShowCost(0, next->ConsumeType1, next->ConsumeCount1);
    ShowCost(1, next->ConsumeType2, next->ConsumeCount2);

    if (!facilityUpgrade) return;
    // Asks the same UpgradeFacility that a press calls, but with no callback and `true` as the
    // last argument; a result other than 0 greys the button. Null takes the grey off again, since
    // the same button serves later openings.
    if (auto* picture = facilityUpgrade->GetComponent<engine::Image>())
        picture->material = system->UpgradeFacility(type, nullptr, true) != 0 ? m_grey : nullptr;
    // The pop-up opens again after an upgrade, and the button outlives each opening. Without the
    // removal the listeners would pile up: on the third opening one press would start three
    // upgrades.
    facilityUpgrade->onClick.RemoveAllListeners();
    facilityUpgrade->onClick.AddListener(
        [this, rowType = next->Type, nextRow = *next, action = std::move(upgradeAction)] {
            auto upgrade = [this, rowType, action] {
                if (MuseumSystem* museum = MuseumSystem::Instance)
                    museum->UpgradeFacility(
                        rowType, [this, rowType, action](int32_t exp) { OnUpgraded(rowType, exp, action); }, false);
            };
            if (confirm)
                confirm(nextRow, upgrade);
            else
                upgrade();
        },
        Life());
}

void UpgradeMuseumTech::ShowCost(int32_t slot, int32_t item, int32_t count) {
    engine::GameObject* cell = CostSlot(facilityUpgradeCost, slot);
    Show(cell, item >= 1);
    if (!cell || item < 1) return;
    if (auto* picture = cell->GetComponentInChildren<engine::Image>(true)) {
        const table::ItemDefine* row = ItemRowOf(item);
        picture->SetSpriteName(row ? row->Icon : std::string());
    }
    if (auto* text = cell->GetComponent<engine::Text>()) {
        text->SetText(std::to_string(count));
        // Without an ItemSystem the cost counts as not affordable. The colour is set in both cases
        // because the cell may still be red from the level shown before.
        const bool enough = ItemSystem::Instance && ItemSystem::Instance->EnoughItem(item, count);
        text->color = enough ? facilityUpgradeColor_ : kShortColor;
    }
}

// Runs from UpgradeFacility's callback. The reopening comes last so that the rows are read for the
// raised level after `upgradeAction` has run. It also hands the action on to the new listener and
// runs `onOpen` once more.
void UpgradeMuseumTech::OnUpgraded(int32_t type, int32_t exp, const std::function<void()>& upgradeAction) {
    if (onUpgraded) onUpgraded(exp);
    if (facilityUpgradeParticle) facilityUpgradeParticle->Play();
    if (AudioManager::Instance) AudioManager::Instance->PlayUISound("TechnologyLevelUp");
    if (NetManager::Instance) {
        SprotoType::MuseumUpgradeFacility::request request;
        request.type(type);
        NetManager::Instance->SendToServer(&request, SprotoType::MuseumUpgradeFacility::Tag);
    }
    if (upgradeAction) upgradeAction();
    OpenFacilityUpgradePanel(type, upgradeAction);
}
