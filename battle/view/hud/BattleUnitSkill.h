#pragma once
// One side's card bar on the battle screen: the hero's icon (a tap looks the camera at the hero),
// a button per usable active skill of the hero, and the line-up's tower and god-tower cards in
// reverse order. Every button and card is a toggle of one group; pressing one hands the choice
// to the battle input, pressing the chosen one again puts the input back to Normal. The cards
// follow the side's gold, move points and builds. The bar never records inputs itself.
//
// The side's presentation slot (`ScreenPresentation`) reaches the local side's bar of the shown
// battle screen: a forbid-tower skill marks that tower row's cards and switches their drags off.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace engine {
class UINode;
}
class Battle;
class BattleController;
class IBattlePresentation;
class Tower;

class BattleUnitSkill : public engine::MonoBehaviour {
public:
    BattleUnitSkill() = default;
    BattleUnitSkill(const BattleUnitSkill&) = default;

    engine::Slot<engine::Button> HeroIcon{this, "ButtonHero", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SkillGroup{this, "GridSkill", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SkillIcon{this, "GridSkill/ToggleSkill", engine::SlotKind::Optional};
    engine::Slot<engine::ToggleGroup> TowerSkillToggleGroup{this, "", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> UnitGroup{this, "GridUnit", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TowerIcon{this, "GridUnit/TowerIcon", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> GodTowerIcon{this, "GodTowerGroup/GodTowerIcon", engine::SlotKind::Optional};

    std::vector<BattleTowerIcon*> towerIcons;
    std::vector<BattleGodTowerIcon*> godTowerIcons;
    BattleController* battleController = nullptr;
    Battle* battle = nullptr;

    void Init(BattleController& screen, Battle& side);
    void RefreshSkills();
    void InitUnit();
    void InitGodTowerUnit();
    void ClearUnitToggle();
    void OnSkillToggleChanged(bool on);
    void OnTowerToggleChanged(bool on);
    void OnGodTowerToggleChanged(bool on);
    void OnGoldChanged(Fix64 gold);
    void OnMovePointChanged(int32_t movePoints);
    void OnTowerBuild(Tower* tower);
    void OnClickHeroIcon();
    // The cards of the tower row marked forbidden with their drags off, or every card released.
    void ForbidTowerIcons(int32_t towerID);
    void ReleaseTowerIcons();

    // The presentation slot of a side: forwards to the bar of that side on the shown screen.
    static std::shared_ptr<IBattlePresentation> ScreenPresentation();

    // The bar under `parent` named `name`, with its templates.
    static engine::UINode Build(engine::UINode parent, const char* name);

protected:
    void Awake() override;

private:
    // The toggles of the group's buttons and cards that are on, in the group's order.
    std::vector<engine::Toggle*> OnToggles() const;
    // Rebinds a button's or card's toggle to one handler of the bar.
    void Bind(engine::GameObject& item, void (BattleUnitSkill::*handler)(bool));
};
