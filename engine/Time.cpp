/*
 * Reads and sets the frame time kept in the current engine's m_time. With no current engine the
 * getters return fixed values and the setters do nothing.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Current() ? Engine::Current()->m_time.deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { return Engine::Current() ? Engine::Current()->m_time.unscaledDeltaTime : 0.0f; }
double Time::time() { return Engine::Current() ? Engine::Current()->m_time.time : 0.0; }
double Time::unscaledTime() { return Engine::Current() ? Engine::Current()->m_time.unscaledTime : 0.0; }

double Time::realtimeSinceStartup() {
    Engine* e = Engine::Current();
    // Subtracting startClock removes the clock's own origin, so the result counts from the
    // engine's start.
    return e ? e->m_clock->Seconds() - e->m_time.startClock : 0.0;
}

int64_t Time::frameCount() { return Engine::Current() ? Engine::Current()->m_time.frameCount : 0; }
float Time::timeScale() { return Engine::Current() ? Engine::Current()->m_time.timeScale : 1.0f; }

void Time::SetTimeScale(float scale) {
    // A scale of -2 is stored as 0. The argument order matters for NaN, which also becomes 0
    // because the comparison fails.
    if (Engine* e = Engine::Current()) e->m_time.timeScale = std::max(0.0f, scale);
}

float Time::maximumDeltaTime() { return Engine::Current() ? Engine::Current()->m_time.maximumDeltaTime : 1.0f / 3.0f; }

void Time::SetMaximumDeltaTime(float seconds) {
    if (Engine* e = Engine::Current()) e->m_time.maximumDeltaTime = std::max(0.0f, seconds);
}

}  // namespace engine
