#pragma once
// The screen of the running engine: its size in pixels, the resolution asked for, the density
// and the safe area. Headless the screen is whatever the driver (a test, the program's options)
// sets; it starts as a 1280 x 720 landscape phone screen.
#include <cstdint>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 60;
    constexpr bool operator==(const Resolution&) const = default;
};

enum class ScreenOrientation : int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

class Screen {
public:
    static constexpr int32_t kDefaultWidth = 1280;
    static constexpr int32_t kDefaultHeight = 720;

    static int32_t width();
    static int32_t height();
    // width() and height() in one look-up. The running engine's screen keeps its size at one
    // place while the engine runs, so that a caller reading it many times a frame may hold on to
    // the reference for as long as that engine is the current one.
    struct Size {
        int32_t width = 0;
        int32_t height = 0;
    };
    static const Size& size();
    static float dpi();
    static bool fullScreen();
    // The rendering size changes at once headless; sizes below 1 are taken as 1.
    static void SetResolution(int32_t width, int32_t height, bool fullScreen);
    // The display's own size: what the device reports, unchanged by SetResolution.
    static Resolution currentResolution();
    static std::vector<Resolution> resolutions();
    // Sets the device's own size too (a driver's or a test's "this phone").
    static void SetDeviceSize(int32_t width, int32_t height);
    static void SetDpi(float dpi);
    // The area not covered by notches, in pixels; the whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Seconds before the screen dims; -1 never.
    static int32_t sleepTimeout();
    static void SetSleepTimeout(int32_t value);
};

}  // namespace engine
