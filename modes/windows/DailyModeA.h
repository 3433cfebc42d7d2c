#pragma once
// The mode panel of a daily zone (inside the zone's tab) and its grade rows. A zone's mode panel is
// the object that carries a component named after the zone row's Config value; the only kind is
// DailyModeA, which lists the grades of the zone's play mode, each with its lock, energy, rewards
// (scaled by the museum's bonus for the mode), a play button and, once the grade was won and
// sweeping is unlocked, a sweep button.
#include <cstdint>
#include <optional>

#include "core/ui/ItemIcon.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/DailyInstanceZoneSystem.h"

namespace engine {
class UINode;
}  // namespace engine

class DailyModeAGrade : public engine::MonoBehaviour {
public:
    using DailyEventData = DailyInstanceZoneSystem::DailyEventData;

    DailyModeAGrade() = default;
    DailyModeAGrade(const DailyModeAGrade&) = default;

    engine::Slot<engine::Text> TitleText{this, "Title"};
    engine::Slot<engine::GameObject> UnlockGo{this, "Unlock"};
    engine::Slot<engine::Button> PlayButton{this, "ButtonPlay"};
    engine::Slot<engine::Button> SweepButton{this, "ButtonSweep"};
    engine::Slot<engine::Text> PlayEnergyText{this, "ButtonPlay/Energy"};
    engine::Slot<engine::Text> SweepEnergyText{this, "ButtonSweep/Energy"};
    // The parts of one display kind only; a row of another kind lacks them.
    engine::Slot<engine::GameObject> RewardParent{this, "Rewards", engine::SlotKind::Optional};
    engine::Slot<ItemIcon> RewardTemplate{this, "Rewards/Item", engine::SlotKind::Optional};
    engine::Slot<engine::Text> HeroChanceText{this, "HeroChance", engine::SlotKind::Optional};
    engine::Slot<engine::Text> RuneCountText{this, "RuneCount", engine::SlotKind::Optional};
    engine::Slot<engine::Image> HeroPieceGo{this, "Heroes/Hero", engine::SlotKind::Optional};
    engine::Slot<engine::Image> TowerStyleGo{this, "Shards/Shard", engine::SlotKind::Optional};
    engine::Slot<engine::Text> TowerSytleCountText{this, "ShardCount", engine::SlotKind::Optional};
    engine::Slot<engine::Text> UnlockText{this, "Unlock/Text"};
    DailyEventData data;
    const table::DailyModeADefine* dailyDef = nullptr;

    void Init(const table::DailyModeADefine& def, const DailyEventData& zone, int32_t kind);
    void OnclickPlay();
    void OnclickSweep();
    // The chest pieces the item stands for; none without its item or chest row (logged).
    static std::optional<int32_t> GetChestCount(int32_t itemId);

    // A row of one display kind (1 to 6): the kind's own parts only.
    static void Build(engine::UINode& row, int32_t kind);

protected:
    void Awake() override;
};

class DailyMode : public engine::MonoBehaviour {
public:
    DailyMode() = default;
    DailyMode(const DailyMode&) = default;
    virtual void Init(const DailyInstanceZoneSystem::DailyEventData& data);
};

class DailyModeA : public DailyMode {
public:
    static constexpr int32_t kSections = 6;

    DailyModeA() = default;
    DailyModeA(const DailyModeA&) = default;

    engine::Slot<engine::Text> TitleText{this, "Title"};
    engine::Slot<DailyModeAGrade> DailyModeAGrade1{this, "Section1/Rows/Grade"};
    engine::Slot<DailyModeAGrade> DailyModeAGrade2{this, "Section2/Rows/Grade"};
    engine::Slot<DailyModeAGrade> DailyModeAGrade3{this, "Section3/Rows/Grade"};
    engine::Slot<DailyModeAGrade> DailyModeAGrade4{this, "Section4/Rows/Grade"};
    engine::Slot<DailyModeAGrade> DailyModeAGrade5{this, "Section5/Rows/Grade"};
    engine::Slot<DailyModeAGrade> DailyModeAGrade6{this, "Section6/Rows/Grade"};
    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::GameObject> EnergyGo{this, "Energy"};
    engine::Slot<engine::Text> EnergyText{this, "Energy/Text"};

    void Init(const DailyInstanceZoneSystem::DailyEventData& data) override;
    // The template of a section (1 to 6); nullptr outside.
    DailyModeAGrade* Template(int32_t section) const;

    static void Build(engine::UINode& panel);
};
