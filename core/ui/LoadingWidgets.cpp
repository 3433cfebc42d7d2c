/*
 * Each frame the model is turned either from the gravity reading or from the first touch, and both
 * ways end in ApplyRotation, which limits the angles and keeps them for the next drag. Pinch
 * events move the same model along z on a path of their own, subscribed from enable to disable.
 * The experience animation is separate: Init turns the per-level requirements into running totals,
 * then Step advances the experience over time and reports progress, level-ups and the end through
 * callbacks. Step does nothing until Init has run.
 */
#include "core/ui/LoadingWidgets.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Transform.h"

// ---- LodingSceneControl -----------------------------------------------------------------------

void LodingSceneControl::Awake() {
    engine::Gyroscope::SetEnabled(true);
    sensorEnable = engine::Gyroscope::supported();
    // The gravity at waking becomes the zero point, so tilt is measured from how the phone was
    // held then.
    if (sensorEnable) mSensorOffset = engine::Gyroscope::gravity();
}

void LodingSceneControl::Start() {
    base::LogInfo("LodingSceneControl");
    if (engine::GameObject* model = ObjScene.Get()) mLocalEulerAngles = model->transform()->localEulerAngles();
}

void LodingSceneControl::OnEnable() {
    m_pinch = engine::Gestures::On_Pinch().Subscribe([this](const engine::Gesture&) { OnPressDouble(); }, Life());
}

void LodingSceneControl::OnDisable() { m_pinch.Reset(); }

void LodingSceneControl::Update() {
    if (sensorEnable)
        TiltControl();
    else
        DragControl();
}

void LodingSceneControl::TiltControl() {
    const engine::Vector3 d = engine::Gyroscope::gravity() - mSensorOffset;
    // With the default values an unmoved phone gives x = -40 * (0 + 0.3) = -12, which
    // ApplyRotation limits to -10, and y = 0.
    ApplyRotation(-sensorMult * (d.y - defaultH), -sensorMult * d.x);
}

void LodingSceneControl::DragControl() {
    const bool down = engine::Touches::touchCount() > 0;
    const engine::Vector2 pointer = engine::Touches::GetTouch(0).position;
    if (down && !isDraging) {
        lastMouseDown = pointer;
        // The drag is measured from its first frame, so the angles of that moment are kept as its
        // base. With touchMult 0.05, a pointer 100 units right of the start adds 5 degrees to y.
        lastAngle = mLocalEulerAngles;
        isDraging = true;
    } else if (!down && isDraging) {
        isDraging = false;
    }
    if (!isDraging) return;
    const engine::Vector2 d = pointer - lastMouseDown;
    ApplyRotation(lastAngle.x - d.y * touchMult, lastAngle.y + d.x * touchMult);
}

void LodingSceneControl::ApplyRotation(float x, float y) {
    // An angle of 350 means -10; unwrapped, the clamp below would push it to the upper limit
    // instead.
    if (x > 180) x -= 360;
    if (sceneType == SceneType::Default && y > 180) y -= 360;
    x = std::clamp(x, rotLimit_X, rotMax_X);
    y = std::clamp(y, rotLimit_Y, rotMax_Y);
    mLocalEulerAngles = {x, y, rot_Z};
    if (engine::GameObject* model = ObjScene.Get()) model->transform()->SetLocalEulerAngles(mLocalEulerAngles);
}

void LodingSceneControl::OnPressDouble() {
    if (engine::Touches::touchCount() < 2) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 a = engine::Touches::GetTouch(0).position;
    const engine::Vector2 b = engine::Touches::GetTouch(1).position;
    // Each axis is divided by the screen size, so the distance does not depend on the resolution.
    const float distance = engine::Vector2::Distance({a.x / w, a.y / h}, {b.x / w, b.y / h});
    if (engine::GameObject* model = ObjScene.Get()) {
        engine::Transform* t = model->transform();
        engine::Vector3 p = t->localPosition();
        // Only the change since the last step counts: fingers spreading from 0.4 to 0.5 lower z by
        // 0.1.
        p.z += mTouchesRange - distance;
        t->SetLocalPosition(p);
    }
    mTouchesRange = distance;
}

void LodingSceneControl::ShowScene() {
    base::LogInfo("Show");
    if (engine::GameObject* model = ObjScene.Get()) model->SetActive(true);
}

void LodingSceneControl::CloseScene() {
    if (engine::GameObject* model = ObjScene.Get()) engine::Object::Destroy(model);
    engine::Object::Destroy(gameObject());
    engine::Gyroscope::SetEnabled(false);
}

// ---- TweenLevelUp -----------------------------------------------------------------------------

void TweenLevelUp::Init(int32_t before_exp, int32_t add_exp, std::vector<int32_t> up_exps, int32_t id) {
    m_before_exp = before_exp;
    m_add_exp = add_exp;
    m_up_exps = std::move(up_exps);
    m_id = id;
    m_now_exp = before_exp;
    m_now_add_level = 0;
    m_nodes.clear();
    const int64_t total = static_cast<int64_t>(before_exp) + add_exp;
    if (add_exp > 0) {
        // The nodes are the running totals that the run reaches. With 30 before, 100 added and
        // requirements 50, 60, 100 the total is 130, so 50 and 110 are kept and 210 ends the loop;
        // the run then lasts 2 + 1.5 = 3.5 seconds.
        int64_t sum = 0;
        for (int32_t up : m_up_exps) {
            sum += up;
            if (sum > total) break;
            m_nodes.push_back(static_cast<int32_t>(sum));
            if (sum == total) break;
        }
    }
    m_time_total = static_cast<float>(m_nodes.size()) + 1.5f;
    if (add_exp < 50) m_time_total *= 0.5f;
    m_time_left = 0;
    m_started = true;
}

int32_t TweenLevelUp::Requirement(size_t level) const {
    // A list shorter than the levels passed would have ended the run; an empty one shows 0.
    if (m_up_exps.empty()) return 0;
    return m_up_exps[std::min(level, m_up_exps.size() - 1)];
}

void TweenLevelUp::Update() {
    if (m_started) Step(engine::Time::deltaTime());
}

void TweenLevelUp::Step(float deltaTime) {
    if (!m_started) return;
    bool finished = false;
    m_time_left += deltaTime;
    if (m_time_left > m_time_total) {
        m_time_left = m_time_total;
        finished = true;
    }
    m_now_exp = m_before_exp + static_cast<int32_t>(static_cast<float>(m_add_exp) * m_time_left / m_time_total);
    if (m_on_update) {
        // Past a level-up the bar counts from the last node: at 80, with node 50 passed, it shows
        // 30 of the second requirement.
        if (m_now_add_level == 0)
            m_on_update(m_now_exp, Requirement(0), m_id);
        else
            m_on_update(m_now_exp - m_nodes[static_cast<size_t>(m_now_add_level) - 1],
                        Requirement(static_cast<size_t>(m_now_add_level)), m_id);
    }
    // One level-up a frame while running; the last frame reports every level still reached, so
    // none is lost when several fall into it.
    do {
        if (static_cast<size_t>(m_now_add_level) >= m_nodes.size() ||
            m_now_exp < m_nodes[static_cast<size_t>(m_now_add_level)])
            break;
        ++m_now_add_level;
        if (m_on_level_up) m_on_level_up(m_now_add_level, m_id);
    } while (finished);
    // Passing the last listed level ends the run even with time left. The flag is cleared before
    // the callback, so the callback can call Init to start another run.
    if (finished || static_cast<size_t>(m_now_add_level) >= m_up_exps.size()) {
        m_started = false;
        if (m_on_end) m_on_end(m_id);
    }
}
