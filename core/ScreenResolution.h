#pragma once
// The change of the render resolution, one routine for every caller (the first scene's start-up
// size, the settings' quality window and the battle-time quality watcher): at the end of the
// frame every enabled camera is turned off and the resolution set; at the end of the next frame
// exactly those cameras come on again. Routines that overlap each bring back only their own
// cameras; a camera destroyed meanwhile is skipped.
#include <cstdint>

#include "engine/Routine.h"

class ScreenResolution {
public:
    // The one object whose routine runs (it holds nothing, so it outlives every caller).
    static ScreenResolution& Shared();

    // Logs "self SetResolution" and runs the change as above; start it on the caller's object.
    engine::Routine Change(int32_t width, int32_t height, bool fullScreen) const;
};
