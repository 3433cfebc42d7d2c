#pragma once
// The side-mode entrances of the main screen (a component of its panel object): one centre
// button per mode of the GamePlayEnter table that follows the mode's marker on the campaign map
// while it is on screen, and an edge button on the side it left by that brings the camera back.
// A centre tap opens the mode's window, or tells why the mode is still closed.
#include <array>
#include <cstdint>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelLinks.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
class UINode;
}  // namespace engine

class PveMapEnter : public engine::MonoBehaviour, public PveMapEnterView {
public:
    PveMapEnter() = default;
    PveMapEnter(const PveMapEnter&) = default;

    static constexpr int32_t kModes = 5;
    // Battle types of the entrances.
    static constexpr int32_t kPvp = 4;
    static constexpr int32_t kDailyZone = 5;
    static constexpr int32_t kEndlessLadder = 6;
    static constexpr int32_t kDungen = 7;
    static constexpr int32_t kMuseum = 8;
    static constexpr int32_t kClimbingTower = 9;

    // Scene data: found by name under the object ("Left0".."Left4", "Right0".., "Center0"..)
    // when not set.
    std::array<engine::Button*, kModes> LeftButtons{};
    std::array<engine::Button*, kModes> RightButtons{};
    std::array<engine::Button*, kModes> CenterButtons{};
    // The scene data's order of the modes, which places their buttons.
    static constexpr std::array<int32_t, kModes> kSceneOrder{kPvp, kDailyZone, kEndlessLadder, kDungen, kClimbingTower};
    std::vector<int32_t> GamePlayEnter{kSceneOrder.begin(), kSceneOrder.end()};
    engine::Vector2 AdjustPos{0, 60};
    base::OrderedMap<int32_t, engine::Ref<engine::GameObject>> FlowIcon;
    base::OrderedMap<int32_t, bool> StateDict;

    // The buttons under a main screen's node, as the scene data names them.
    static void Build(engine::UINode& node);

    // PveMapEnterView
    void SetupFlow(int32_t battleType, engine::GameObject* marker, bool opened) override;

    void OnClickButton(engine::Button* button);
    void OnClickCenterButtons(engine::Button* button);
    void OnClickBorderButton(int32_t index);
    void OnClickButton(int32_t battleType);
    // 0 for a battle type the list lacks.
    int32_t BattleType2Index(int32_t battleType) const;
    static int32_t DifficultToIndex(int32_t difficult);
    void UpdatePosition();
    // The canvas of "UIRoot", looked up once.
    engine::Canvas* canvas();

protected:
    void Awake() override;
    void LateUpdate() override { UpdatePosition(); }

private:
    OffersView<&PveSystem::m_enter_view> m_offersEnter{this};
    bool Open(int32_t index) const;
    engine::Canvas* canvasValue = nullptr;
    // Where each marker stood on the screen when last worked out, and what that read: a map that
    // stands still places nothing.
    struct Placed {
        engine::ScreenPlacementWatch watch;
        engine::Vector3 screen;
        engine::Vector2 adjust;
        int32_t screenWidth = 0;
    };
    std::array<Placed, kModes> m_placed;
    // What the last whole pass read besides the transforms and active states (which the change
    // clocks cover); the entrances' states change only through SetupFlow, which forgets it.
    struct Pass {
        uint64_t tick = 0;
        uint64_t hierarchy = 0;
        const engine::Canvas* canvas = nullptr;
        const engine::Camera* camera = nullptr;
        const engine::Camera* uiCamera = nullptr;
        engine::Camera::Lens lens;
        engine::Camera::Lens uiLens;
        engine::Vector2 adjust;
        std::array<engine::Button*, kModes> left{}, right{}, centre{};
        bool valid = false;
    };
    Pass m_pass;
    // The canvas's rectangle, looked up once per canvas.
    engine::Ref<engine::RectTransform> m_plane;
    const engine::Canvas* m_planeOf = nullptr;
};
