/*
 * Runs the game frame by frame and owns what the frames act on. Run keeps the pace and calls
 * RunFrame, which advances time, takes in keys, scene operations and touches, starts and updates
 * components, resumes routines and finally handles the queued destroys. Components sit in numbered
 * slots of m_behaviours; RunStarts notes each newly started slot so that RefreshWalks can keep the
 * per-callback lists in slot order. Callbacks may add or free components as they run, so these
 * loops go by index, and m_walkDepth holds back Compact while a walk relies on slot numbers.
 */
#include "engine/Engine.h"
#include "engine/EngineCall.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "base/Log.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

Engine* Engine::s_current = nullptr;

Engine::Engine(std::shared_ptr<Clock> clock) : m_clock(clock ? std::move(clock) : std::make_shared<SteadyClock>()) {
    if (s_current) throw std::logic_error("engine: only one engine may exist at a time");
    s_current = this;
    // Both marks come from one reading, so the first frame's step is the time since construction.
    m_time.startClock = m_time.lastClock = m_clock->Seconds();
    m_keptScene.reset(new Scene("DontDestroyOnLoad", m_nextSceneHandle++));
    m_keptScene->m_loaded = true;
    Scene* first = NewScene("Untitled");
    first->m_loaded = true;
    m_activeScene = first;
}

Engine::~Engine() {
    for (auto& op : m_sceneOps) op.op->Complete(true);
    m_sceneOps.clear();
    // Objects made by OnDestroy callbacks are destroyed in a further pass.
    for (int pass = 0; pass < 16; ++pass) {
        // The passes end at the first one that finds no roots; the limit of 16 stops callbacks
        // that would keep making objects forever.
        bool any = false;
        for (size_t i = 0; i < m_scenes.size(); ++i) {
            Scene* s = m_scenes[i].get();
            // Walks a copy, since destroying a root can change m_roots during the loop.
            std::vector<GameObject*> roots = s->m_roots;
            for (GameObject* root : roots) DestroyTree(root);
            any = any || !roots.empty();
        }
        std::vector<GameObject*> kept = m_keptScene->m_roots;
        for (GameObject* root : kept) DestroyTree(root);
        any = any || !kept.empty();
        if (!any) break;
    }
    m_routines.Clear();
    m_scenes.clear();
    m_keptScene.reset();
    // Services go last: OnDestroy callbacks above may still have used them. One made while the
    // others go is freed too.
    while (!m_services.empty()) {
        auto services = std::move(m_services);
        m_services.clear();
        // A service that asks for another while it goes gets a new one, never a freed one.
        m_foundServices = {};
        // Newest first, so a service can still use those listed before it while it goes.
        for (auto it = services.rbegin(); it != services.rend(); ++it) it->second.reset();
    }
    s_current = nullptr;
}

// Tries the address of the type information first, as the cheap test, then equality, which also
// matches a second copy of the same type's information.
EngineService& Engine::FindService(const std::type_info& type, std::unique_ptr<EngineService> (*make)()) {
    auto same = [&](auto match) -> EngineService* {
        for (const auto& [k, s] : m_services)
            if (match(*k)) return s.get();
        return nullptr;
    };
    EngineService* service = same([&](const std::type_info& k) { return &k == &type; });
    if (!service) service = same([&](const std::type_info& k) { return k == type; });
    if (!service) {
        // The new service joins the list only after make() returns. Services its constructor asks
        // for are therefore listed ahead of it and, at shutdown, freed after it.
        std::unique_ptr<EngineService> made = make();
        service = made.get();
        m_services.emplace_back(&type, std::move(made));
    }
    m_foundServices[FoundServiceIndex(&type)] = {&type, service};
    return *service;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& scene : m_scenes) out.insert(out.end(), scene->m_roots.begin(), scene->m_roots.end());
    if (m_keptScene) out.insert(out.end(), m_keptScene->m_roots.begin(), m_keptScene->m_roots.end());
    return out;
}

Engine& Engine::Get() {
    if (!s_current) throw std::logic_error("engine: no engine exists");
    return *s_current;
}

