/*
 * Connects a component to its object and the running engine: enabled changes are reported to the
 * engine, and coroutines are started and stopped through its scheduler with this component as
 * owner.
 */
#include "engine/Component.h"

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

const std::string& Component::name() const {
    static const std::string empty;
    return m_gameObject ? m_gameObject->name() : empty;
}

void Component::SetEnabled(bool value) {
    // Transforms cannot be switched off, and setting the same value again notifies nobody.
    if (m_isTransform || m_enabled == value) return;
    m_enabled = value;
    if (m_gameObject) {
        m_gameObject->transform()->MarkLayoutChanged();
        Transform::BumpHierarchyVersion();
    }
    if (Engine* e = Engine::Current()) e->OnEnabledChanged(this);
}

// Follows the OnEnable and OnDisable notifications, not m_enabled, so it is still false on an
// enabled component whose OnEnable has not run.
bool Component::isActiveAndEnabled() const { return m_enableNotified; }

Coroutine Component::StartCoroutine(Routine routine) {
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_gameObject->m_beingDestroyed) {
        base::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    if (Engine* e = Engine::Current()) e->routines().Stop(coroutine);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->routines().StopAll(this);
}

}  // namespace engine
