#pragma once
// Tweens: a value moved from where it is to an end value over a time, through a getter and a
// setter, with easing, a delay, loops and callbacks; sequences of tweens. The running engine
// advances them once per frame after Update (engine/Service.h): in scaled time, or in real time
// for a tween set to SetUpdate(true), which keeps running at time scale 0.
//
//   engine::Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.f, 2.f)
//       .SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete([] { ... });
//
// A tween first moves in the first frame that begins after it was made. It takes its start value
// when it first runs (after its delay). A tween linked to an object (SetTarget, or made by a
// shortcut on a component) is killed, without callbacks, when that object is freed. A finished
// tween is killed unless SetAutoKill(false).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Object;
class Transform;

enum class Ease : int32_t {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};
enum class LoopType : int32_t { Restart = 0, Yoyo, Incremental };

// The eased share of a tween's run at t in [0, 1] (OutQuad is the default ease).
float Evaluate(Ease ease, float t);

namespace detail {
struct TweenCore;
}

// A handle; copies refer to the same tween. Every call on a killed tween does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // loops = -1 repeats for ever; 1 (the default) runs once.
    Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // True: real time, running at time scale 0 too.
    Tween& SetUpdate(bool realTime);
    Tween& SetTarget(const Object* target);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetSpeedBased(bool speedBased);  // the duration is then units per second
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // complete = true jumps to the end first and runs OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();
    // Jumps to the end of every loop (an endless loop ends at the end of its current loop).
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration() const;
    // Seconds run in the current loop.
    float Elapsed() const;
    int32_t CompletedLoops() const;

    const std::shared_ptr<detail::TweenCore>& core() const { return m_core; }
    explicit operator bool() const { return IsActive(); }

protected:
    std::shared_ptr<detail::TweenCore> m_core;
};

// A timeline of tweens: appended ones run one after another, joined ones beside the last
// appended, inserted ones at a given time. A tween put in a sequence is driven only by it. A
// looping sequence starts each loop over from its members' start values (Yoyo is taken as Restart).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
    static Sequence MakeSequence();
    // A callback after the delay (scaled time unless realTime).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool realTime = false);

    // Shortcuts on a transform, linked to it.
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    // Euler angles, the shortest way round.
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration);
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float end, float duration);

    // Kills the tweens linked to the object (for a game object, also those linked to its
    // components); the number killed.
    static int32_t Kill(const Object* target, bool complete = false);
    static int32_t KillAll(bool complete = false);
    // Tweens alive (running, paused or waiting for their delay), sequences' members not counted.
    static int32_t TotalActive();
    // A factor on every tween's time (scaled or real).
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine
