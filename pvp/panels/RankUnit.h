#pragma once
// One entry of a recorded line-up on a rank row: a god tower's hero look or a tower's look, with
// its level.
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

    engine::Slot<engine::Image> m_image_hero{this, "Hero"};
    engine::Slot<engine::Image> m_image_tower{this, "Tower"};
    engine::Slot<engine::Text> m_text_level{this, "Level"};

    // The hero look with the hero row's Icon and the level.
    void Init(const HeroModel& hero);
    // The tower look with the icon of the tower type's level-1 row and the level.
    void Init(const TowerModel& tower);

    static void Build(engine::UINode& unit);
};
