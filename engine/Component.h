#pragma once
// A part of a game object with the engine's life cycle. The frame loop calls, in this order:
// Awake (once, when its object is first active in the hierarchy), OnEnable (each time it becomes
// enabled and active), Start (once, before its first Update), Update and LateUpdate every frame
// while enabled and active, OnDisable, and OnDestroy (once, if Awake ran). Objects become active
// top-down (parent before children) and exit children first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class CloneMap;
class GameObject;
class SlotBase;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine now up to its first wait; it then runs on with the frame loop until it ends,
    // is stopped, or this object is deactivated or destroyed. On an inactive object nothing starts.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    // False once a required slot (engine/Slot.h) found nothing at its path when this woke.
    bool SlotsBound() const { return !m_slotMissing; }
    // The error line of the first slot that found nothing ("" when all are bound).
    const std::string& SlotError() const { return m_slotError; }
    // A slot of this component registers itself when it is made (engine/Slot.h).
    void RegisterSlot(SlotBase* slot);
    // Whether the component hears a pool's spawns and despawns (a PoolNotice, engine/SpawnPool.h).
    bool isPoolNotice() const { return m_poolNotice; }

protected:
    Component() = default;
    // Copies keep the enabled flag and their slots (remapped by Object::Instantiate); life-cycle
    // state starts afresh.
    Component(const Component& other) : Object(other), m_slotOffsets(other.m_slotOffsets), m_enabled(other.m_enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Right after Object::Instantiate copied this component (with every other one of the copy,
    // before the copy wakes up): redirect pointers into the template to the copy.
    virtual void OnCloned(const CloneMap& /*map*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class Object;
    friend class RoutineScheduler;

    // The per-frame callbacks. Those that a class leaves as they are note it when called: the
    // engine then skips them for that component without reading it again (most components of a
    // screen, its transforms, images and texts, have none of their own). Private, so that no
    // override calls them as its base's: that would mark the override as absent.
    virtual void Update() { m_defaultCallbacks |= kDefaultUpdate; }
    virtual void LateUpdate() { m_defaultCallbacks |= kDefaultLateUpdate; }
    // The frame's immediate-mode overlay pass, after LateUpdate (engine/GUI.h).
    virtual void OnGUI() { m_defaultCallbacks |= kDefaultOnGUI; }

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    // Binds the slots not bound yet, just before Awake; remaps them in a copy.
    void BindSlots();
    void RemapSlots(const CloneMap& map);
    SlotBase* SlotAt(std::ptrdiff_t offset);

    // Where each slot lies in this object, from the component's own address: a copy of the same
    // class has its slots at the same places.
    std::vector<std::ptrdiff_t> m_slotOffsets;
    std::string m_slotError;
    bool m_slotMissing = false;
    GameObject* m_gameObject = nullptr;
    Cloner m_cloner = nullptr;
    size_t m_slot = static_cast<size_t>(-1);  // place in the engine's update list
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableNotified = false;  // OnEnable ran and OnDisable has not
    bool m_started = false;
    bool m_destroyNotified = false;
    bool m_isTransform = false;
    bool m_poolNotice = false;  // it is a PoolNotice too
    // It has started a routine: only such a component has any to stop when it is switched off or
    // destroyed, which every component of a spawned or despawned tree is.
    bool m_startedRoutines = false;
    static constexpr uint8_t kDefaultUpdate = 1, kDefaultLateUpdate = 2, kDefaultOnGUI = 4;
    uint8_t m_defaultCallbacks = 0;  // the kDefault* callbacks that ran as Component's own
};

// The base of the client's scripts; the same as Component, under the engine's usual name.
class MonoBehaviour : public Component {
protected:
    MonoBehaviour() = default;
    MonoBehaviour(const MonoBehaviour&) = default;
};

}  // namespace engine

// GameObject.h completes the templates above that need the object.
#include "engine/GameObject.h"
