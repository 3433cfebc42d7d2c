#pragma once
// The icon of a battle prop used in a PvP battle, flying on an arc across the PvP page from the
// side that used it: out to the arc's middle, then on to the other side (a prop on the other side)
// or back (a prop on its user), each stage eased in and out. Each use is a fresh copy of the
// page's template; the copy's moving object goes when the flight is over.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Animation;
class Image;
class Transform;
}  // namespace engine
class Battle;

enum class EnumFlyType : int32_t { SelfToSelf = 1, SelfToEnemy = 2, EnemyToEnemy = 3, EnemyToSelf = 4 };

class FlyObj : public engine::MonoBehaviour {
public:
    FlyObj() = default;
    FlyObj(const FlyObj&) = default;

    // The template's values.
    engine::Slot<engine::Transform> PosFrom{this};
    engine::Slot<engine::Transform> PosTo{this};
    engine::Slot<engine::GameObject> CloneObj{this};
    engine::Slot<engine::Animation> SelfAnimation{this};
    engine::Slot<engine::Image> Image_Icon{this};
    float FlyTime = 1;
    float FirstStageTime = 0.5f;
    float SecondStageTime = 0.5f;
    float YPos = 100;

    engine::Vector2 Vec_PosFrom;
    engine::Vector2 Vec_PosTo;
    float FactorTime = 1;
    bool StartToFly = false;
    bool ReachTarget = false;
    EnumFlyType FlyType = EnumFlyType::SelfToSelf;
    engine::Vector3 MiddlePos;
    Battle* battle = nullptr;

    void Init(EnumFlyType type, int32_t propId, Battle* side);
    void DoFly(float dt);
    // One frame's step of an eased move over a stage: zero outside (0, total).
    static engine::Vector3 SpringFly(engine::Vector3 start, engine::Vector3 target, float total, float elapsed,
                                     float dt);
    // The frame's work with frame time dt.
    void Step(float dt);

protected:
    void Update() override;
};
