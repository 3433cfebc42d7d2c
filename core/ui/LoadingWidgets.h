#pragma once
// The loading screen's 3D showcase (LodingSceneControl: turned by the phone's tilt, or by drags
// where there is no gyroscope, and moved by a two-finger pinch) and the experience bar animation
// that may pass several level-ups (TweenLevelUp).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ui/WidgetSupport.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
struct Gesture;
}  // namespace engine

class LodingSceneControl : public engine::MonoBehaviour {
public:
    // With Default, y angles above 180 are wrapped too.
    enum class SceneType : int32_t { Default = 0 };

    LodingSceneControl() = default;
    LodingSceneControl(const LodingSceneControl&) = default;

    float sensorMult = 40;
    float touchMult = 0.05f;
    float rotLimit_X = -10, rotMax_X = 10;
    float rotLimit_Y = -10, rotMax_Y = 10;
    float rot_Z = 0;
    float defaultH = -0.3f;
    SceneType sceneType = SceneType::Default;
    engine::Ref<engine::GameObject> ObjScene;
    bool sensorEnable = true;
    engine::Vector3 lastAngle;
    engine::Vector2 lastMouseDown;
    bool isDraging = false;
    float mTouchesRange = 0;
    engine::Vector3 mLocalEulerAngles;
    engine::Vector3 mSensorOffset;

    void ShowScene();
    // Destroys the model and this object; the gyroscope goes off.
    void CloseScene();
    // One pinch step with the first two touches.
    void OnPressDouble();
    void OnPressMove() {}
    // Wraps, limits and applies a rotation (stored in mLocalEulerAngles).
    void ApplyRotation(float x, float y);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TiltControl();
    void DragControl();
    WidgetSubscription m_pinch;
};

class TweenLevelUp : public engine::MonoBehaviour {
public:
    TweenLevelUp() = default;
    TweenLevelUp(const TweenLevelUp&) = default;

    int32_t m_now_exp = 0;
    int32_t m_now_add_level = 0;
    // (experience within the level, that level's requirement, id)
    std::function<void(int32_t, int32_t, int32_t)> m_on_update;
    // (levels passed, id)
    std::function<void(int32_t, int32_t)> m_on_level_up;
    std::function<void(int32_t)> m_on_end;
    int32_t m_before_exp = 0;
    int32_t m_add_exp = 0;
    std::vector<int32_t> m_up_exps;

    void Init(int32_t before_exp, int32_t add_exp, std::vector<int32_t> up_exps, int32_t id);
    const std::vector<int32_t>& nodes() const { return m_nodes; }
    float timeTotal() const { return m_time_total; }
    bool started() const { return m_started; }
    // One frame of the animation.
    void Step(float deltaTime);

protected:
    void Update() override;

private:
    int32_t Requirement(size_t level) const;
    std::vector<int32_t> m_nodes;
    float m_time_total = 0;
    float m_time_left = 0;
    bool m_started = false;
    int32_t m_id = 0;
};
