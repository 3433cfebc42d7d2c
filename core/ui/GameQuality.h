#pragma once
// The battle's graphics quality watch, on the battle screen's object: while a battle runs it
// counts frames below the frame-rate floor of the common row's CheckFps ([0] floor, [1] frames
// per check window, [2] percent of slow frames above which quality drops a step) and steps the
// render quality down through the settings screen's resolution switch; at four-fold game speed
// and above it allows no minor effects. The saved quality is never changed: the battle's end
// switches back to it.
#include <cstdint>

#include "core/Quality.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"

class Fps;

class GameQuality : public engine::MonoBehaviour {
public:
    GameQuality() = default;
    GameQuality(const GameQuality&) = default;

    float timeScale = 1;
    engine::Ref<Fps> fps;
    int32_t checkTimes = 0;
    int32_t lowTimes = 0;
    Quality quality = Quality::None;

    // At battle start: the counter on the root object, the saved quality.
    void Begin();
    // When the battle screen closes: back to the saved quality when the watch lowered it.
    void End();
    // The minor effects' instance limit by the global time scale (none at 4 and above, else 3).
    void CheckSpeed();
    void CheckFps();

protected:
    void Update() override;

private:
    void Lower();
};
