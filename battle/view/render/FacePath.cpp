/*
 * Turns a map object toward the road each time it is enabled: Awake picks the part to turn, then
 * OnEnable passes the point from GetPathPos to FacePos. GetPathPos needs the running battle, which
 * BattleUpdate reaches through a cached stepper. Road cells lie in x and y but the world's ground
 * in x and z, so a cell's y is compared with the world z.
 */
#include "battle/view/render/FacePath.h"

#include <cmath>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/view/BattleStepper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void FacePath::Awake() {
    engine::Transform* rotate = transform()->FindDeep("Rotate");
    m_rotate = rotate ? rotate : transform();
}

::BattleUpdate* FacePath::BattleUpdate() {
    const BattleStepper* stepper = m_stepper.Get();
    if (!stepper) {
        if (engine::GameObject* root = engine::GameObject::Find("BattleRoot"))
            stepper = root->GetComponent<BattleStepper>();
        // The walk starts at this object itself and runs only while the lookup by name gave
        // nothing.
        for (engine::Transform* t = transform(); !stepper && t; t = t->parent())
            stepper = t->gameObject()->GetComponent<BattleStepper>();
        m_stepper = stepper;
    }
    return stepper ? stepper->Stepper() : nullptr;
}

engine::Vector2 FacePath::GetPathPos() {
    ::BattleUpdate* update = BattleUpdate();
    if (!update) return engine::Vector2{0, 0};
    const engine::Vector3 w = transform()->position();
    const engine::Vector2 p{w.x, w.z};
    bool found = false;
    float best = 0;
    engine::Vector2 result{0, 0};
    for (Battle* side : update->battleList) {
        if (!side || !side->Map) continue;
        const auto& path = side->Map->Path();
        const int32_t end = side->Map->ValidEndIndex();
        // Starts at 1 because the result is the cell before the nearest: with cells (0,0), (1,0),
        // (2,0) and the object at x 2, z 1, cell 2 is nearest and (1,0) comes back.
        for (int32_t i = 1; i <= end && i < static_cast<int32_t>(path.size()); ++i) {
            const float dx = static_cast<float>(path[static_cast<size_t>(i)].x) - p.x;
            const float dy = static_cast<float>(path[static_cast<size_t>(i)].y) - p.y;
            const float d = dx * dx + dy * dy;
            // On equal distance the earlier cell stays.
            if (found && d >= best) continue;
            found = true;
            best = d;
            const BattleGrid& before = path[static_cast<size_t>(i - 1)];
            result = engine::Vector2{static_cast<float>(before.x), static_cast<float>(before.y)};
        }
    }
    return result;
}

void FacePath::FacePos(engine::Vector2 q) {
    engine::Transform* rotate = m_rotate.Get();
    if (!rotate) return;
    const engine::Vector3 w = transform()->position();
    const float angle = std::atan2(q.y - w.z, q.x - w.x);
    // A point along +x gives angle 0 and yaw 90; one along +z gives 90 degrees and yaw 0.
    rotate->SetEulerAngles(engine::Vector3{270, 90 - angle * 57.29578f, 0});
}

void FacePath::OnEnable() { FacePos(GetPathPos()); }
