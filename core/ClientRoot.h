#pragma once
// The application root (app/GameApp, the one component of the game scene's root object) as the
// libraries below it see it: the managers and panels restart the client, switch the advertising
// component and read the energy countdown through it. `Instance` is the live root, set when its
// component wakes and cleared when it is destroyed, like every manager's; without one (a test,
// a tool) a restart does nothing.
#include <cstdint>

namespace engine {
class GameObject;
}

class ClientRoot {
public:
    static inline ClientRoot* Instance = nullptr;
    virtual ~ClientRoot() = default;

    // Full client restart: the network and loading state are reset and the first scene is
    // loaded again.
    static void ReloadLevel() {
        if (Instance) Instance->Restart();
    }
    // The advertising component on the root object, added once or removed.
    virtual void AddAdsController() = 0;
    virtual void RemoveAdsController() = 0;
    // The object every manager lives on.
    virtual engine::GameObject* RootObject() = 0;

    // Game-clock second of the last pause (0: none since the start).
    int32_t pauseTime = 0;
    // The energy countdown: set from the server's last regeneration once a player is loaded
    // (`Once`), then counted down in unscaled seconds.
    bool Once = false;
    float CdTime = 20;

protected:
    virtual void Restart() = 0;
};

// The empty manager base: nothing derives from it.
class Manager {
public:
    virtual ~Manager() = default;
    virtual void Init() {}
    virtual void Update() {}
    virtual void Quit() {}
};

// The first scene's render size for the saved quality level (3 High, 2 Medium, else Low), in
// integer division: High keeps the stored screen size up to 1920 wide, else 1920 wide; Medium
// 1080; Low 720. `stored` is the screen at start-up, `screen` the screen now (the heights are
// scaled by its aspect).
struct RenderSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const RenderSize&) const = default;
};
RenderSize RenderSizeForQuality(int32_t qualityLevel, RenderSize stored, RenderSize screen);
inline RenderSize RenderSizeForQuality(int32_t qualityLevel, int32_t screenWidth, int32_t screenHeight) {
    return RenderSizeForQuality(qualityLevel, {screenWidth, screenHeight}, {screenWidth, screenHeight});
}
