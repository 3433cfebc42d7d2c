#pragma once
// The first scene's component: fades the splash picture in, sets the render resolution from the
// saved graphics quality, then loads the game scene beside it, makes it active and unloads the
// first scene. The first scene carries its own save manager (created with bPreload) so the saved
// quality can be read before the game scene's managers exist.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class RawImage;
}

class MainLoad : public engine::MonoBehaviour {
public:
    static constexpr const char* kSplashVideo = "SplashAv.mp4";

    // The full-screen splash background (set by the scene before the object wakes).
    engine::RawImage* m_bg = nullptr;
    float m_fBgAlpha = 0;
    bool m_bAlreadyLoadMainScene = false;

    // The render resolution change (core/ScreenResolution.h).
    engine::Routine setResolution(int32_t width, int32_t height, bool fullScreen);
    // Loads "game" beside "main", makes it active once loaded, then unloads "main".
    engine::Routine LoadMainScene();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
