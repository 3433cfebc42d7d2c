#pragma once
// A navigation agent without a navigation surface: it walks a straight line toward its
// destination at `speed` units a second of scaled frame time and stops once it is within
// `stoppingDistance`. The path of a new destination is ready at the agent's next Update
// (`pathPending` until then), as a real agent computes it over frames.
//
//   auto* agent = obj->AddComponent<engine::NavMeshAgent>();
//   agent->speed = 0.5f;
//   agent->SetDestination({3, 0, 4});
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class NavMeshAgent : public MonoBehaviour {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent&) = default;

    float speed = 3.5f;
    float stoppingDistance = 0;

    // Sets the target; refused (false) while the agent is switched off.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return m_destination; }

    // Stop holds the agent where it is (the path is kept); Resume walks on.
    void Stop() { m_stopped = true; }
    void Resume() { m_stopped = false; }
    bool isStopped() const { return m_stopped; }

    bool hasPath() const { return m_hasPath; }
    bool pathPending() const { return m_pathPending; }
    // Distance left to the destination along the straight line; 0 without a path.
    float remainingDistance() const;
    // The movement of the last frame in units a second; zero while stopped, off or arrived.
    Vector3 velocity() const { return m_velocity; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    Vector3 m_destination;
    Vector3 m_velocity;
    bool m_stopped = false;
    bool m_hasPath = false;
    bool m_pathPending = false;
};

}  // namespace engine