void Engine::RunFrame() {
    m_phase = FramePhase::Begin;
    AdvanceTime();
    // Keys pressed so far count as down for this frame only; one pressed during the frame goes to
    // the next. The clear is needed because a moved-from vector has no promised content.
    m_keysDown = std::move(m_keysPressed);
    m_keysPressed.clear();
    RunSceneOps();
    MainThreadQueue::RunPending();
    RunServices(ServiceStep::Input);

    m_phase = FramePhase::Update;
    // A component enabled later, during the updates, waits in m_startQueue for the next RunStarts,
    // so its Start comes before its first Update.
    RunStarts();
    RunUpdates(false);

    m_phase = FramePhase::AfterUpdate;
    m_routines.ResumeAfterUpdate(m_time.frameCount, m_time.time, Time::realtimeSinceStartup());
    RunServices(ServiceStep::Update);

    m_phase = FramePhase::LateUpdate;
    RunUpdates(true);
    RunServices(ServiceStep::LateUpdate);

    m_phase = FramePhase::Overlay;
    RunOverlay();

    m_phase = FramePhase::EndOfFrame;
    m_routines.ResumeEndOfFrame(m_time.frameCount);

    m_phase = FramePhase::Cleanup;
    RunDestroyQueue();
    RunDeferredActive();
    // Follows the destroy queue, so that slots freed there can be squeezed out in the same frame.
    Compact();
    m_keysDown.clear();
    m_phase = FramePhase::Idle;
}

void Engine::RunServices(ServiceStep step) {
    std::vector<TouchEvent> touches;
    // Taking the whole queue gives every service the same touches and leaves any queued during
    // OnInput for the next frame.
    if (step == ServiceStep::Input) touches = std::exchange(m_touches, {});
    // By index: a service may make another while it runs.
    for (size_t i = 0; i < m_services.size(); ++i) {
        // The plain pointer stays good if the list grows, since only the owning pointers move, not
        // the services.
        EngineService* service = m_services[i].second.get();
        try {
            switch (step) {
                case ServiceStep::Input: service->OnInput(touches); break;
                case ServiceStep::Update: service->OnUpdate(); break;
                case ServiceStep::LateUpdate: service->OnLateUpdate(); break;
            }
        } catch (const std::exception& e) {
            base::LogError(std::string("An engine service failed: ") + e.what());
        }
    }
}

int32_t Engine::Run(int32_t frames) {
    int32_t ran = 0;
    double next = m_clock->Seconds();
    while (ran < frames) {
        int32_t fps = m_app.targetFrameRate;
        // Deadlines step from the previous deadline, so small delays do not add up. At 50 frames a
        // second a deadline of 10.00 becomes 10.02: at 10.005 the loop sleeps until 10.02, but at
        // 10.05 it runs at once and aims for 10.07 next. The first frame never waits.
        if (fps > 0 && ran > 0) {
            next += 1.0 / fps;
            double now = m_clock->Seconds();
            if (next > now)
                m_clock->SleepUntil(next);
            else
                next = now;  // behind: do not try to catch up with a burst of frames
        } else {
            next = m_clock->Seconds();
        }
        RunFrame();
        ++ran;
        if (m_app.quitRequested) {
            NotifyQuit();
            break;
        }
    }
    return ran;
}

void Engine::AdvanceTime() {
    double now = m_clock->Seconds();
    // A clock that goes back gives a step of zero, so game time never runs backwards through it.
    double step = std::max(0.0, now - m_time.lastClock);
    // Stores the uncapped reading, so time cut off by the cap is dropped, not paid back in later
    // frames. With a cap of 1/3 and a scale of 0.5, a 2 second stall gives an unscaled delta of
    // about 0.333 and a delta of about 0.167.
    m_time.lastClock = now;
    // The cap applies to the real step, before the time scale.
    double capped = std::min(step, static_cast<double>(m_time.maximumDeltaTime));
    m_time.unscaledDeltaTime = static_cast<float>(capped);
    m_time.deltaTime = m_time.unscaledDeltaTime * m_time.timeScale;
    m_time.unscaledTime += m_time.unscaledDeltaTime;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;
}

void Engine::RunStarts() {
    ++m_walkDepth;
    // Components enabled by a Start are started in the same pass.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i];
        // Passes over an entry emptied by a free, one already started, and one disabled while it
        // waited.
        if (!c || c->m_started || !c->m_enableNotified) continue;
        // Set before the call, so a Start that disables and enables its own component cannot make
        // it start twice.
        c->m_started = true;
        ++m_starts;
        // Puts the slot on the next refresh, which lets the component get its Update in this same
        // frame.
        m_walkStarted.push_back(static_cast<uint32_t>(c->m_slot));
        m_walksStale = true;
        if (m_recordStarted) m_startedTypes.insert(typeid(*c));
        Call(c, "Start", [c] { c->Start(); });
    }
    m_startQueue.clear();
    --m_walkDepth;
}

