#pragma once
// The facility upgrade pop-up of the line-up editor: the editor places it and opens it for the
// facilities that open line-up slots (BattleHero 6, BattleSoldier 7) when the player taps a locked
// slot. It shows the owned level's row and the next one (experience, effect, museum-level
// requirement, the two costs) and upgrades through MuseumSystem::UpgradeFacility, which checks
// again and shows its own red tip when it refuses; a greyed button stays pressable for that.
//
//   tech->OpenFacilityUpgradePanel(6, [this] { RefreshSlots(); });
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
struct Material;
class UINode;
}  // namespace engine
namespace table {
struct MuseumFacilityDefine;
}  // namespace table

class UpgradeMuseumTech : public engine::MonoBehaviour {
public:
    static constexpr const char* kGreyShader = "UI/Default Grey";
    static constexpr engine::Color kShortColor{1, 0, 0, 1};

    UpgradeMuseumTech() = default;
    UpgradeMuseumTech(const UpgradeMuseumTech&) = default;

    engine::Slot<engine::GameObject> facilityUpgradePanel{this, "Window"};
    engine::Slot<engine::Image> facilityUpgradeImage{this, "Window/Image"};
    engine::Slot<engine::Text> facilityUpgradeName{this, "Window/Name"};
    engine::Slot<engine::Text> facilityUpgradeLevel{this, "Window/Level"};
    // Its parent is the experience group.
    engine::Slot<engine::Text> facilityUpgradeExp{this, "Window/Exp/Value"};
    engine::Slot<engine::Text> facilityUpgradeDesc{this, "Window/Desc"};
    engine::Slot<engine::Text> facilityUpgradeNextDesc{this, "Window/NextDesc"};
    engine::Slot<engine::Text> facilityUpgradeLimitTips{this, "Window/Limit/Tips"};
    engine::Slot<engine::GameObject> facilityUpgradeLimit{this, "Window/Limit"};
    // Its first two children are the cost slots: a count text on the slot, an item picture below.
    engine::Slot<engine::GameObject> facilityUpgradeCost{this, "Window/Cost"};
    engine::Slot<engine::ParticleSystem> facilityUpgradeParticle{this, "Window/Particle"};
    engine::Slot<engine::Button> facilityUpgrade{this, "Window/ButtonUp"};
    engine::Slot<engine::Button> facilityUpgradeClose{this, "Window/ButtonClose"};
    int32_t facilityUpgradeType_ = 0;
    // The normal colour of a cost count, read once from the first cost slot.
    engine::Color facilityUpgradeColor_ = engine::Color::white();

    // What a host screen changes (the museum screen; the line-up editor sets none): `onOpen` runs
    // first at every opening, also for a facility not owned; `confirm` takes the press with the next
    // level's row and the upgrade to run (without it the upgrade runs at once); `onUpgraded` hears
    // the experience a successful upgrade granted before anything else happens; `onClose` takes the
    // close button (without it the pop-up hides).
    std::function<void()> onOpen;
    std::function<void(const table::MuseumFacilityDefine& next, std::function<void()> upgrade)> confirm;
    std::function<void(int32_t exp)> onUpgraded;
    std::function<void()> onClose;

    // Nothing for a facility the player does not own; `upgradeAction` (may be empty) runs after a
    // successful upgrade, before the pop-up shows the new level.
    void OpenFacilityUpgradePanel(int32_t type, std::function<void()> upgradeAction = {});

    // The pop-up "Window" (hidden) and the children the slots name, under the node.
    static void Build(engine::UINode& node);

protected:
    void Awake() override;

private:
    void ShowCost(int32_t slot, int32_t item, int32_t count);
    void OnUpgraded(int32_t type, int32_t exp, const std::function<void()>& upgradeAction);
    std::shared_ptr<engine::Material> m_grey;
};
