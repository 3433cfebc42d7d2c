/*
 * Moves one tourist between destinations that its owner supplies through `autoAction` and
 * `attractToPosition`. A trip starts in `setDestPosition`, `Update` notices the arrival, and the
 * callback given to `init` asks the owner for the next point; a stand reaches the same callback
 * through a timed sequence. One sequence, `m_seq`, carries the pause, so it is killed before a new
 * pause or an attraction starts. The random draws come from one source shared by the walkers.
 */
#include "museum/map/TouristManAI.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/ClientKept.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"

namespace {

// Every clip a tourist model carries.
constexpr const char* kClips[] = {"run", "stand1", "stand2", "stand3"};
constexpr float kTwoPi = 6.2831855f;
constexpr float kRadToDeg = 57.29578f;

// The walkers draw from one source per client, which lives as long as the client.
struct WalkerSource {
    std::optional<museum::TouristRandom> source;
};
std::optional<museum::TouristRandom>& Source() { return ClientKept<WalkerSource>().source; }

}  // namespace

museum::TouristRandom& TouristManAI::Random() {
    // Made on the first draw, so a seed set earlier through SeedRandom stays in force.
    if (!Source()) Source().emplace(museum::TouristRandom::TimeSeed());
    return *Source();
}

void TouristManAI::SeedRandom(uint32_t seed) { Source().emplace(seed); }

void TouristManAI::ResetRandom() { Source().reset(); }

void TouristManAI::Start() {
    m_navScript = gameObject()->GetComponent<engine::NavMeshAgent>();
    m_seq = engine::Tweens::MakeSequence();
}

void TouristManAI::OnDestroy() { m_seq.Kill(); }

void TouristManAI::init(engine::GameObject* body, engine::Animation* ani, ActionOverDelegate cb) {
    m_body = body;
    m_animation = ani;
    // Next(2) gives 0 or 1, so about half of the walkers lose their certain first walk and may
    // begin with a stand.
    if (Random().Next(2) == 1) m_firstMove = false;
    m_moveOverCallBack = std::move(cb);
}

engine::Vector2 TouristManAI::getCirclePoint(float m_Radius) {
    // The angle is random but the radius is fixed: the point lies on the circle, not inside it.
    // Angle 0 with radius 0.4 gives (0.4, 0).
    const auto angle = static_cast<float>(getRandomValue(0, kTwoPi));
    return {std::cos(angle) * m_Radius, std::sin(angle) * m_Radius};
}

double TouristManAI::getRandomValue(double min, double max) { return (max - min) * Random().NextDouble() + min; }

void TouristManAI::autoAction(engine::Vector3 destPos) {
    const engine::Vector2 c = getCirclePoint(0.4f);
    const engine::Vector3 point = destPos + engine::Vector3{c.x, 0, c.y};
    if (m_firstMove || Random().Next(0, 10) > 5) {
        m_firstMove = false;
        walk(point);
    } else {
        stand(point);
    }
}

void TouristManAI::walk(engine::Vector3 destPos) {
    // Stops and turns first; setDestPosition then resumes the agent and fades to "run". In the
    // reverse order the walker would be halted again at once.
    stopMove(destPos);
    setDestPosition(destPos);
}

void TouristManAI::stand(engine::Vector3 destPos) {
    stopMove(destPos);
    m_seq.Kill();
    Wait(static_cast<float>(Random().Next(3, 6)), [this] {
        if (m_moveOverCallBack) m_moveOverCallBack();
    });
}

void TouristManAI::Wait(float seconds, std::function<void()> then) {
    // Linked to the walker, so that a destroyed tourist's pause never calls back.
    m_seq = engine::Tweens::MakeSequence();
    m_seq.AppendInterval(seconds).AppendCallback(std::move(then));
    m_seq.SetTarget(this);
}

bool TouristManAI::GroupActive() const {
    if (!m_body) return false;
    engine::Transform* parent = m_body->transform()->parent();
    return !parent || parent->gameObject()->activeInHierarchy();
}

