#pragma once
// A whole client booted against the local test server to its campaign map, the map's camera
// settled where the build put it: the map tests' common start.
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/PveSystem.h"
#include "modes/map/PveMapTouch.h"
#include "support/screens/ScreenKit.h"

namespace maptest {

struct BootedMap {
    testsupport::ScreenKit kit;
    PveSystem* pve = nullptr;
    PveMapTouch* touch = nullptr;
    bool ok = false;
    BootedMap() {
        ok = kit.Boot();
        pve = PveSystem::Instance;
        touch = pve && pve->m_map_root ? pve->m_map_root->GetComponent<PveMapTouch>() : nullptr;
        // The map camera takes its place in the frames after the build.
        if (ok) Settle();
    }
    // Lets the camera glide to where it is asked to look.
    void Settle() { kit.Step(120, 0.05); }
    engine::Vector2 ScreenOf(engine::Transform& t) const {
        const engine::Vector3 p = touch->m_camera->WorldToScreenPoint(t.position());
        return engine::Vector2{p.x, p.y};
    }
};

}  // namespace maptest
