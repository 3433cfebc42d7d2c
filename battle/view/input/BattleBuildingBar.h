#pragma once
// The build progress bar over a unit under construction, a pooled object of the pool "UI": it
// follows the unit's head point 10 pixels up on the UI canvas, fills in scaled frame time (not
// while the battle is paused) and goes back to its pool at its end, full.
#include <cstdint>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"

class Battle;
class Unit;
namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

class BattleBuildingBar : public engine::MonoBehaviour {
public:
    BattleBuildingBar() = default;
    BattleBuildingBar(const BattleBuildingBar&) = default;

    engine::Slot<engine::Image> img{this, "img", engine::SlotKind::Optional};
    engine::Transform* Head = nullptr;
    engine::Camera* gameCarema = nullptr;
    engine::Canvas* canvas = nullptr;
    float time = 0;
    float totalTime = 0;
    Unit* unit = nullptr;
    Battle* battle = nullptr;

    void Init(engine::Camera* camera, Unit* builtUnit, int32_t buildSeconds, Battle* owner);
    // One rendered frame: position, then the fill (each frame's update runs it).
    void Refresh(float dt);

protected:
    void Start() override;
    void Update() override;
};
