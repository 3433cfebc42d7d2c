/*
 * Holds two separate players, both driven by Update, which hands the frame's time to Advance.
 * Animator is in one named state of its controller at a time and changes it through triggers, Play
 * or a state's successor. Animation keeps a table of clips, several of which may be enabled at
 * once, plus a queue and a fade countdown. Both report passed moments through FireEvents, whose
 * receivers may call back into the player, so Advance takes care over what it holds across such
 * calls.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Time.h"

namespace engine {

namespace {

// Events whose time lies in (from, to] (a clip's start counts for a run from 0).
void FireEvents(GameObject* go, const std::vector<AnimationEvent>& events, float from, float to, bool fromStart) {
    for (const AnimationEvent& e : events) {
        // The start is left out because the step before already fired it: steps 0 to 0.5 and 0.5
        // to 1 fire an event at 0.5 once, in the first. An event at 0 would be missed that way,
        // hence fromStart.
        const bool inside = (e.time > from || (fromStart && e.time == from)) && e.time <= to;
        if (!inside) continue;
        if (Messages::SendMessage(go, e.function) == 0)
            base::LogWarning("AnimationEvent '" + e.function + "' on '" + go->name() + "' has no receiver");
        if (!go) return;
    }
}

}  // namespace

// ---- Animator

Animator::Animator(const Animator& other)
    : MonoBehaviour(other),
      runtimeAnimatorController(other.runtimeAnimatorController),
      updateMode(other.updateMode),
      speed(other.speed) {}

// Null without a controller or for an unknown name; with duplicate names the first state wins.
const AnimatorStateDef* Animator::FindState(std::string_view name) const {
    if (!runtimeAnimatorController) return nullptr;
    for (const AnimatorStateDef& s : runtimeAnimatorController->states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    m_history.emplace_back(name);
    m_params.insert_or_assign(std::string(name), 1.0f);
    // The history records each call, but a trigger waits only once however often it is set before
    // the next Advance.
    if (std::find(m_pendingTriggers.begin(), m_pendingTriggers.end(), name) == m_pendingTriggers.end())
        m_pendingTriggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    m_params.insert_or_assign(std::string(name), 0.0f);
    std::erase(m_pendingTriggers, std::string(name));
}

void Animator::SetBool(std::string_view name, bool value) {
    m_params.insert_or_assign(std::string(name), value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0; }
void Animator::SetInteger(std::string_view name, int32_t value) {
    m_params.insert_or_assign(std::string(name), static_cast<float>(value));
}
int32_t Animator::GetInteger(std::string_view name) const {
    const float v = GetFloat(name);
    // Parameters share one store: a float set under the name converts only when it fits.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<int32_t>(v);
}
void Animator::SetFloat(std::string_view name, float value) { m_params.insert_or_assign(std::string(name), value); }

// A name never set reads as 0, hence as false through GetBool and 0 through GetInteger.
float Animator::GetFloat(std::string_view name) const {
    auto it = m_params.find(std::string(name));
    return it == m_params.end() ? 0.0f : it->second;
}

float Animator::currentNormalizedTime() const {
    const AnimatorStateDef* s = FindState(m_state);
    return s && s->length > 0 ? m_time / s->length : 0;
}

void Animator::Enter(const AnimatorStateDef& state, float time) {
    m_state = state.name;
    m_time = time;
    // Entering part-way fires nothing here, and events before that point are skipped.
    if (time == 0) FireEvents(gameObject(), state.events, 0, 0, true);
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorStateDef* s = FindState(stateName);
    if (!s) return false;
    // The time is a fraction of the state's length: 0.5 in a 2-second state starts at 1 second. An
    // unknown name leaves the current state running.
    Enter(*s, normalizedTime * s->length);
    return true;
}

void Animator::OnEnable() {
    // Only an animator without a state starts the default one, so disabling and enabling again
    // resumes where it stood.
    if (m_state.empty() && runtimeAnimatorController && !runtimeAnimatorController->defaultState.empty())
        Play(runtimeAnimatorController->defaultState);
}

void Animator::Update() {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt);
}

void Animator::Advance(float seconds) {
    // A controller given after the animator woke starts in its default state on the first step.
    if (m_state.empty() && runtimeAnimatorController && !runtimeAnimatorController->defaultState.empty())
        Play(runtimeAnimatorController->defaultState);
    // Triggers are used up by the state they enter; one no state listens to waits.
    if (runtimeAnimatorController) {
        // The list is taken out first because events fired by Enter may call SetTrigger; such a
        // trigger lands in the emptied member and waits for the next Advance instead of changing
        // the list being walked.
        std::vector<std::string> pending = std::move(m_pendingTriggers);
        m_pendingTriggers.clear();
        for (const std::string& trig : pending) {
            const AnimatorStateDef* target = nullptr;
            // The current state plays no part: the first state listening to the trigger is entered
            // from anywhere. With several triggers pending, each is entered in turn and the last
            // one stays.
            for (const AnimatorStateDef& s : runtimeAnimatorController->states)
                if (s.trigger == trig) {
                    target = &s;
                    break;
                }
            if (target) {
                // Cleared before Enter, so receivers of the state's start events already read the
                // trigger as 0.
                m_params.insert_or_assign(trig, 0.0f);
                Enter(*target, 0);
            } else {
                m_pendingTriggers.push_back(trig);
            }
        }
    }
    const AnimatorStateDef* s = FindState(m_state);
    if (!s) return;
    // Zero or negative time plays nothing. The limit of 64 passes stops a ring of zero-length
    // states, which use up no time and would otherwise never end.
    float left = seconds * speed;
    // A state that ends moves on; each state's events fire once per run.
    for (int guard = 0; guard < 64 && left > 0; ++guard) {
        const float before = m_time;
        const float room = s->length - m_time;
        // A looping state with a length always returns from this branch, so its successor is never
        // used. From 0.9 in a 1-second loop, a step of 0.3 fires what lies after 0.9 up to 1, then
        // 0 to 0.2, and stops at 0.2.
        if (s->loop && s->length > 0) {
            float t = m_time + left;
            while (t >= s->length) {
                FireEvents(gameObject(), s->events, before, s->length, false);
                t -= s->length;
                FireEvents(gameObject(), s->events, 0, std::min(t, s->length), true);
                if (t < s->length) break;
            }
            if (t < s->length && t >= before) FireEvents(gameObject(), s->events, before, t, false);
            m_time = t;
            return;
        }
        if (left < room) {
            m_time += left;
            FireEvents(gameObject(), s->events, before, m_time, false);
            return;
        }
        m_time = s->length;
        FireEvents(gameObject(), s->events, before, m_time, false);
        // Time beyond the end carries over: at 0.8 of 1 second, a step of 0.5 leaves 0.3 for the
        // successor. Play can start past the end, making room negative; the clamp keeps that from
        // adding time.
        left -= std::max(room, 0.0f);
        const AnimatorStateDef* next = s->next.empty() ? nullptr : FindState(s->next);
        // Without a successor the state rests at its end, and later steps fire nothing because
        // their range is empty.
        if (!next || !gameObject()) return;
        Enter(*next, 0);
        // Looked up again by name because events fired in Enter may have called Play and changed
        // the state.
        s = FindState(m_state);
        if (!s) return;
    }
}

// ---- Animation

Animation::Animation(const Animation& other)
    : MonoBehaviour(other), clip(other.clip), playAutomatically(other.playAutomatically), wrapMode(other.wrapMode) {
    // Only the settings are copied: the copy's states start with default time, weight and enabled
    // flag, while the clip itself is shared.
    for (const auto& [name, st] : other.m_states) {
        AnimationState copy;
        copy.name = st.name;
        copy.length = st.length;
        copy.speed = st.speed;
        copy.wrapMode = st.wrapMode;
        copy.clip = st.clip;
        m_states.insert_or_assign(name, copy);
    }
}

void Animation::AddClip(AnimationClip c) {
    auto shared = std::make_shared<const AnimationClip>(std::move(c));
    AnimationState st;
    st.name = shared->name;
    st.length = shared->length;
    st.wrapMode = shared->wrapMode;
    st.clip = shared;
    // The first clip added becomes the default unless one is already named. Adding a name again
    // replaces its state, playback position included.
    if (clip.empty()) clip = shared->name;
    m_states.insert_or_assign(shared->name, st);
}

AnimationState* Animation::operator[](std::string_view name) {
    auto it = m_states.find(std::string(name));
    return it == m_states.end() ? nullptr : &it.value();
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
    AnimationState* st = (*this)[name];
    if (!st) return false;
    // Play is exclusive: it switches off the other clips and drops the queue and any running fade.
    // An unknown name returns earlier and disturbs nothing.
    for (auto it = m_states.begin(); it != m_states.end(); ++it) {
        it.value().enabled = false;
        it.value().weight = 0;
    }
    m_queue.clear();
    m_fadeLeft = 0;
    st->enabled = true;
    st->weight = 1;
    st->time = 0;
    if (st->clip) FireEvents(gameObject(), st->clip->events, 0, 0, true);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* st = (*this)[name];
    if (!st) return;
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    // The new weight is 1 at once; the fade is just a countdown during which the old clips keep
    // running. When it runs out, Advance disables every state but m_fadeTo.
    st->enabled = true;
    st->weight = 1;
    st->time = 0;
    m_fadeTo = std::string(name);
    m_fadeLeft = fadeLength;
}

void Animation::PlayQueued(std::string_view name, QueueMode mode) {
    if (!(*this)[name]) return;
    if (mode == QueueMode::PlayNow || !isPlaying()) {
        Play(name);
        return;
    }
    m_queue.emplace_back(name);
}

void Animation::Stop() {
    for (auto it = m_states.begin(); it != m_states.end(); ++it) {
        it.value().enabled = false;
        it.value().time = 0;
    }
    m_queue.clear();
    m_fadeLeft = 0;
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* st = (*this)[name]) {
        st->enabled = false;
        st->time = 0;
    }
}

// A ClampForever clip with a length stays enabled past its end, so it counts as playing and holds
// back the queue.
bool Animation::isPlaying() const {
    for (const auto& [name, st] : m_states)
        if (st.enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    auto it = m_states.find(std::string(name));
    return it != m_states.end() && it->second.enabled;
}

void Animation::Sample() {
    for (auto& [name, st] : m_states)
        if (st.enabled && st.clip && st.clip->sampler) st.clip->sampler(*gameObject(), st.time);
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() { Advance(Time::deltaTime()); }

void Animation::Advance(float seconds) {
    if (m_fadeLeft > 0) {
        m_fadeLeft -= seconds;
        if (m_fadeLeft <= 0) {
            for (auto it = m_states.begin(); it != m_states.end(); ++it)
                if (it.key() != m_fadeTo) it.value().enabled = false;
            m_fadeLeft = 0;
        }
    }
    std::vector<std::string> ended;
    for (auto it = m_states.begin(); it != m_states.end(); ++it) {
        AnimationState& st = it.value();
        if (!st.enabled) continue;
        const float before = st.time;
        st.time += seconds * st.speed;
        const WrapMode mode = st.wrapMode == WrapMode::Default ? wrapMode : st.wrapMode;
        const bool loops = mode == WrapMode::Loop || mode == WrapMode::PingPong;
        if (st.clip) FireEvents(gameObject(), st.clip->events, before, std::min(st.time, st.length), false);
        // A clip without length ends in its first step unless it loops; leaving here also keeps
        // fmod from dividing by zero.
        if (st.length <= 0) {
            if (!loops) ended.push_back(st.name);
            continue;
        }
        if (st.time >= st.length) {
            if (loops) {
                st.time = std::fmod(st.time, st.length);
                if (st.clip) FireEvents(gameObject(), st.clip->events, 0, st.time, true);
            } else if (mode != WrapMode::ClampForever) {
                // Held at the end and disabled only after Sample, so the final pose is still
                // applied.
                st.time = st.length;
                ended.push_back(st.name);
            }
        }
    }
    Sample();
    for (const std::string& name : ended)
        if (AnimationState* st = (*this)[name]) st->enabled = false;
    // The queue moves on only in a step where a clip reached its end and nothing else is enabled.
    if (!ended.empty() && !isPlaying() && !m_queue.empty()) {
        const std::string next = m_queue.front();
        m_queue.erase(m_queue.begin());
        // Play empties the queue, so the remaining names are set aside and put back afterwards.
        std::vector<std::string> rest = std::move(m_queue);
        Play(next);
        m_queue = std::move(rest);
    }
}

}  // namespace engine
