#pragma once
// A battle screen over a loaded sample battle with its input, the battle camera pinned high over
// the map looking down (so that every tap meets the ground plane), and fingers: taps and touches
// at a screen point, and unit colliders put on the ray through it.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Touch.h"
#include "engine/Transform.h"

namespace testsupport {

inline const engine::Vector2 kTouchPoint{400, 300};

// The battle camera high over `at` looking straight down, pinned there (its limits hold it against
// the loading's opening zoom), so that every screen point meets the ground below.
inline void PinCameraOver(BattleInput& input, engine::Vector3 at) {
    RtsCamera& rts = *input.rtsCamera;
    rts.MinDistance = rts.MaxDistance = rts.Distance = 40;
    rts.MinTilt = rts.MaxTilt = rts.Tilt = 90;
    rts.MinRotaion = rts.MaxRotation = rts.Rotation = input.cameraRotate = 0;
    rts.MinBounds = rts.MaxBounds = at;
    rts.Smoothing = false;
    rts.JumpTo(at, true);
    rts.Step(0);
}

// The middle of a map's cells on the ground.
inline engine::Vector3 MapCentre(const MapInfo& map) {
    return engine::Vector3(static_cast<float>(map.MapLeft + map.MapRight) / 2, 0,
                           static_cast<float>(map.MapDown + map.MapUp) / 2);
}

// A finger from `from` to `to` and up: first past the UI's drag threshold (10 pixels) and short of
// the gestures' swipe threshold (15), as a finger starting a card drag moves, then in steps;
// `beforeRelease` runs before it lifts.
inline void DragFinger(PanelKit& panels, engine::Vector2 from, engine::Vector2 to, int32_t steps = 4,
                       const std::function<void()>& beforeRelease = {}) {
    const engine::Vector2 way{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    engine::Touches::Down(from);
    panels.Step();
    engine::Touches::Move(engine::Vector2{from.x + way.x * 12 / length, from.y + way.y * 12 / length});
    panels.Step();
    for (int32_t i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        engine::Touches::Move(engine::Vector2{from.x + way.x * f, from.y + way.y * f});
        panels.Step();
    }
    if (beforeRelease) beforeRelease();
    engine::Touches::Up(to);
    panels.Step();
}

struct InputKit {
    BattleScreenKit kit;
    BattleInput* input = nullptr;

    bool Load(bool replay = false, const std::string& setup = "campaign-1011",
              const std::function<void(BattleInfo&)>& adjust = {}) {
        auto info = kit.Setup(setup);
        info->IsReplay = replay;
        if (adjust) adjust(*info);
        if (!kit.Load(info)) return false;
        input = kit.Scene().RootGo->GetComponent<BattleInput>();
        if (!input || !input->Fsm() || !input->gameCamera) return false;
        PinCameraOver(*input, engine::Vector3(10, 0, 10));
        return true;
    }
    Battle& Own() { return kit.Own(); }
    void Frame(int32_t n = 1) { kit.panels.Step(n); }
    void Touch(engine::Vector2 at = kTouchPoint) {
        engine::Touches::Down(at);
        Frame();
        engine::Touches::Up(at);
        Frame();
    }
    void Tap(engine::Vector2 at = kTouchPoint) {
        engine::Touches::Down(at);
        engine::Touches::Up(at);
        Frame();
    }
    // A unit's collider on a layer, on the ray through the point at that distance.
    engine::GameObject* Put(const char* layer, Unit* unit, float distance, engine::Vector2 at = kTouchPoint) {
        const engine::Ray ray = input->gameCamera->ScreenPointToRay(engine::Vector3(at.x, at.y, 0));
        engine::GameObject* go = engine::GameObject::Create(std::string("collider-") + layer);
        go->SetLayer(engine::LayerMask::NameToLayer(layer));
        go->transform()->SetPosition(ray.GetPoint(distance));
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<BattleUnitCollider>()->unit = unit;
        colliders.push_back(go);
        return go;
    }
    std::unique_ptr<Tower> SampleTower(int32_t id = 10101) {
        const table::TowerDefine* row = kit.config->GetTowerByid(id);
        EXPECT_NE(row, nullptr);
        return std::make_unique<Tower>(Own().Units(), *row, true, false, 1);
    }
    std::vector<BattleRecord::Input> Recorded() {
        std::vector<BattleRecord::Input> all;
        const BattleRecord& record = *Own().BattleInfo->BattleRecord;
        for (const auto& [frame, inputs] : record.Inputs) all.insert(all.end(), inputs.begin(), inputs.end());
        if (record.CurInput) all.insert(all.end(), record.CurInput->begin(), record.CurInput->end());
        return all;
    }
    ~InputKit() {
        for (engine::GameObject* go : colliders) engine::Object::DestroyImmediate(go);
    }
    std::vector<engine::GameObject*> colliders;
};

}  // namespace testsupport
