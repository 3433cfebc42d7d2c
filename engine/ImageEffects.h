#pragma once
// Camera image effects as data: a component on a camera's object that is drawn after the camera
// while it is enabled. Headless nothing is drawn; the screens switch them on and off and are tested
// on the switch and the numbers they set.
#include "engine/Component.h"

namespace engine {

// Blurs the whole picture of the camera (windows over a 3D scene).
class BlurEffect : public MonoBehaviour {
public:
    BlurEffect() = default;
    BlurEffect(const BlurEffect&) = default;
    float blurSize = 3;
    int iterations = 2;
};

// Darkens the picture toward its corners.
class VignetteEffect : public MonoBehaviour {
public:
    VignetteEffect() = default;
    VignetteEffect(const VignetteEffect&) = default;
    float intensity = 0.3f;
    // The corners also blur: how much, and how far the blur reaches toward the middle.
    float blur = 0;
    float blurSpread = 0.75f;
};

// Blurs the picture above and below a sharp band, so that a small scene looks like a model.
class TiltShiftEffect : public MonoBehaviour {
public:
    TiltShiftEffect() = default;
    TiltShiftEffect(const TiltShiftEffect&) = default;
    float blurArea = 1;
    float maxBlurSize = 5;
};

}  // namespace engine
