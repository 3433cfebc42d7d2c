/*
 * Moves a prop icon over two eased stages that share one countdown, FlyTime. Init sets the end
 * points and the arc's middle and starts the flight; after that Update calls Step each frame,
 * which lowers FlyTime and lets DoFly add that frame's share of the current stage. When the
 * countdown reaches zero, the same Step destroys the moving object.
 */
#include "battle/view/render/FlyObj.h"

#include <cmath>

#include "battle/sim/battle/Battle.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

namespace {

constexpr float kPi = 3.1415927f;

// Runs from 0 to 1 with no speed at either end: 0.25 gives about 0.09, 0.5 gives 0.5.
float Ease(float u) { return u - std::sin(2 * kPi * u) / (2 * kPi); }

engine::Transform* Moving(const FlyObj& fly) {
    engine::GameObject* go = fly.CloneObj.get();
    return go ? go->transform() : nullptr;
}

}  // namespace

// FlyTime is not set here: the countdown runs from the value the copy brought from its template.
void FlyObj::Init(EnumFlyType type, int32_t propId, Battle* side) {
    battle = side;
    const float from = PosFrom ? PosFrom->localPosition().x : 0.0f;
    const float to = PosTo ? PosTo->localPosition().x : 0.0f;
    // The user's side is always where the flight starts.
    const bool own = type == EnumFlyType::SelfToSelf || type == EnumFlyType::SelfToEnemy;
    Vec_PosFrom = engine::Vector2{own ? from : to, 0};
    Vec_PosTo = engine::Vector2{own ? to : from, 0};
    if (engine::Transform* t = Moving(*this)) t->SetLocalPosition(engine::Vector3{Vec_PosFrom.x, 0, 0});
    // With ends at x -300 and 300 and YPos 100 the middle is (0, 100).
    MiddlePos = engine::Vector3{(Vec_PosFrom.x + Vec_PosTo.x) / 2, (Vec_PosFrom.y + Vec_PosTo.y) / 2 + YPos, 0};
    if (engine::GameObject* go = CloneObj.get()) go->SetActive(true);
    ReachTarget = false;
    StartToFly = true;
    FlyType = type;
    FactorTime = 1;
    if (engine::Animation* anim = SelfAnimation.get()) {
        anim->wrapMode = engine::WrapMode::Once;
        anim->Play("PvpItemEffect");
    }
    // The side's own config comes first, the global one only without a side; with no row the icon
    // keeps its sprite.
    const table::Config* config = side ? &side->Config() : ResManager::Config.get();
    const table::PropDefine* row = config ? config->GetPropById(propId, nullptr) : nullptr;
    if (Image_Icon && row && UIManager::Instance) Image_Icon->SetSprite(UIManager::Instance->GetSprite(row->Icon));
}

void FlyObj::Update() { Step(engine::Time::deltaTime()); }

void FlyObj::Step(float dt) {
    if (StartToFly && !ReachTarget) {
        FlyTime -= dt;
        DoFly(dt);
    }
    if (ReachTarget)
        if (engine::GameObject* go = CloneObj.get()) {
            // Cleared before the destroy, so later frames find nothing to move or destroy again.
            CloneObj = nullptr;
            engine::Object::Destroy(go);
        }
}

void FlyObj::DoFly(float dt) {
    const float f = FactorTime;
    engine::Transform* t = Moving(*this);
    const engine::Vector3 from{Vec_PosFrom.x, Vec_PosFrom.y, 0};
    // FlyTime counts down, so the first stage is its upper half: with the default times, FlyTime
    // 0.9 is 0.1 into a stage of 0.5.
    if (FirstStageTime * f < FlyTime && FlyTime < f && t)
        t->SetLocalPosition(t->localPosition() + SpringFly(from, MiddlePos, (1 - FirstStageTime) * f, f - FlyTime, dt));
    if (0 < FlyTime && FlyTime < SecondStageTime * f && t) {
        const bool back = FlyType == EnumFlyType::SelfToSelf || FlyType == EnumFlyType::EnemyToEnemy;
        const engine::Vector3 end = back ? from : engine::Vector3{Vec_PosTo.x, Vec_PosTo.y, 0};
        const float total = SecondStageTime * f;
        t->SetLocalPosition(t->localPosition() + SpringFly(MiddlePos, end, total, total - FlyTime, dt));
    }
    if (FlyTime <= 0) ReachTarget = true;
}

engine::Vector3 FlyObj::SpringFly(engine::Vector3 start, engine::Vector3 target, float total, float elapsed, float dt) {
    // This also catches a total of 0, so the divisions below never see it.
    if (elapsed <= 0 || elapsed >= total) return engine::Vector3{};
    const float t0 = elapsed / total;
    const float t1 = (elapsed + dt) / total;
    return (target - start) * (Ease(t1) - Ease(t0));
}
