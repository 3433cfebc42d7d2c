#pragma once
// The museum's three-dimensional scene behind the museum screen, a component the screen adds to
// its own object: the chapter's navigation scene, one museum map file built by the battle map
// builder, a statue model on the cell of every statue the player owns ("newsculpture" while it
// waits to be set up), a tappable plinth on every other statue cell, the tourists, the orbit
// camera (pan, zoom, the intro move, the focus on one statue) and the taps on statues, which go to
// the screen and the guide. The guide moves and locks it through GuideMuseumView.
//
// A map that cannot be read or parsed closes the loading panel and tears down what was built:
// the screen shows without a scene and the next LoadMap tries again. An unload while a map is
// still loading (another file asked for, the screen closed) abandons that load: it stops counting,
// its world stops building and a read that arrives later is dropped, so the next load ends as
// any other.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelLinks.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/LifeToken.h"
#include "engine/Vector3.h"
#include "museum/StatuePlaces.h"
#include "museum/map/MuseumMapViews.h"
#include "museum/map/TouristRandom.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideMuseumView.h"

namespace engine {
class Animation;
class Camera;
class GameObject;
class VignetteEffect;
struct Gesture;
}  // namespace engine
class MapInfo;
class MapSceneBuilder;
class MapWeatherController;
class RtsCamera;
class TouristManAI;

class MuseumMap : public engine::MonoBehaviour, public GuideMuseumView {
public:
    using StatueInfo = museum::StatueInfo;

    // One tourist: its object under "TouristRoot", its animations and spawn cell.
    class Tourist {
    public:
        Tourist(MuseumMap& map, engine::GameObject* gameObject, int32_t x, int32_t y);
        engine::GameObject* gameObject_ = nullptr;
        engine::Animation* animation_ = nullptr;
        int32_t x = 0;
        int32_t y = 0;
        // Shared by every tourist and the map's tourist choices; made on first use from the
        // engine's time in whole seconds unless seeded.
        static museum::TouristRandom& random();
        static void SeedRandom(uint32_t seed);
        static void ResetRandom();
    };

    static constexpr float MinLoadingTime = 0.0f;
    static constexpr int32_t MuseumMapCenterStatueType = 1010;
    static constexpr const char* MuseumStatueLayer = "MuseumStatue";
    static constexpr float kTapReach = 100;
    static constexpr float kEffectLife = 5;

    static inline MuseumMap* Instance = nullptr;

    MuseumMap();
    // A copy keeps the settings; the scene is its original's.
    MuseumMap(const MuseumMap& other);
    ~MuseumMap() override;

    bool exportNavData = false;
    static std::vector<std::string> DefaultTouristModels() { return {"touristman", "touristwoman"}; }
    std::vector<std::string> TouristModels = DefaultTouristModels();
    double stopLoadingTime_ = 0;
    int32_t asyncLoadObjectCount_ = 0;
    std::string mapFile_;
    bool focusStatue_ = false;
    float boundMargin_ = 0, minDistance_ = 0, minTilt_ = 0, distance_ = 0, tilt_ = 0;
    engine::Vector3 lookAt_;
    float vignetIntensity_ = 0, vignetBlur_ = 0, vignetBlurSpread_ = 0;
    engine::GameObject* museumRoot_ = nullptr;
    engine::GameObject* mapRoot_ = nullptr;
    engine::GameObject* statueRoot_ = nullptr;
    engine::GameObject* touristRoot_ = nullptr;
    RtsCamera* rtsCamera_ = nullptr;
    engine::Camera* Camera = nullptr;
    engine::VignetteEffect* vignet_ = nullptr;
    std::pair<int32_t, int32_t> minBounds_{0, 0};
    std::pair<int32_t, int32_t> maxBounds_{0, 0};
    std::shared_ptr<MapInfo> mapInfo_;
    std::map<int32_t, StatueInfo> newbieStatueInfoMap_;
    std::map<int32_t, StatueInfo> normalStatueInfoMap_;
    base::OrderedMap<int32_t, int32_t> roadGrids_;
    std::map<int32_t, engine::GameObject*> statueMap_;
    std::map<int32_t, engine::GameObject*> statueBaseMap_;
    std::map<int32_t, std::unique_ptr<Tourist>> touristMap_;
    std::vector<engine::Vector3> m_blocksPosList;
    std::vector<engine::Vector3> m_statusPosList;
    std::vector<TouristManAI*> m_touristsScriptList;
    std::vector<engine::GameObject*> m_touristsList;
    bool lockCamera_ = false;
    bool lockClick_ = false;
    int32_t m_currChapter = 0;

