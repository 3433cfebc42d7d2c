/*
 * Answers key queries from lists that hold one frame's keys, and keeps a gyroscope state that a
 * driver sets. Releases and the gyroscope live in services of the current engine; the queries give
 * false or zero when there is none.
 */
#include "engine/Input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Service.h"

namespace engine {

bool Input::GetKeyDown(KeyCode key) {
    Engine* e = Engine::Current();
    if (!e) return false;
    return std::find(e->m_keysDown.begin(), e->m_keysDown.end(), key) != e->m_keysDown.end();
}

void Input::PressKey(KeyCode key) { Engine::Get().m_keysPressed.push_back(key); }

namespace {

// The releases: a driver's wait for the next frame's input step, which makes them this frame's
// until the following one.
struct KeyReleases : EngineService {
    std::vector<KeyCode> pending;
    std::vector<KeyCode> thisFrame;
    // Runs even when nothing is pending, which is what clears the previous frame's releases. A key
    // released during one frame is therefore reported after the next input step and gone after the
    // one following.
    void OnInput(const std::vector<TouchEvent>&) override { thisFrame = std::exchange(pending, {}); }
};

}  // namespace

bool Input::GetKeyUp(KeyCode key) {
    Engine* e = Engine::Current();
    if (!e) return false;
    const std::vector<KeyCode>& up = e->GetService<KeyReleases>().thisFrame;
    return std::find(up.begin(), up.end(), key) != up.end();
}

void Input::ReleaseKey(KeyCode key) { Engine::Get().GetService<KeyReleases>().pending.push_back(key); }

namespace {

struct GyroState : EngineService {
    bool supported = true;
    bool enabled = false;
    Vector3 gravity{0, -1, 0};
};

GyroState* Gyro() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<GyroState>() : nullptr;
}

}  // namespace

bool Gyroscope::supported() {
    GyroState* g = Gyro();
    return g && g->supported;
}

bool Gyroscope::enabled() {
    GyroState* g = Gyro();
    // The switch is remembered apart from support: withdrawing support reads as off, and restoring
    // it brings the old setting back.
    return g && g->enabled && g->supported;
}

void Gyroscope::SetEnabled(bool on) {
    if (GyroState* g = Gyro()) g->enabled = on;
}

// enabled() is true only with an engine, so the pointer is not null here.
Vector3 Gyroscope::gravity() { return enabled() ? Gyro()->gravity : Vector3::zero(); }

void Gyroscope::SetSupported(bool has) {
    if (GyroState* g = Gyro()) g->supported = has;
}

void Gyroscope::SetGravity(Vector3 v) {
    if (GyroState* g = Gyro()) g->gravity = v;
}

}  // namespace engine
