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
bool Engine::CallFrameCallback(size_t i, uint8_t which, const char* what, F&& f) {
    if (m_skipped[i] & which) return true;
    Component* c = m_behaviours[i];
    if (!c) return true;
    if (!c->m_started || !c->m_enableNotified) return false;
    Call(c, what, [&] { f(c); });
    // The callback may have destroyed its component (its slot is then empty).
    if (m_behaviours[i] != c) return true;
    if (c->m_defaultCallbacks & which) {
        m_skipped[i] |= which;
        return true;
    }
    return false;
}

template <class F>
void Engine::WalkFrameCallback(FrameWalk walk, uint8_t which, const char* what, F&& f) {
    // Refreshed only outside every frame walk, whose loop indexes the lists. Slots are compacted
    // only outside every walk, so the lists are never read against moved slots.
    if (m_walksStale && m_frameWalkDepth == 0) RefreshWalks();
    ++m_walkDepth;
    ++m_frameWalkDepth;
    const size_t slotCount = m_behaviours.size();  // components added meanwhile wait for their Start
    size_t next = 0;                               // the first slot not yet walked
    if (!m_walksStale) {
        const std::vector<uint32_t>& slots = m_walks[walk];
        const size_t n = slots.size();
        const uint64_t starts = m_starts;
        size_t dead = 0;
        // A frame run by a callback may start components the list lacks: the rest reads every slot.
        for (size_t j = 0; j < n && m_starts == starts; ++j) {
            if (CallFrameCallback(slots[j], which, what, f)) ++dead;
            next = slots[j] + 1;
        }
        if (m_starts == starts) next = slotCount;
        // Slots found skipped or freed are passed over on every later walk: once they are a good
        // part of the list (a still screen's components that never update, found in its first
        // frame, or a battle's freed ones) the list drops them.
        if (dead > 0 && dead * 8 >= n && m_frameWalkDepth == 1 && !m_walksStale) {
            std::vector<uint32_t>& kept = m_walks[walk];
            std::erase_if(kept, [&](uint32_t i) { return !m_behaviours[i] || (m_skipped[i] & which); });
        }
    }
    for (size_t i = next; i < slotCount; ++i) CallFrameCallback(i, which, what, f);
    --m_frameWalkDepth;
    --m_walkDepth;
}

}  // namespace engine
