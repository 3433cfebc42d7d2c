#pragma once
// One cell of a line-up (RankUnit): a tower (the icon of its type's level-1 row and its level) or a
// hero (its icon, level, one star per star and the quality frame of the worn skin). Either half
// may be absent from a layout; a half that is there is shown for its form and hidden for the other.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class HeroModel;
struct TowerModel;

class RankUnit : public engine::MonoBehaviour {
public:
    RankUnit() = default;
    RankUnit(const RankUnit&) = default;

    engine::Slot<engine::GameObject> towerGo{this, "Tower", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> heroGo{this, "Hero", engine::SlotKind::Optional};
    engine::Slot<engine::Image> towerIconImage{this, "Tower/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> towerLvText{this, "Tower/Level", engine::SlotKind::Optional};
    engine::Slot<engine::Image> heroIconImage{this, "Hero/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> heroStarGo{this, "Hero/Stars/Star", engine::SlotKind::Optional};
    engine::Slot<engine::Image> heroQualityImage{this, "Hero/Quality", engine::SlotKind::Optional};
    engine::Slot<engine::Text> heroLvText{this, "Hero/Level", engine::SlotKind::Optional};

    // A tower type without a level-1 row, or a hero without a row, leaves its icon empty (logged).
    void Init(const TowerModel& tower);
    void Init(const HeroModel& hero);

    // The cell's children: both halves under `node`, which gets the component.
    static void Build(engine::UINode& node);
};
