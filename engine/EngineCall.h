#pragma once
// Internal to the engine's sources: calls a component's callback, logging what it throws, so that
// one failing script never stops the frame loop.
#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

template <class F>
void Engine::Call(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        base::LogError(std::string(what) + " of '" + (c && c->m_gameObject ? c->m_gameObject->name() : "") +
                       "' failed: " + e.what());
    } catch (...) {
        base::LogError(std::string(what) + " of '" + (c && c->m_gameObject ? c->m_gameObject->name() : "") +
                       "' failed");
    }
}

template <class F>
void Engine::CallFrameCallback(size_t i, uint8_t which, const char* what, F&& f) {
    if (m_skipped[i] & which) return;
    Component* c = m_behaviours[i];
    if (!c || !c->m_started || !c->m_enableNotified) return;
    Call(c, what, [&] { f(c); });
    // The callback may have destroyed its component (its slot is then empty).
    if (m_behaviours[i] == c && (c->m_defaultCallbacks & which)) m_skipped[i] |= which;
}

}  // namespace engine
