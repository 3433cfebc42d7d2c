#pragma once
// The rune weapon screen (RuneWeapon): the weapon list (RuneWeaponList, a RuneWeaponItem per
// weapon row, weapon id k at element k − 1, named "Artifact" + k) with each weapon's slots and
// golden-rune stars; the weapon detail (RuneWeaponCtrl, "InfoArtifact") with the rune list, the
// selected rune, its embedding and its upgrade; the golden rune view (GoldenRuneCtrl). It is the rune
// manager's rune-screen view for its whole life, so the rune replies redraw it; a weapon id
// without its entry in a list is logged and skipped.
#include <cstdint>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/RuneSystem.h"
#include "screens/heroes/RuneController.h"

namespace engine {
class UINode;
}  // namespace engine

// What a weapon's entry in either list shows: its slots ("Base/Rune" + slot) and its golden
// rune's stars ("Stars/Star").
class RuneWeaponSlots : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_star_template{this, "Stars/Star"};
    engine::Slot<engine::GameObject> m_obj_embed{this, "Base/EmbedEffect"};
    // Slot index (from 1) -> rune id, 0 for an empty slot.
    base::OrderedMap<int32_t, int32_t> InfoDic;
    int32_t m_weapon_id = 0;

    // The slots drawn from InfoDic; `embed` shows the embedding effect (kept until hidden).
    void DrawSlots(bool embed);
    // The golden rune the weapon's runes activate, by its stars (none: no star).
    void StarShow();
    // The slot images of a weapon of `holes` holes under "Base", the star row and the effect.
    static void BuildSlots(engine::UINode& cell, int32_t holes);
};

class RuneWeaponItem : public RuneWeaponSlots {
public:
    engine::Slot<engine::Button> m_button{this, ""};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::GameObject> Obj_RedTips{this, "RedTips"};
    int32_t WeaponId() const { return m_weapon_id; }

    void Init(int32_t weaponId);
    void UpdateShowInfo(bool embed);

protected:
    void Awake() override;
};

class RuneWeaponInnerItem : public RuneWeaponSlots {
public:
    engine::Slot<engine::GameObject> MiddelTipsRed{this, "MiddelTipsRed"};
    int32_t RuneWeaponId() const { return m_weapon_id; }

    void Init(int32_t weaponId);
    void UpdateShowInfo(bool embed);
};

class RuneWeaponInfoCtrl : public engine::MonoBehaviour {
public:
    static constexpr float kFailSeconds = 1.0f;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<RuneWeaponInnerItem> m_inner_template{this, "Window/Weapons/Item"};
    engine::Slot<RuneCell> m_rune_template{this, "Window/RuneList/Mask/Layout/List1/Rune"};
    engine::Slot<engine::Text> m_text_rune_name{this, "RuneInfo/Window/Name"};
    engine::Slot<engine::Text> m_text_rune_level{this, "RuneInfo/Window/Level"};
    engine::Slot<engine::Button> m_button_setup{this, "RuneInfo/Window/ButtonSetup"};
    engine::Slot<engine::Button> m_button_upgrade{this, "RuneInfo/Window/ButtonUpgrade"};
    engine::Slot<engine::GameObject> m_obj_fail{this, "RuneInfo/FailEffect"};
    engine::Slot<engine::GameObject> m_obj_upgrade{this, "RuneInfo/UpgradeEffect"};
    // Weapon id k at element k − 1 (a weapon row's entry; none for ids without a row).
    std::vector<RuneWeaponInnerItem*> RuneWeaponList;
    // The rune cells, by rune id.
    base::OrderedMap<int32_t, RuneCell*> m_runes;
    int32_t m_weapon_id = 0;
    int32_t m_rune_id = 0;

    void BuildList();
    // Shows the weapon's detail.
    void Show(int32_t weaponId);
    // The rune list and the weapon detail again.
    void InitShowInfo();
    // The selected rune; `upgrade` shows the upgrade effect.
    void ShowRuneInfo(bool upgrade);
    void SelectRune(int32_t runeId);
    // Embeds the selected rune in the weapon's first empty slot (EmbedRune 138).
    void OnClickSetup();
    // Raises the selected rune by a level: its price is checked and spent here and the server
    // decides (RuneSystem::PayRuneUpgrade, RuneUpgrade 137).
    void OnClickUpgrade();
    // The failure effect, shown for kFailSeconds.
    engine::Routine ShowRuneFailEffect();

protected:
    void Awake() override;
};

class GoldenRuneUpgradeCtrl : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Window/Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Window/Name"};
    engine::Slot<engine::Image> m_star_template{this, "Window/Stars/Star"};
    engine::Slot<engine::Button> m_button_star{this, "Window/ButtonStar"};
    engine::Slot<engine::Text> m_text_star{this, "Window/ButtonStar/Text"};
    int32_t m_rune_id = 0;

    void InitShowInfo(int32_t runeId);
    // The star button: pressable when the next star's condition and resources are there.
    void UpdateStarButtonDes();
};

class RuneWeaponController : public UIController, public RuneWeaponView {
public:
    RuneWeaponController() = default;
    RuneWeaponController(const RuneWeaponController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<RuneWeaponItem> m_item_template{this, "Window/Mask/Grid/Artifact"};
    engine::Slot<RuneWeaponInfoCtrl> RuneWeaponCtrl{this, "InfoArtifact"};
    engine::Slot<GoldenRuneUpgradeCtrl> GoldenRuneCtrl{this, "GoldenRune"};
    // Weapon id k at element k − 1.
    std::vector<RuneWeaponItem*> RuneWeaponList;

    void Open() override;
    void OnClickEscape() override;
    // The weapon list's entry of that id, nullptr (logged) when it has none.
    RuneWeaponItem* WeaponItem(int32_t weaponId) const;

    // RuneWeaponView
    void UpdateWeaponItem(const RuneWeaponData& weapon, bool embed) override;
    void UpdateWeaponInnerItem(const RuneWeaponData& weapon, bool embed) override;
    void InitShowInfo() override;
    void ShowRuneInfo(bool upgrade) override;
    void ShowRuneFailEffect() override;
    void ShowGoldenRune(int32_t runeId) override;
    void StarShow() override;
    void HideRuneScreen() override;
    bool AnyRedTipShown() const override;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    OffersView<&RuneSystem::m_views> m_offersRunes{this, UIPanel::RuneWeapon};
    void BuildList();
    const void* m_listFor = nullptr;
};
