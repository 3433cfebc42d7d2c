#pragma once
// The walker of one museum tourist: it walks its navigation agent to a point near a statue or
// plinth, or stands there 3 to 5 s looking at it, then asks its owner for the next destination;
// a tapped statue draws it there at a run, where it looks at the statue for 5 s. Its owner (the
// museum map) hands it the model's animations and the callback at `init`, 0.2 s after the start.
// While the tourists' group is inactive, every start, stop and destination change is skipped.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "museum/map/TouristRandom.h"

namespace engine {
class Animation;
class GameObject;
class NavMeshAgent;
}  // namespace engine

class TouristManAI : public engine::MonoBehaviour {
public:
    using ActionOverDelegate = std::function<void()>;

    static constexpr float kArriveDistance = 1.5f;
    static constexpr float kAttractSpeed = 4;
    static constexpr float kAttractLook = 5;

    TouristManAI() = default;
    TouristManAI(const TouristManAI&) = default;

    engine::GameObject* m_body = nullptr;
    bool m_running = false;
    ActionOverDelegate m_moveOverCallBack;
    engine::Vector3 m_destPosition;
    bool m_firstMove = true;
    engine::Animation* m_animation = nullptr;
    engine::NavMeshAgent* m_navScript = nullptr;
    bool m_attracting = false;
    float m_prevSpeed = 0;
    engine::Sequence m_seq;
    engine::Vector3 m_attractingStatePos;

    // The walkers' shared source, made at the first init unless seeded.
    static museum::TouristRandom& Random();
    static void SeedRandom(uint32_t seed);
    static void ResetRandom();

    void init(engine::GameObject* body, engine::Animation* ani, ActionOverDelegate cb);
    // The first call walks; later ones walk with chance 4 in 10, else stand.
    void autoAction(engine::Vector3 destPos);
    void stand(engine::Vector3 destPos);
    void walk(engine::Vector3 destPos);
    void stopMove(engine::Vector3 destPos);
    void setDestPosition(engine::Vector3 destPos);
    void attractToPosition(engine::Vector3 destPos);
    void stopMoveAndAttract();
    bool isMoving() const;
    engine::Vector2 getCirclePoint(float m_Radius);
    double getRandomValue(double min, double max);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool GroupActive() const;
    void Face(engine::Vector3 point, float duration);
    void SetClipSpeeds(float speed);
    void Wait(float seconds, std::function<void()> then);
};
