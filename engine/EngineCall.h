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
    // The callback may have destroyed its component (its slot is then empty). A skipped slot stays
    // on its walk's list, read and passed over, until the slots are next renumbered.
    if (m_behaviours[i] == c && (c->m_defaultCallbacks & which)) m_skipped[i] |= which;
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
        // A frame run by a callback may start components the list lacks: the rest reads every slot.
        for (size_t j = 0; j < n && m_starts == starts; ++j) {
            CallFrameCallback(slots[j], which, what, f);
            next = slots[j] + 1;
        }
        if (m_starts == starts) next = slotCount;
    }
    for (size_t i = next; i < slotCount; ++i) CallFrameCallback(i, which, what, f);
    --m_frameWalkDepth;
    --m_walkDepth;
}

}  // namespace engine
