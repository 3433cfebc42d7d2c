#pragma once
// The battle camera's shake: swings of growing length about the camera's place when the shake
// began, their size falling off over the shake's time, the camera controller held off meanwhile.
// One per camera; a new request restarts it from its first origin. Stop puts the camera back at
// once; the component goes in the next frame.
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Vector3.h"

class RtsCamera;

class XShake : public engine::MonoBehaviour {
public:
    static constexpr float Epsilon = 0.0001f;

    XShake() = default;
    XShake(const XShake&) = default;

    float TimeLength = 1.5f;
    float ShakeRange = 2.0f;
    float Frequency = 0.05f;
    float Damping = 1.15f;

    // Puts a shake on the camera object (or restarts the one there) with these values.
    static XShake* Shake(engine::GameObject* cameraObject, float timeLength, float shakeRange, float frequency,
                         float damping);
    void Stop();
    // One frame of the shake, frame time dt.
    void Quake(float dt);
    static engine::Vector3 SpringFly(engine::Vector3 start, engine::Vector3 target, float total, float elapsed);
    static float RandomChoose(float a, float b);
    static bool RealEqual(float a, float b);

    engine::Vector3 Origin() const { return m_origin; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<RtsCamera> m_camera;
    engine::Vector3 m_origin;
    float m_elapse = 0;
    engine::Vector3 m_springStart;
    engine::Vector3 m_springTarget;
    float m_springTime = 0;
    bool m_started = false;
    bool m_done = false;
};
