/*
 * Moves one object along a precomputed arc again and again. Reset solves the whole flight once,
 * Update works out each position from the elapsed time instead of adding up steps, and the end of
 * a flight calls Reset, which reads both ends anew.
 */
#include "devtools/scenes/TestFly.h"

#include <cmath>

#include "base/Fix64.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void TestFly::Reset() {
    m_flying = false;
    if (!source || !target) return;
    targetPos = target->localPosition();
    origPos = source->localPosition();
    const float d = engine::Vector3::Distance(targetPos, origPos);
    t1 = d / Speed;
    t0 = 0.0f;
    // No distance or no speed: there is no flight to make.
    if (!(d > 0.0f) || !(Speed > 0.0f) || !std::isfinite(t1) || !(t1 > 0.0f)) return;
    spd.x = (targetPos.x - origPos.x) / t1;
    spd.z = (targetPos.z - origPos.z) / t1;
    const float r = angle * 0.017453292f;
    const Fix64 fixedAngle(r);
    // A slope at the cosine's zero has no finite flight.
    if (Fix64::Cos(fixedAngle).RawValue() == 0) return;
    const float slope = static_cast<float>(Fix64::Tan(fixedAngle));
    spd.y = Speed * slope;
    // Solved so that the height meets the target's at t1: 10 units on the level at speed 5 give t1
    // = 2, spd.y about 4.2 and g about -4.2.
    g = (targetPos.y - origPos.y - spd.y * t1) * 2.0f / (t1 * t1);
    m_flying = std::isfinite(spd.y) && std::isfinite(g);
}

void TestFly::Update() {
    if (!m_flying || !BulletTr) return;
    t0 += engine::Time::deltaTime();
    BulletTr->SetPosition(
        {origPos.x + t0 * spd.x, origPos.y + t0 * spd.y + (t0 * (t0 * g)) * 0.5f, origPos.z + t0 * spd.z});
    if (t0 >= t1) Reset();
}
