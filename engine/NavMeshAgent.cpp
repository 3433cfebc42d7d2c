/*
 * Walks the agent toward its destination one step per Update. SetDestination only records the
 * target; the next Update clears the pending mark, even while stopped. Arriving does not drop the
 * path, so hasPath stays true.
 */
#include "engine/NavMeshAgent.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        return false;
    }
    m_destination = target;
    m_hasPath = true;
    m_pathPending = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!m_hasPath) {
        return 0;
    }
    return Vector3::Distance(transform()->position(), m_destination);
}

void NavMeshAgent::Update() {
    // Cleared first, so every early return below reports no movement.
    m_velocity = Vector3::zero();
    if (!m_hasPath) {
        return;
    }
    m_pathPending = false;
    if (m_stopped || speed <= 0) {
        return;
    }
    Transform* t = transform();
    const Vector3 here = t->position();
    const Vector3 toTarget = m_destination - here;
    const float left = toTarget.magnitude();
    // The second test keeps the divisions by `left` away from zero when stoppingDistance is
    // negative.
    if (left <= stoppingDistance || left <= 0) {
        return;
    }
    const float dt = Time::deltaTime();
    if (dt <= 0) {
        return;
    }
    // Never past the stopping distance: an agent that overshoots would turn back every frame.
    const float step = std::min(speed * dt, left - stoppingDistance);
    // At speed 3.5, a frame of 0.1 and 5 units left, the step is 0.35, or 7% of toTarget.
    t->SetPosition(here + toTarget * (step / left));
    m_velocity = toTarget * (speed / left);
}

void NavMeshAgent::OnDisable() { m_velocity = Vector3::zero(); }

}  // namespace engine