void TouristManAI::Face(engine::Vector3 point, float duration) {
    engine::Transform* t = m_body->transform();
    const engine::Vector3 to = point - t->position();
    if (to.x == 0 && to.z == 0) return;
    // Yaw is measured from +z towards +x: an offset of (1, 0, 0) gives 90 degrees, (0, 0, 1) gives
    // 0. An offset without x and z has no heading, hence the return above.
    const float yaw = std::atan2(to.x, to.z) * kRadToDeg;
    engine::Tweens::Rotate(t, {0, yaw, 0}, duration).SetTarget(m_body);
}

void TouristManAI::stopMove(engine::Vector3 destPos) {
    if (!GroupActive()) return;
    if (m_navScript) m_navScript->Stop();
    Face(destPos, 0.5f);
    if (m_animation) m_animation->CrossFade("stand" + std::to_string(Random().Next(1, 4)));
}

void TouristManAI::setDestPosition(engine::Vector3 destPos) {
    if (!GroupActive()) return;
    if (m_navScript) {
        m_navScript->Resume();
        m_navScript->SetDestination(destPos);
    }
    m_destPosition = destPos;
    m_running = true;
    if (m_animation) m_animation->CrossFade("run");
}

void TouristManAI::attractToPosition(engine::Vector3 destPos) {
    // A pause still running would call the owner back in the middle of the attraction and send the
    // walker elsewhere.
    m_seq.Kill();
    if (m_navScript) m_navScript->Stop();
    m_attractingStatePos = destPos;
    const engine::Vector2 c = getCirclePoint(1.1f);
    const engine::Vector3 target = destPos + engine::Vector3{c.x, 0, c.y};
    if (m_navScript) {
        // A second attraction during the first keeps the speed from before the first.
        if (m_navScript->speed < kAttractSpeed) m_prevSpeed = m_navScript->speed;
        m_navScript->speed = kAttractSpeed;
    }
    m_attracting = true;
    setDestPosition(target);
    if (m_animation) m_animation->Play("run");
    SetClipSpeeds(kAttractSpeed);
}

void TouristManAI::stopMoveAndAttract() {
    if (!GroupActive()) return;
    if (m_navScript) m_navScript->Stop();
    // Ends the turn begun by an earlier Face, which targets the body, so that two rotations do not
    // compete.
    engine::Tweens::Kill(m_body);
    Face(m_attractingStatePos, 0.3f);
    if (m_animation) m_animation->CrossFade("stand1");
}

void TouristManAI::SetClipSpeeds(float speed) {
    if (!m_animation) return;
    for (const char* clip : kClips)
        if (engine::AnimationState* state = m_animation->GetState(clip)) state->speed = speed;
}

bool TouristManAI::isMoving() const {
    if (!GroupActive() || !m_navScript || !m_navScript->isActiveAndEnabled()) return false;
    if (m_navScript->pathPending()) return true;
    if (m_navScript->remainingDistance() > m_navScript->stoppingDistance) return true;
    return !(m_navScript->velocity() == engine::Vector3::zero());
}

void TouristManAI::Update() {
    if (!m_running || !m_body) return;
    const float d = engine::Vector3::Distance(m_body->transform()->position(), m_destPosition);
    // Either closeness or a halted agent ends the trip: at a distance of 3 with the agent stopped,
    // the walker still counts as arrived.
    if (d > kArriveDistance && isMoving()) return;
    // Cleared before the callback, which may start the next trip and set it again.
    m_running = false;
    if (m_attracting) {
        stopMoveAndAttract();
        SetClipSpeeds(1);
        m_seq.Kill();
        Wait(kAttractLook, [this] {
            if (m_navScript) m_navScript->speed = m_prevSpeed;
            m_attracting = false;
            if (m_moveOverCallBack) m_moveOverCallBack();
        });
    } else if (m_moveOverCallBack) {
        m_moveOverCallBack();
    }
}
