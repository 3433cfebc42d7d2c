#pragma once
// The tower info screen (InfoTower): one tower type's picture, name, tech level, attack range and
// skills (SkillInfo cells), the button to its forge page, and the shop shortcuts of its loot bar.
// While it is open it is the tech manager's tower view (the tower-up effect) and the museum's
// (the level-up panel that a tech upgrade's experience raised, shown after that effect).
//
// Opened with [tower type] or [tower type, `const table::BattleConfig*`]: a battle set-up shows
// the tower at the set-up's tech level. A tower type without a tower row shows no picture or name
// (logged) and closes as any other.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/view/hud/SkillInfo.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "engine/Animator.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "museum/MuseumSystem.h"
#include "museum/MuseumViews.h"
#include "player/PlayerPanelArgs.h"
#include "player/TechSystem.h"
#include "screens/heroes/WeaponInfoNode.h"

namespace engine {
class UINode;
}  // namespace engine

namespace table {
struct BattleConfig;
struct TowerDefine;
}  // namespace table

class InfoTowerController : public ArgsPanel<InfoTowerArgs>, public TechView, public MuseumTowerView {
public:
    static constexpr const char* kSwitchClip = "InfoTowerSwitch";
    // How long the tower-up effect shows.
    static constexpr float kEffectSeconds = 1.0f;

    InfoTowerController() = default;
    InfoTowerController(const InfoTowerController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<engine::Image> m_image_icon{this, "Window/Info/Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Window/Info/Name"};
    engine::Slot<engine::Text> m_text_level{this, "Window/Info/Level"};
    // The attack range; the forge page writes it too when it closes.
    engine::Slot<engine::Text> m_text_attack{this, "Window/Info/Attack"};
    engine::Slot<engine::Button> m_button_weapon{this, "Window/Info/ButtonFunctionContainer/ButtonFunction"};
    // The tech upgrade; until its campaign level is passed the guide shows the lock button over it
    // instead ("upgradeGuide/ButtonUpgradeGuide").
    engine::Slot<engine::Button> m_button_upgrade{this, "Window/Info/ButtonUpgrade"};
    engine::Slot<engine::GameObject> m_obj_effect{this, "Window/Info/UpgradeEffect"};
    engine::Slot<SkillInfo> m_skill_template{this, "Window/Skills/Skill"};
    engine::Slot<engine::Button> m_button_crystal{this, "Window/LootBar/Crystal/ButtonAdd"};
    engine::Slot<engine::Button> m_button_gem_stone{this, "Window/LootBar/GemStone/ButtonAdd"};
    // The switch between the tower and its forge page, which the page plays.
    engine::Slot<engine::Animation> m_anim{this, ""};

    std::vector<SkillInfo*> m_skills;
    // The tower shown: its type, tech level and battle level, and whether the player owns it.
    int32_t m_tower_type = 0;
    int32_t m_tower_level = 1;
    int32_t m_grade = 1;
    bool m_owned = false;

    void Open() override;
    void Close() override;
    // Refused with "UI_Automaticing" while the forge page forges on its own; the shown page
    // closes first; else the panel closes.
    void OnClickEscape() override;
    void OnClickWeapon();
    // Upgrades the tech of the tower shown by one level: refused with "UH_Need_Age" while the
    // museum is below the level's need; missing gem stones are bought with crystals once the
    // player agrees (or the crystal shop is offered when the crystals are short too).
    void OnClickUpgrade();
    // The loot bar's shortcuts to the crystal shop and the gem stone window (refused as the back key).
    void OnClickCrystalShop();
    void OnClickGemStoneShop();

    // The forge page (nullptr: none).
    void SetWeaponPage(WeaponInfoNode* page) { m_weapon = page; }
    WeaponInfoNode* WeaponPage() const { return m_weapon; }
    // The attack range of the tower shown, with the forge page's addition.
    void ShowAttack();

    // TechView
    engine::Routine ShowTowerEffect() override;
    // MuseumTowerView
    void SetMuseumUpAction(std::function<void()> action) override { m_museumUp = std::move(action); }
    bool HasMuseumUpAction() const { return static_cast<bool>(m_museumUp); }

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    // True (with the red tip) while the forge page forges on its own.
    bool RefusedWhileSpinning();
    void ShowTower();
    void ShowSkills(const table::TowerDefine* row);
    void RunMuseumUp();

    WeaponInfoNode* m_weapon = nullptr;
    std::function<void()> m_museumUp;
    // Shown from its opening to its closing; the managers reach it for its whole life.
    bool m_isView = false;
    OffersView<&TechSystem::m_views> m_offersTech{this, UIPanel::InfoTower};
    OffersView<&MuseumSystem::m_towerView> m_offersMuseum{this};

public:
    bool IsShown() const override { return m_isView; }
};
