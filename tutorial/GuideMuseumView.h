#pragma once
// What the guide steps move in the museum scene: the camera, its lock, the taps' lock and a
// tourist made on a chosen cell. The museum map implements it and offers it to the guide manager by
// declaration while it lives (GuideManager::m_museumView); the guide reaches it only through
// GuideManager::MuseumView() and includes no screen header.
#include <cstdint>
#include <functional>

class GuideMuseumView {
public:
    virtual ~GuideMuseumView() = default;
    // The camera looks at the ground point (x, 0, y) from `dist`.
    virtual void SetCameraPos(float x, float y, float dist) = 0;
    virtual void SetLockCamera(bool lockCamera) = 0;
    virtual void SetLockClick(bool lockClick) = 0;
    // `afterFinish` (may be empty) runs once the tourist exists.
    virtual void CreateTourist(int32_t id, int32_t x, int32_t y, std::function<void()> afterFinish) = 0;
};
