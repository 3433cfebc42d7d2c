/*
 * Runs tweens: values moved over time by closures that read, write and measure them. The makers
 * build a TweenCore and register it with the engine's TweenService, whose OnUpdate passes each
 * frame's time to Advance. Advance handles delay, loops and callbacks, and ApplyShare gives the
 * eased share to the setter or moves a sequence's members through SequenceGoto. A Tween handle
 * shares its core with the service, so settings and kills act on the running tween. Callbacks may
 * kill or create tweens, so active is checked again after them and lists are walked as copies.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Object.h"
#include "engine/Service.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {

// The whole state of one tween or sequence, kept alive by its handles, by the service's list while
// it runs and by the sequence that holds it.
struct TweenCore {
    float duration = 0;
    float delay = 0;
    // -1 means endless; SetLoops never stores 0.
    int32_t loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool autoKill = true;
    bool speedBased = false;
    bool hasTarget = false;
    LifeToken target;
    // Read only after target.Alive() has said that the object still exists, because the pointer
    // itself cannot tell.
    const Object* targetPtr = nullptr;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    bool active = true;
    bool playing = true;
    bool started = false;
    // Separate from active: without autoKill a finished tween is complete but still active, which
    // is what lets Restart run it again.
    bool complete = false;
    bool inSequence = false;
    int64_t createdFrame = -1;
    float delayRun = 0;
    float position = 0;  // seconds into the current loop
    int32_t completedLoops = 0;

    // Value tweens.
    std::function<void()> capture;                         // takes the start value
    std::function<void(float share, int32_t loop)> apply;  // eased share of the loop
    // Measures from the captured start value, so capture has to run first.
    std::function<float()> distance;                       // for speed-based tweens

    // Sequences.
    bool isSequence = false;
    // Holds either a tween or a callback, placed at seconds from the sequence's start.
    struct Item {
        float at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
        // How much of the sequence's time this member has already been given; the next step passes
        // on only the difference.
        float consumed = 0;
    };
    std::vector<Item> items;
    // Where Join places its tween: beside the last one appended.
    float lastAppendStart = 0;
};

}  // namespace detail

using detail::TweenCore;

namespace {

constexpr float kPi = 3.14159265358979323846f;

struct TweenService : EngineService {
    std::vector<std::shared_ptr<TweenCore>> list;
    float timeScale = 1;
    void OnUpdate() override;
};

// Null without a current engine, so callers must have an answer for that case.
TweenService* Service() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<TweenService>() : nullptr;
}

// A failing callback is logged and not passed on, so one bad tween does not stop the others in the
// same frame.
void Call(const std::function<void()>& f, const char* what) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        base::LogError(std::string("A tween's ") + what + " callback failed: " + e.what());
    }
}

// Declared early because the two call each other: a sequence's length depends on its members,
// which may be sequences.
float TotalOf(const TweenCore& c);

float SequenceDuration(const TweenCore& c) {
    float d = 0;
    // The length is the latest end, not the sum: members of 2 seconds at 0 and 3 seconds at 1 give
    // 4. A callback has no length but still counts, so one at 5 stretches the sequence to 5.
    for (const auto& item : c.items) d = std::max(d, item.at + (item.tween ? TotalOf(*item.tween) : 0.0f));
    return d;
}

float LoopDuration(const TweenCore& c) { return c.isSequence ? SequenceDuration(c) : c.duration; }

// Delay and every loop; an endless tween counts one loop.
float TotalOf(const TweenCore& c) { return c.delay + LoopDuration(c) * static_cast<float>(c.loops < 0 ? 1 : c.loops); }

void Kill(TweenCore& c, bool callbacks) {
    if (!c.active) return;
    // Cleared before the callback, so a kill from inside onKill returns at once and the callback
    // runs one time. Members are killed without their own kill callbacks.
    c.active = false;
    if (callbacks) Call(c.onKill, "kill");
    for (auto& item : c.items)
        if (item.tween) Kill(*item.tween, false);
}

void ApplyShare(TweenCore& c, float t);

// Moves a sequence's members to the sequence's time.
void SequenceGoto(TweenCore& c, float time);

void Advance(TweenCore& c, float dt);

void ApplyShare(TweenCore& c, float t) {
    // Yoyo plays odd loops backwards: after one finished loop a t of 0.25 becomes a share of 0.75.
    // The ease is taken of the mirrored share, so the way back retraces the same curve.
    const bool backwards = c.loopType == LoopType::Yoyo && (c.completedLoops % 2) == 1;
    const float share = backwards ? 1 - t : t;
    if (c.isSequence) {
        SequenceGoto(c, share * SequenceDuration(c));
        return;
    }
    if (c.apply) {
        try {
            // Only incremental loops pass the loop number; for the others the setter works from
            // the same start and end in each loop.
            c.apply(Evaluate(c.ease, share), c.loopType == LoopType::Incremental ? c.completedLoops : 0);
        } catch (const std::exception& e) {
            base::LogError(std::string("A tween's setter failed: ") + e.what());
            // A setter that throws once ends the tween, so it does not log the same failure on
            // each frame.
            Kill(c, false);
        }
    }
}

void SequenceGoto(TweenCore& c, float time) {
    for (auto& item : c.items) {
        if (item.callback) {
            if (!item.fired && time >= item.at) {
                // Set before the call, so each pass over the sequence runs the callback once
                // although later steps are also past its time.
                item.fired = true;
                Call(item.callback, "sequence");
            }
            continue;
        }
        if (!item.tween) continue;
        if (time < item.at) continue;
        const float total = TotalOf(*item.tween);
        // Capped at the member's total. A member of 2 seconds at 1 is given 0.5 when the sequence
        // reaches 1.5, and the remaining 1.5 when it reaches 4.
        const float local = std::min(time - item.at, total);
        // The second test is for a member of no length: its local time never exceeds what it
        // consumed, yet it must be advanced once to complete.
        if (local > item.consumed || (!item.tween->complete && local >= total)) {
            Advance(*item.tween, local - item.consumed);
            item.consumed = local;
        }
    }
}

// Walks backwards so that the earliest member writes last. With one value moved 0 to 5 and then 5
// to 10, the second member puts back 5 and the first then 0; walking forwards would leave 5.
void ResetForLoop(TweenCore& c) {
    // Members start over from their start values (kept from their first run).
    for (auto it = c.items.rbegin(); it != c.items.rend(); ++it) {
        it->fired = false;
        it->consumed = 0;
        if (TweenCore* t = it->tween.get()) {
            if (t->started) {
                // Cleared before the share is applied: with an odd count a yoyo member would take
                // share 0 as its far end.
                t->completedLoops = 0;
                ApplyShare(*t, 0);
            }
            t->position = 0;
            t->delayRun = 0;
            t->complete = false;
            t->active = true;
            t->completedLoops = 0;
        }
    }
}

// Moves one tween on by dt seconds. The steps depend on their order: target, delay, start value,
// speed, then loops.
void Advance(TweenCore& c, float dt) {
    if (!c.active || c.complete) return;
    // Checked before any closure runs, because the makers' closures hold plain pointers to the
    // target.
    if (c.hasTarget && !c.target.Alive()) {
        Kill(c, false);
        return;
    }
    if (!c.started) {
        c.delayRun += dt;
        if (c.delayRun < c.delay) return;
        // Only the time beyond the delay goes into the first loop: with a delay of 0.5, 0.45
        // waited and a step of 0.1, that is 0.05.
        dt = c.delayRun - c.delay;
        c.started = true;
        if (c.capture) {
            try {
                // The start value is taken here and not when the tween is made, so changes made
                // during the delay count.
                c.capture();
            } catch (const std::exception& e) {
                base::LogError(std::string("A tween's getter failed: ") + e.what());
                Kill(c, false);
                return;
            }
        }
        // Until now duration held a speed in units per second: a distance of 10 at speed 5 becomes
        // 2 seconds. A speed of 0 gives no length. started is already set, so the conversion
        // happens once.
        if (c.speedBased && c.distance) c.duration = c.duration > 0 ? c.distance() / c.duration : 0;
        Call(c.onStart, "start");
        // The start callback may have killed the tween.
        if (!c.active) return;
    }
    // Read after the speed was converted, since that changes the length.
    const float loopDuration = LoopDuration(c);
    c.position += dt;
    // A long step can finish several loops: with loops of 1 second and a step of 2.5, two loops
    // end with their step callbacks and 0.5 is left for the third.
    while (c.position >= loopDuration) {
        // Puts the value exactly on the loop's end. It comes before the count goes up, because the
        // count decides a yoyo's direction.
        ApplyShare(c, 1);
        if (!c.active) return;
        ++c.completedLoops;
        Call(c.onStepComplete, "step");
        if (!c.active) return;
        if (c.loops >= 0 && c.completedLoops >= c.loops) {
            c.complete = true;
            // Drops the overshoot, so Elapsed() reports exactly one loop's length at the end.
            c.position = loopDuration;
            Call(c.onUpdate, "update");
            Call(c.onComplete, "complete");
            // A sequence's member stays active after completing, because the sequence may loop and
            // need it again. For the others the kill callback follows the complete callback.
            if (c.autoKill && !c.inSequence) Kill(c, true);
            return;
        }
        if (loopDuration <= 0) {  // an endless loop of no length: once per step
            c.position = 0;
            // Without leaving here, a position of 0 would satisfy the loop condition forever.
            break;
        }
        c.position -= loopDuration;
        if (c.isSequence) ResetForLoop(c);
    }
    // A loop without length has no share to work out; it sits at its end, which also avoids
    // dividing by zero.
    ApplyShare(c, loopDuration > 0 ? c.position / loopDuration : 1);
    if (c.active) Call(c.onUpdate, "update");
}

void TweenService::OnUpdate() {
    const float scaled = Time::deltaTime() * timeScale;
    const float real = Time::unscaledDeltaTime() * timeScale;
    const int64_t frame = Time::frameCount();
    // Callbacks can add tweens to list, which would invalidate its iterators. The copied pointers
    // also keep each core alive until its step is over.
    const std::vector<std::shared_ptr<TweenCore>> snapshot = list;
    for (const auto& core : snapshot) {
        // Members are moved by their sequence; advancing them here as well would run them twice as
        // fast.
        if (!core->active || core->inSequence || !core->playing) continue;
        if (core->createdFrame == frame) continue;  // first moves in the frame after it was made
        Advance(*core, core->realTime ? real : scaled);
    }
    // Paused tweens stay listed, and so do finished ones without autoKill. A tween adopted by a
    // sequence leaves and lives on through the sequence's item.
    std::erase_if(list, [](const std::shared_ptr<TweenCore>& c) { return !c->active || c->inSequence; });
}

std::shared_ptr<TweenCore> NewCore(float duration) {
    auto core = std::make_shared<TweenCore>();
    // A negative duration becomes 0, so the tween ends in its first step after any delay.
    core->duration = std::max(duration, 0.0f);
    if (TweenService* s = Service()) {
        core->createdFrame = Time::frameCount();
        s->list.push_back(core);
    } else {
        core->active = false;  // no engine: nothing would ever run it
    }
    return core;
}

// Builds a value tween from a type's own arithmetic: lerp blends, add adds or subtracts by its
// sign, dist measures for speed-based tweens.
template <class V, class Lerp, class Add, class Dist>
Tween MakeValue(std::function<V()> getter, std::function<void(V)> setter, V end, float duration, Lerp lerp, Add add,
                Dist dist) {
    auto core = NewCore(duration);
    // One value shared by the three closures: capture fills it, apply and distance read it.
    auto start = std::make_shared<V>();
    core->capture = [getter, start] { *start = getter(); };
    core->apply = [setter, start, end, lerp, add](float share, int32_t loop) {
        V from = *start;
        V to = end;
        for (int32_t i = 0; i < loop; ++i) {  // incremental loops move on by the whole change
            // Adding with sign -1 gives the change from start to end. From 0 to 10 in loop 2 the
            // range moves to 10..20 and then 20..30, so half way the value is 25.
            const V step = add(to, from, -1);
            from = to;
            to = add(to, step, 1);
        }
        setter(lerp(from, to, share));
    };
    core->distance = [start, end, dist] { return dist(*start, end); };
    return Tween(core);
}

// Not limited to the range, so an ease that overshoots carries the value past its end and back.
float LerpF(float a, float b, float t) { return a + (b - a) * t; }

Tween Float(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue<float>(
        std::move(g), std::move(s), end, d, LerpF, [](float a, float b, float sign) { return a + b * sign; },
        [](float a, float b) { return std::fabs(b - a); });
}

Tween Vec3(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return MakeValue<Vector3>(
        std::move(g), std::move(s), end, d, [](Vector3 a, Vector3 b, float t) { return a + (b - a) * t; },
        [](Vector3 a, Vector3 b, float sign) { return a + b * sign; },
        [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b); });
}

// The signed short way round between two angles in degrees: from 350 to 10 is 20, from 10 to 350
// is -20. Exactly half a turn keeps its sign.
float WrapDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Limits the input only; the Back eases still return values below 0 or above 1 on the way.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::Unset:
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::OutBounce: {
            // Four parabolas, each shifted to its own lowest point. n1 is d1 squared, so the first
            // reaches exactly 1 at t = 1 / d1; the later ones dip to 0.75, 0.9375 and 0.984375 and
            // come back to 1.
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    // Reached for a value outside the enumeration, which then acts as linear.
    return t;
}

// ---- the handle

Tween& Tween::SetEase(Ease ease) {
    // An empty handle ignores the call, as in the setters below. So a chain on the empty tween
    // that Tweens::Move returns for a null transform does nothing.
    if (m_core) m_core->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int32_t loops, LoopType type) {
    if (m_core) {
        // Any negative count means endless, and 0 is taken as 1.
        m_core->loops = loops < 0 ? -1 : std::max(loops, 1);
        m_core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (m_core) m_core->delay = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (m_core) m_core->realTime = realTime;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    // A null target changes nothing: a target set earlier stays.
    if (m_core && target) {
        m_core->hasTarget = true;
        m_core->target = target->Life();
        m_core->targetPtr = target;
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (m_core) m_core->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
    // Has to be set before the tween starts, since Advance converts the speed to a duration at
    // that moment.
    if (m_core) m_core->speedBased = speedBased;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
    if (m_core) m_core->onStart = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (m_core) m_core->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
    if (m_core) m_core->onStepComplete = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (m_core) m_core->onComplete = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    if (m_core) m_core->onKill = std::move(f);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!m_core || !m_core->active) return;
    // With autoKill on, completing already kills the tween; the kill below then finds it inactive,
    // so onKill still runs once.
    if (complete) Complete();
    // Qualified because the member of the same name hides the free function.
    engine::Kill(*m_core, true);
}

void Tween::Pause() {
    // Stops only the service's steps: Complete() still runs a paused tween to its end.
    if (m_core) m_core->playing = false;
}
void Tween::Play() {
    if (m_core) m_core->playing = true;
}

void Tween::Restart() {
    // A killed tween cannot come back, and autoKill kills at completion; to replay a finished
    // tween, switch autoKill off first.
    if (!m_core || !m_core->active) return;
    TweenCore& c = *m_core;
    if (c.started) {
        // Cleared before the share is applied, so a yoyo stopped on its way back returns to its
        // start and not to its far end.
        c.completedLoops = 0;
        ApplyShare(c, 0);
    }
    if (c.isSequence) ResetForLoop(c);
    c.position = 0;
    c.delayRun = 0;
    c.completedLoops = 0;
    c.complete = false;
    c.playing = true;
}

void Tween::Complete() {
    if (!m_core || !m_core->active || m_core->complete) return;
    TweenCore& c = *m_core;
    if (c.loops < 0) {
        // An endless tween ends at the end of its current loop.
        c.loops = c.completedLoops + 1;
    }
    // More than all that is left: Advance runs every remaining loop and stops at the end.
    Advance(c, TotalOf(c) + 1.0f);
}

bool Tween::IsActive() const { return m_core && m_core->active; }
bool Tween::IsPlaying() const { return IsActive() && m_core->playing && !m_core->complete; }
bool Tween::IsComplete() const { return m_core && m_core->complete; }
// One loop's length, without delay or loop count. Before a speed-based tween starts this is still
// its speed.
float Tween::Duration() const { return m_core ? LoopDuration(*m_core) : 0; }
// Seconds into the current loop, not over all loops.
float Tween::Elapsed() const { return m_core ? m_core->position : 0; }
int32_t Tween::CompletedLoops() const { return m_core ? m_core->completedLoops : 0; }

// ---- sequences

namespace {
void Adopt(TweenCore& seq, const Tween& t, float at) {
    // Refuses a dead tween and the sequence itself, whose length would otherwise depend on itself
    // without end.
    if (!t.core() || !t.core()->active || t.core().get() == &seq) return;
    // From here on the service skips the tween and drops it at its next update; the item keeps it
    // alive.
    t.core()->inSequence = true;
    seq.items.push_back({at, t.core(), nullptr, false, 0});
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (m_core) {
        // Taken before the tween is added, so it is the present end: appending 1 second and then 2
        // seconds starts them at 0 and 1, and a Join then starts at 1 too.
        const float at = SequenceDuration(*m_core);
        m_core->lastAppendStart = at;
        Adopt(*m_core, tween, at);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (m_core) Adopt(*m_core, tween, m_core->lastAppendStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    // Leaves lastAppendStart alone, so a later Join still goes beside the last appended tween.
    if (m_core) Adopt(*m_core, tween, std::max(atSeconds, 0.0f));
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (!m_core || !tween.core()) return *this;
    const float shift = TotalOf(*tween.core());
    for (auto& item : m_core->items) item.at += shift;
    // Moved with the items, so Join still finds the tween it belongs beside.
    m_core->lastAppendStart += shift;
    Adopt(*m_core, tween, 0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (m_core) {
        // An empty tween holds the time.
        auto gap = std::make_shared<TweenCore>();
        gap->duration = std::max(seconds, 0.0f);
        // The gap is never registered with the service; only its length matters, and its sequence
        // advances it.
        gap->inSequence = true;
        const float at = SequenceDuration(*m_core);
        m_core->lastAppendStart = at;
        m_core->items.push_back({at, gap, nullptr, false, 0});
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Items are visited in the order added, so in the step that reaches this time the members
    // added earlier have moved first.
    if (m_core) m_core->items.push_back({SequenceDuration(*m_core), nullptr, std::move(callback), false, 0});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    // A time past the present end makes the sequence longer, and the next Append starts after it.
    if (m_core) m_core->items.push_back({std::max(atSeconds, 0.0f), nullptr, std::move(callback), false, 0});
    return *this;
}

// ---- makers

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return Float(std::move(g), std::move(s), end, d);
}

Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return MakeValue<Vector2>(
        std::move(g), std::move(s), end, d, [](Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); },
        [](Vector2 a, Vector2 b, float sign) { return a + b * sign; },
        [](Vector2 a, Vector2 b) { return Vector2::Distance(a, b); });
}

Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return Vec3(std::move(g), std::move(s), end, d);
}

Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    // Two colours always count as 1 apart, so a speed-based change at speed 2 takes 0.5 seconds.
    return MakeValue<Color>(
        std::move(g), std::move(s), end, d, [](Color a, Color b, float t) { return Color::Lerp(a, b, t); },
        [](Color a, Color b, float sign) {
            return Color(a.r + b.r * sign, a.g + b.g * sign, a.b + b.b * sign, a.a + b.a * sign);
        },
        [](Color, Color) { return 1.0f; });
}

Sequence Tweens::MakeSequence() {
    // The 0 is not the sequence's length; that is worked out from its items whenever it is needed.
    auto core = NewCore(0);
    core->isSequence = true;
    core->ease = Ease::Linear;  // members keep their own eases
    return Sequence(core);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool realTime) {
    // A tween of no length with only a delay: the step that passes the delay also completes it,
    // and onComplete makes the call.
    auto core = NewCore(0);
    core->delay = std::max(delay, 0.0f);
    core->realTime = realTime;
    core->onComplete = std::move(callback);
    return Tween(core);
}

Tween Tweens::Move(Transform* t, Vector3 end, float d) {
    if (!t) return {};
    // The closures keep a plain pointer to t. Setting it as the target makes Advance end the tween
    // before using the pointer once t is gone.
    return Vec3([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, d).SetTarget(t);
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float d) {
    if (!t) return {};
    return Vec3([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, d).SetTarget(t);
}

Tween Tweens::LocalMoveX(Transform* t, float end, float d) {
    if (!t) return {};
    return Float([t] { return t->localPosition().x; },
                 [t](float v) {
                     // Reads the whole position again at each step and changes one axis, so
                     // another tween can move y at the same time.
                     Vector3 p = t->localPosition();
                     p.x = v;
                     t->SetLocalPosition(p);
                 },
                 end, d)
        .SetTarget(t);
}

Tween Tweens::LocalMoveY(Transform* t, float end, float d) {
    if (!t) return {};
    return Float([t] { return t->localPosition().y; },
                 [t](float v) {
                     Vector3 p = t->localPosition();
                     p.y = v;
                     t->SetLocalPosition(p);
                 },
                 end, d)
        .SetTarget(t);
}

namespace {
// Turns each axis the short way round, which the plain blend of MakeValue would not do. No
// distance is set, so the duration stays in seconds even when speed based.
Tween Turn(Transform* t, Vector3 endEuler, float d, bool local) {
    if (!t) return {};
    auto start = std::make_shared<Vector3>();
    auto core = NewCore(d);
    core->capture = [t, start, local] { *start = local ? t->localEulerAngles() : t->eulerAngles(); };
    core->apply = [t, start, endEuler, local](float share, int32_t) {
        const Vector3 s = *start;
        // Starting at 350 with an end of 10, half way is 350 + 20 * 0.5 = 360, not 180.
        const Vector3 v{s.x + WrapDelta(s.x, endEuler.x) * share, s.y + WrapDelta(s.y, endEuler.y) * share,
                        s.z + WrapDelta(s.z, endEuler.z) * share};
        if (local)
            t->SetLocalEulerAngles(v);
        else
            t->SetEulerAngles(v);
    };
    Tween tw(core);
    tw.SetTarget(t);
    return tw;
}
}  // namespace

Tween Tweens::Rotate(Transform* t, Vector3 endEuler, float d) { return Turn(t, endEuler, d, false); }
Tween Tweens::LocalRotate(Transform* t, Vector3 endEuler, float d) { return Turn(t, endEuler, d, true); }

Tween Tweens::Scale(Transform* t, Vector3 end, float d) {
    if (!t) return {};
    return Vec3([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, d).SetTarget(t);
}

Tween Tweens::Scale(Transform* t, float end, float d) { return Scale(t, Vector3{end, end, end}, d); }

int32_t Tweens::Kill(const Object* target, bool complete) {
    TweenService* s = Service();
    if (!s || !target) return 0;
    int32_t n = 0;
    // A copy, because completing or killing runs callbacks that may add tweens to the list.
    const auto snapshot = s->list;
    for (const auto& core : snapshot) {
        // Members are left to their sequence, and Alive() must pass before targetPtr is used
        // below.
        if (!core->active || core->inSequence || !core->hasTarget || !core->target.Alive()) continue;
        // A game object stands for its components too (a move made on its transform).
        const auto* c = dynamic_cast<const Component*>(core->targetPtr);
        // So killing by a game object also ends a move aimed at its transform, but killing by the
        // transform leaves tweens aimed at the game object.
        if (core->targetPtr != target && !(c && c->gameObject() == target)) continue;
        Tween(core).Kill(complete);
        ++n;
    }
    return n;
}

int32_t Tweens::KillAll(bool complete) {
    TweenService* s = Service();
    if (!s) return 0;
    int32_t n = 0;
    const auto snapshot = s->list;
    for (const auto& core : snapshot) {
        if (!core->active || core->inSequence) continue;
        Tween(core).Kill(complete);
        ++n;
    }
    return n;
}

int32_t Tweens::TotalActive() {
    TweenService* s = Service();
    if (!s) return 0;
    // Counted rather than taken from the list's size, because killed and adopted tweens stay
    // listed until the next update.
    return static_cast<int32_t>(
        std::count_if(s->list.begin(), s->list.end(), [](const auto& c) { return c->active && !c->inSequence; }));
}

float Tweens::timeScale() {
    TweenService* s = Service();
    return s ? s->timeScale : 1.0f;
}

void Tweens::SetTimeScale(float scale) {
    // Both kinds of step are multiplied by this, so 0 also freezes tweens that run in real time.
    if (TweenService* s = Service()) s->timeScale = std::max(scale, 0.0f);
}

}  // namespace engine
