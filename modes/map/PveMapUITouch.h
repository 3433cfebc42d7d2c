#pragma once
// The small rotating 3D preview of a battle map that some windows show ("MapPVEUIRoot"): a drag
// over the preview turns the map about its vertical axis, an idle preview swings back and forth by
// itself, and the preview camera is pulled back for maps larger than the default view fits.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
struct Gesture;
}  // namespace engine

class PveMapUITouch : public engine::MonoBehaviour {
public:
    PveMapUITouch() = default;
    PveMapUITouch(const PveMapUITouch&) = default;

    static constexpr const char* kCameraPath = "MapPVEUIRoot/Camera";
    static constexpr const char* kLookAtPath = "MapPVEUIRoot/LookAt";

    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::GameObject> m_obj_lookat;
    // The rotate root of the loaded preview map, set by the preview loader.
    engine::Ref<engine::GameObject> m_obj_rotate;
    int32_t m_y_min = -50;
    int32_t m_y_max = 20;
    float m_rotate_speed = 10;
    float m_auto_rotate_speed = 10;
    float m_auto_rotate_wait_time = 3;
    float m_base_center_grid_x = 5.5f;
    float m_base_center_grid_y = 5.5f;
    float m_grid_faraway_delta = -3;
    engine::Vector3 m_default_pos;
    engine::Vector2 m_before_position;
    float m_prepare_auto = 0;
    bool m_auto_left = true;

    // Finds the camera and the look-at object, takes the camera's position, applies the
    // tilt-shift rule.
    void Init();
    // The loaded map's centre in grid cells.
    void InitCameraPos(float x, float y);
    // Tilt-shift on exactly when the saved device quality level is above 2.
    void adjustTiltShiftEffect();
    // The first UI hit at the position is this component's object.
    bool CheckModelTouch(engine::Vector2 position) const;
    void On_Over(const engine::Gesture& gesture);
    void On_TouchUp(const engine::Gesture& gesture);
    // The rotate root's yaw in -180..180.
    float Yaw() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<std::pair<engine::Event<const engine::Gesture&>*, engine::EventToken>> m_gestures;
};