    // The screen that hosts the map (it registers itself); taps and fly-ins are dropped without.
    MuseumMapScreen* screen = nullptr;
    // Where statue and tourist models come from; the resource manager's bundles when unset.
    std::function<engine::GameObject*(std::string_view)> modelSource;

    static int32_t PackCell(int32_t x, int32_t y) {
        return static_cast<int32_t>(static_cast<uint32_t>(x) * 65536u + static_cast<uint32_t>(y));
    }
    static std::pair<int32_t, int32_t> UnpackCell(int32_t cell) { return {cell >> 16, cell & 0xFFFF}; }
    // 0 for the new-player museum; else the reach level's hundreds, at least 1.
    static int32_t ChapterOf(bool newbie, int32_t lastReachLevel);
    static std::string NavScene(int32_t chapter) { return "Scenes/nav/" + std::to_string(chapter); }

    void LoadMap(const std::string& mapFile, int32_t touristCount, bool newbie);
    void UnloadMap();
    void FocusStatue(int32_t statueType);
    engine::GameObject* GetFirstGrid() const;

    // ---- the loading steps (the map file read, then the world built) ----
    void OnMapText(const std::string& text);
    // Places, roads and the centre look-at of a parsed map.
    void ReadMap(std::shared_ptr<MapInfo> map);
    void OnWorldReady();
    void LoadStatues();
    void CreateStatue(int32_t id, bool unlock, std::function<void(engine::GameObject*)> onFinish, bool newbie);
    void CreateStatueBase(bool newbie);
    void LookAtUnlockStatue();

    // ---- the museum manager's events ----
    void UnlockStatue(int32_t id);
    void ActiveStatue(int32_t id, int32_t type, int32_t exp);

    // ---- tourists ----
    void LoadTourists(int32_t count);
    const std::vector<engine::Vector3>& getDestList();
    void attractTourists(engine::Vector3 point);

    // ---- GuideMuseumView ----
    void SetCameraPos(float x, float y, float dist) override;
    void SetLockCamera(bool lockCamera) override { lockCamera_ = lockCamera; }
    void SetLockClick(bool lockClick) override { lockClick_ = lockClick; }
    void CreateTourist(int32_t id, int32_t x, int32_t y, std::function<void()> afterFinish) override;

    // ---- gestures ----
    void On_SwipeStart(const engine::Gesture& gesture);
    void On_Swipe(const engine::Gesture& gesture);
    void On_SwipeEnd(const engine::Gesture& gesture);
    void On_Pinch(const engine::Gesture& gesture);
    void On_SimpleTap(const engine::Gesture& gesture);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The guide reaches the map through the guide manager while the map lives.
    OffersView<&GuideManager::m_museumView> m_offersGuide{this};

    void CreateRoot();
    // The unload; `keepLoadingPanel` for a switch to another file, whose load shows the panel on.
    void Teardown(bool keepLoadingPanel);
    void FailLoad(const std::string& cause);
    void Subscribe();
    void Unsubscribe();
    void SubscribeMuseum();
    engine::GameObject* LoadModel(std::string_view name);
    void StartTourist(Tourist& tourist);
    void NextDestination(TouristManAI& walker);
    void ShowMask();

    bool m_newbie = false;
    int32_t m_touristCount = 0;
    std::vector<std::pair<engine::Event<const engine::Gesture&>*, engine::EventToken>> m_gestures;
    std::vector<std::function<void()>> m_museumOff;
    std::shared_ptr<MapSceneBuilder> m_builder;
    std::vector<MapWeatherController*> m_weather;
    std::shared_ptr<int> m_loadLife;  // reset at unload: a read still in flight then finds nothing
    // The root as a reference that knows when it is gone: the engine's own teardown may free the
    // scene's roots before this component's.
    engine::Ref<engine::GameObject> m_root;
    bool m_loadCounted = false;      // this load's one in asyncLoadObjectCount_, until world-ready
    engine::Coroutine m_worldBuild;  // stopped at unload: it works on the map and builder freed there
};
