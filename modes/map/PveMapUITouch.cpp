/*
 * Turns a model shown behind a UI element, by finger while it is touched and by itself once left
 * alone, and places the camera that looks at it. Init must run before InitCameraPos, which starts
 * from the camera position Init stored. On_Over turns the model and restarts the wait that Update
 * counts down before swinging it between the two yaw limits. Both turn the same object, and Yaw
 * gives them its angle in a form the limits can be compared with.
 */
#include "modes/map/PveMapUITouch.h"

#include "core/SaveManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/ImageEffects.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

namespace {

// Taken off the wait once per Update call and not scaled by frame time, so a wait of 1 lasts about
// 20 frames, however long those are.
constexpr float kIdleStep = 0.05f;

}  // namespace

void PveMapUITouch::Init() {
    engine::GameObject* camera = engine::GameObject::Find(kCameraPath);
    m_camera = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    m_obj_lookat = engine::GameObject::Find(kLookAtPath);
    // Read here as the camera's resting place; running Init again after InitCameraPos has moved
    // the camera would store the moved position instead.
    if (engine::Camera* cam = m_camera.Get()) m_default_pos = cam->transform()->localPosition();
    adjustTiltShiftEffect();
}

void PveMapUITouch::adjustTiltShiftEffect() {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    auto* effect = camera->gameObject()->GetComponent<engine::TiltShiftEffect>();
    if (!effect) return;
    // Without a save manager the level counts as 0, which turns the effect off; it is on from
    // level 3 upwards.
    const int32_t quality = SaveManager::Instance ? SaveManager::Instance->m_device.QualityLevel : 0;
    effect->SetEnabled(quality > 2);
}

void PveMapUITouch::OnEnable() {
    // Repeated here so that a quality level changed while the component was disabled takes effect
    // when it is shown again.
    adjustTiltShiftEffect();
    auto& over = engine::Gestures::On_OverUIElement();
    auto& up = engine::Gestures::On_UIElementTouchUp();
    m_gestures.emplace_back(&over, over.Add([this](const engine::Gesture& g) { On_Over(g); }, Life()));
    m_gestures.emplace_back(&up, up.Add([this](const engine::Gesture& g) { On_TouchUp(g); }, Life()));
    if (engine::GameObject* rotate = m_obj_rotate.Get())
        rotate->transform()->SetLocalRotation(engine::Quaternion::identity());
    // Zero still counts as waiting: the first Update takes it below zero and returns, and the next
    // one starts turning.
    m_prepare_auto = 0;
}

void PveMapUITouch::OnDisable() {
    for (auto& [event, token] : m_gestures) event->Remove(token);
    m_gestures.clear();
}

float PveMapUITouch::Yaw() const {
    const engine::GameObject* rotate = m_obj_rotate.Get();
    if (!rotate) return 0;
    float yaw = rotate->transform()->localEulerAngles().y;
    // Moves the upper half of the circle below zero, so 350 becomes -10 and limits on either side
    // of zero work with plain comparisons.
    if (yaw > 180) yaw -= 360;
    return yaw;
}

void PveMapUITouch::Update() {
    engine::GameObject* rotate = m_obj_rotate.Get();
    if (!rotate) return;
    if (m_prepare_auto >= 0) {
        m_prepare_auto -= kIdleStep;
        return;
    }
    const float step = m_auto_rotate_speed * engine::Time::deltaTime() * (m_auto_left ? 1.0f : -1.0f);
    engine::Transform* t = rotate->transform();
    t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(0, step, 0));
    const float yaw = Yaw();
    // The direction changes only after a limit has been passed, so the yaw can overshoot it by up
    // to one step before it swings back.
    if (yaw < static_cast<float>(m_y_min))
        m_auto_left = true;
    else if (yaw > static_cast<float>(m_y_max))
        m_auto_left = false;
}

bool PveMapUITouch::CheckModelTouch(engine::Vector2 position) const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const std::vector<engine::RaycastResult> hits = events->RaycastAll(position);
    // Only the first hit counts, so a UI element lying in front of this object keeps the touch
    // from turning the model.
    return !hits.empty() && hits.front().gameObject == gameObject();
}

void PveMapUITouch::On_Over(const engine::Gesture& gesture) {
    engine::GameObject* rotate = m_obj_rotate.Get();
    if (!rotate || !CheckModelTouch(gesture.position)) return;
    m_prepare_auto = m_auto_rotate_wait_time;
    // A zero position means no earlier touch point: the first call of a touch only records where
    // the finger is, so the model does not jump.
    if (m_before_position.x != 0 || m_before_position.y != 0) {
        const float dx = gesture.position.x - m_before_position.x;
        const float yaw = Yaw();
        // Past a limit only the drag direction that would lead further out is refused; dragging
        // back still works.
        const bool blocked =
            (dx > 0 && yaw < static_cast<float>(m_y_min)) || (dx < 0 && yaw > static_cast<float>(m_y_max));
        if (!blocked) {
            engine::Transform* t = rotate->transform();
            const float turn = -dx * m_rotate_speed * engine::Time::deltaTime();
            t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(0, turn, 0));
        }
    }
    m_before_position = gesture.position;
}

void PveMapUITouch::On_TouchUp(const engine::Gesture&) { m_before_position = engine::Vector2{}; }

void PveMapUITouch::InitCameraPos(float x, float y) {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    engine::Transform* t = camera->transform();
    // Every call starts again from the stored position, so repeated calls do not add up.
    t->SetLocalPosition(m_default_pos);
    if (x <= m_base_center_grid_x && y <= m_base_center_grid_y) return;
    // The larger coordinate decides: with both base values at 4, a grid of 6 by 5 gives an excess
    // of 2, and the camera shifts by twice m_grid_faraway_delta along the line to the model.
    const float excess = x > y ? x - m_base_center_grid_x : y - m_base_center_grid_y;
    engine::GameObject* rotate = m_obj_rotate.Get();
    const engine::Vector3 toward = rotate ? rotate->transform()->position() : t->position();
    engine::Vector3 direction = toward - t->position();
    const float length = direction.magnitude();
    // Also the way out when there is no model: the target is then the camera's own position, and
    // dividing by a zero length would spoil the direction.
    if (length <= 0) return;
    direction = direction * (1.0f / length);
    t->SetPosition(t->position() + direction * (excess * m_grid_faraway_delta));
}
