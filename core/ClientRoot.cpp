#include "core/ClientRoot.h"

#include <cstdint>

RenderSize RenderSizeForQuality(int32_t qualityLevel, RenderSize stored, RenderSize screen) {
    // A zero width (no screen yet) keeps the size rather than dividing by it.
    if (screen.width <= 0) return screen;
    auto scaled = [&](int32_t width) {
        return RenderSize{width, static_cast<int32_t>(int64_t{screen.height} * width / screen.width)};
    };
    if (qualityLevel == 3) return stored.width <= 1920 ? stored : scaled(1920);
    if (qualityLevel == 2) return scaled(1080);
    return scaled(720);
}
