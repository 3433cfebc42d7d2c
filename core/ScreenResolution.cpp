/*
 * Runs the resolution change as a coroutine that spans two frame ends, holding checked references
 * to the cameras it turned off in its own frame between the two waits.
 */
#include "core/ScreenResolution.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/LifeToken.h"
#include "engine/Screen.h"
#include "engine/Waits.h"

ScreenResolution& ScreenResolution::Shared() {
    static ScreenResolution shared;
    return shared;
}

engine::Routine ScreenResolution::Change(int32_t width, int32_t height, bool fullScreen) const {
    engine::Debug::Log("self SetResolution");
    co_await engine::WaitForEndOfFrame();
    std::vector<engine::Ref<engine::Camera>> cameras;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        // The camera is recorded before it is disabled, because the closing loop can turn on only
        // what this list holds.
        cameras.emplace_back(camera);
        camera->SetEnabled(false);
    }
    engine::Screen::SetResolution(width, height, fullScreen);
    co_await engine::WaitForEndOfFrame();
    // A camera destroyed meanwhile (its scene unloaded) is skipped.
    for (const auto& camera : cameras)
        if (camera) camera->SetEnabled(true);
}
