#pragma once
// A decoration of the battle map that turns toward the road when it is shown: its part "Rotate"
// (or itself) faces the road cell before the one nearest to it, over every running side. Without a
// battle it faces the world point (0, 0). It turns once per showing, not continuously.
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"

namespace engine {
class Transform;
}
class BattleStepper;
class BattleUpdate;

class FacePath : public engine::MonoBehaviour {
public:
    FacePath() = default;
    FacePath(const FacePath&) = default;

    // The stepper of "BattleRoot", else of this object or its nearest parent; its component is kept
    // once found (a decoration that outlives a battle looks again for the next one's).
    ::BattleUpdate* BattleUpdate();
    engine::Vector2 GetPathPos();
    void FacePos(engine::Vector2 q);
    engine::Transform* rotateTr() const { return m_rotate.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Transform> m_rotate;
    engine::Ref<const BattleStepper> m_stepper;
};
