/*
 * Moves the camera object through eased swings around a stored origin until the shake's time is
 * up, then puts it back and destroys the component. Shake sets the values and rewinds the clocks;
 * Update feeds Quake, which picks a target for each swing and follows it with SpringFly. Quake and
 * Stop call Start first, so the origin is known before either uses it.
 */
#include "battle/view/render/XShake.h"

#include <cmath>
#include <numbers>

#include "battle/view/render/RtsCamera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

XShake* XShake::Shake(engine::GameObject* cameraObject, float timeLength, float shakeRange, float frequency,
                      float damping) {
    if (!cameraObject) return nullptr;
    XShake* shake = cameraObject->GetOrAddComponent<XShake>();
    shake->TimeLength = timeLength;
    shake->ShakeRange = shakeRange;
    shake->Frequency = frequency;
    shake->Damping = damping;
    shake->m_elapse = 0;
    shake->m_springTime = 0;
    shake->m_done = false;
    return shake;
}

void XShake::Start() {
    // A second pass would take a displaced position as the origin.
    if (m_started) return;
    m_started = true;
    m_camera = GetComponent<RtsCamera>();
    if (RtsCamera* camera = m_camera.Get()) camera->SetEnabled(false);
    m_elapse = 0;
    m_origin = transform()->position();
}

void XShake::Update() { Quake(engine::Time::deltaTime()); }

void XShake::Quake(float dt) {
    Start();
    if (m_done) return;
    engine::Transform* t = transform();
    // Tested before the cosine below divides by TimeLength, so the zero set by Stop ends the shake
    // here.
    if (m_elapse >= TimeLength) {
        t->SetPosition(m_origin);
        if (RtsCamera* camera = m_camera.Get()) camera->SetEnabled(true);
        m_done = true;
        engine::Object::Destroy(this);
        return;
    }
    if (m_springTime >= Frequency || RealEqual(m_springTime, 0)) {
        // Grows before use: 0.05 with damping 1.15 gives swings of 0.0575, then about 0.066.
        Frequency *= Damping;
        float amp = std::cos(m_elapse / TimeLength * std::numbers::pi_v<float> * 0.5f) * ShakeRange;
        // Above the origin in z, the next target lies below it, so swings alternate.
        if (t->position().z > m_origin.z) amp = -amp;
        const float s = RandomChoose(1, -1);
        m_springStart = t->position();
        m_springTarget = m_origin + engine::Vector3{amp * s * 0.05f, amp * 0.7f, amp};
        m_springTime = 0;
    }
    t->SetPosition(SpringFly(m_springStart, m_springTarget, Frequency, m_springTime));
    m_elapse += dt;
    m_springTime += dt;
}

void XShake::Stop() {
    Start();
    transform()->SetPosition(m_origin);
    TimeLength = 0;
}

engine::Vector3 XShake::SpringFly(engine::Vector3 start, engine::Vector3 target, float total, float elapsed) {
    if (elapsed <= 0) return start;
    if (elapsed >= total) return target;
    const float t = elapsed / total;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    // Speed is zero at both ends: a quarter of the time covers about 0.09 of the way, half covers
    // 0.5.
    return start + (target - start) * (t - std::sin(twoPi * t) / twoPi);
}

float XShake::RandomChoose(float a, float b) { return engine::Random::Range(0, 2) == 0 ? a : b; }

bool XShake::RealEqual(float a, float b) { return std::fabs(a - b) < Epsilon; }
