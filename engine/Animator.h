#pragma once
// Animation headless: what plays, for how long, and the events clips raise by name (sent to the
// object's components through engine/Messages.h). Poses are not computed; a clip may carry a
// sampler that applies its pose (a test or a builder sets one where a pose matters).
//
// Animator: a state machine whose states are entered by named triggers (or Play), each with a
// length, looping or not, a next state when it ends and timed events. Without a controller it
// only remembers what it was asked (triggers, parameters), which is all many panels need.
// Animation: legacy clips by name: play, cross-fade, queue, speed, normalised time, sampling.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"

namespace engine {

struct AnimationEvent {
    float time = 0;        // seconds into the clip
    std::string function;  // the method name sent to the object's components
};

enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEvent> events;
    // Applies the pose at a time (optional).
    std::function<void(GameObject&, float)> sampler;
};

struct AnimatorStateDef {
    std::string name;
    std::string trigger;  // the trigger that enters it from any state ("" none)
    float length = 1;
    bool loop = false;
    std::string next;  // the state entered when it ends ("" stays)
    std::vector<AnimationEvent> events;
};

struct AnimatorController {
    std::string defaultState;  // entered when the animator first runs
    std::vector<AnimatorStateDef> states;
};

enum class AnimatorUpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public MonoBehaviour {
public:
    Animator() = default;
    Animator(const Animator& other);

    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Enters a state at once (normalisedTime into it); false for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0);

    // "" without a controller or before the first state.
    const std::string& currentState() const { return m_state; }
    float currentNormalizedTime() const;
    bool IsInState(std::string_view name) const { return m_state == name; }
    // Every trigger fired, in order (tests read it).
    const std::vector<std::string>& triggerHistory() const { return m_history; }
    // Advances by seconds now (the frame loop does this in Update, with the delta of updateMode).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimatorStateDef* FindState(std::string_view name) const;
    void Enter(const AnimatorStateDef& state, float time);
    base::OrderedMap<std::string, float> m_params;
    std::vector<std::string> m_pendingTriggers;
    std::vector<std::string> m_history;
    std::string m_state;
    float m_time = 0;
};

class AnimationState {
public:
    std::string name;
    float length = 0;
    float speed = 1;
    float time = 0;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;
    float normalizedTime() const { return length > 0 ? time / length : 0; }
    void SetNormalizedTime(float t) { time = t * length; }
    std::shared_ptr<const AnimationClip> clip;
};

enum class QueueMode : int32_t { CompleteOthers = 0, PlayNow = 5 };

class Animation : public MonoBehaviour {
public:
    Animation() = default;
    Animation(const Animation& other);

    // Clip to play when asked to Play without a name, and at enable with playAutomatically.
    std::string clip;
    bool playAutomatically = false;
    WrapMode wrapMode = WrapMode::Default;

    void AddClip(AnimationClip clip);
    int32_t GetClipCount() const { return static_cast<int32_t>(m_states.size()); }
    // nullptr for an unknown clip.
    AnimationState* operator[](std::string_view name);
    AnimationState* GetState(std::string_view name) { return (*this)[name]; }
    // The clips' names in the order they were added.
    std::vector<std::string> ClipNames() const {
        std::vector<std::string> names;
        for (const auto& [name, state] : m_states) names.push_back(name);
        return names;
    }

    // From the start; false for an unknown clip. Other clips stop.
    bool Play();
    bool Play(std::string_view name);
    // Fades to the clip over fadeLength seconds (headless: the clip plays at once, others stop
    // when the fade is over).
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Plays when the clips playing now have ended (or at once with PlayNow).
    void PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Applies every enabled state's pose at its time now.
    void Sample();
    // Advances by scaled seconds now (the frame loop does it in Update).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    base::OrderedMap<std::string, AnimationState> m_states;
    std::vector<std::string> m_queue;
    float m_fadeLeft = 0;
    std::string m_fadeTo;
};

}  // namespace engine