void Engine::RunUpdates(bool late) {
    if (late)
        WalkFrameCallback(kLateUpdateWalk, Component::kDefaultLateUpdate, "LateUpdate",
                          [](Component* c) { c->LateUpdate(); });
    else
        WalkFrameCallback(kUpdateWalk, Component::kDefaultUpdate, "Update", [](Component* c) { c->Update(); });
}

void Engine::RefreshWalks() {
    // The order must match the FrameWalk values, as w indexes both this table and m_walks.
    static constexpr uint8_t kSkipOf[kFrameWalks] = {Component::kDefaultUpdate, Component::kDefaultLateUpdate,
                                                     Component::kDefaultOnGUI};
    // After a compaction the stored slot numbers no longer fit, so the lists are rebuilt from
    // m_started and m_walkStarted is simply dropped.
    if (m_walksRenumbered) {
        for (auto& slots : m_walks) slots.clear();
        for (size_t i = 0; i < m_behaviours.size(); ++i) {
            if (!m_behaviours[i] || !m_behaviours[i]->m_started) continue;
            for (size_t w = 0; w < kFrameWalks; ++w)
                if (!(m_skipped[i] & kSkipOf[w])) m_walks[w].push_back(static_cast<uint32_t>(i));
        }
    } else {
        // Only components started since the last refresh are missing: merged in by slot, which
        // costs the lists, not every slot (a screen starts a few components among ten thousand).
        std::sort(m_walkStarted.begin(), m_walkStarted.end());
        for (size_t w = 0; w < kFrameWalks; ++w) {
            std::vector<uint32_t>& slots = m_walks[w];
            // Marks where the sorted old part ends, as the merge needs two sorted runs. With slots
            // 2, 7 and newly started 9, 4, the list becomes 2, 7, 4, 9 and then 2, 4, 7, 9.
            const size_t old = slots.size();
            for (uint32_t i : m_walkStarted)
                if (i < m_behaviours.size() && m_behaviours[i] && !(m_skipped[i] & kSkipOf[w])) slots.push_back(i);
            std::inplace_merge(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(old), slots.end());
        }
    }
    m_walkStarted.clear();
    m_walksRenumbered = false;
    m_walksStale = false;
}

void Engine::Compact() {
    // The walks pass over empty slots, so they are squeezed out only once they are a good part of
    // the list: a battle frees a few of ten thousand every frame, and renumbering them all each
    // frame cost more than the frame's own logic.
    if (m_freedSlots == 0 || m_walkDepth != 0) return;
    // Either limit is enough: 2,000 slots are compacted at 250 empty ones, an eighth, while 10,000
    // are compacted at 1,024, before their eighth of 1,250.
    if (m_freedSlots < kCompactAtFreed && m_freedSlots * 8 < m_behaviours.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Component* c = m_behaviours[i];
        if (!c) continue;
        // The component's own slot number and its skip bits must move with it. Since out never
        // passes i, no unread slot is overwritten, and the update order is kept.
        c->m_slot = out;
        m_skipped[out] = m_skipped[i];
        m_behaviours[out++] = c;
    }
    m_behaviours.resize(out);
    m_skipped.resize(out);
    m_freedSlots = 0;
    m_walksRenumbered = true;
    m_walksStale = true;
}

void Engine::NotifyPause(bool paused) {
    m_app.paused = paused;
    ++m_walkDepth;
    // The count is taken first, so components added by a callback are not told of this change; the
    // raised walk depth keeps the slots from being renumbered meanwhile.
    size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = m_behaviours[i]; c && c->m_enableNotified)
            Call(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    --m_walkDepth;
    m_app.pauseChanged.Raise(paused);
    // Applies SetActive changes put off during the walk now, without waiting for a frame's
    // cleanup.
    RunDeferredActive();
}

void Engine::NotifyFocus(bool focused) {
    m_app.focused = focused;
    ++m_walkDepth;
    size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = m_behaviours[i]; c && c->m_enableNotified)
            Call(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    --m_walkDepth;
    m_app.focusChanged.Raise(focused);
    RunDeferredActive();
}

void Engine::NotifyQuit() {
    if (m_app.quitNotified) return;
    // Set before the callbacks, so one that calls NotifyQuit again returns at once.
    m_app.quitNotified = true;
    ++m_walkDepth;
    size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = m_behaviours[i]; c && c->m_enableNotified)
            Call(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    --m_walkDepth;
    // Raised after the components have been told, with this walk already closed.
    m_app.quitting.Raise();
}

}  // namespace engine
