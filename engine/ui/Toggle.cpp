/*
 * Keeps on/off widgets and the groups that coordinate them. Clicks, submits and the setters all
 * end in Set, which stores the value, lets an active group react, updates the check mark and last
 * raises the callback. OnEnable enters a toggle in its group's list, and OnDisable and OnDestroy
 * take it out. When a toggle turns on, the group switches the others off by writing their state
 * directly, so their callbacks run before that of the toggle that caused it.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"

namespace engine {

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.Map(graphic);
    ToggleGroup* g = map.Map(m_group.Get());
    m_group = Ref<ToggleGroup>();
    if (g) m_group = Ref<ToggleGroup>(g);  // joined when enabled
}

// An inactive toggle only stores the group here; OnEnable registers it later and, if it is on,
// turns the others off.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
    m_group = Ref<ToggleGroup>(group);
    if (group && isActiveAndEnabled()) group->RegisterToggle(this);
    if (group && m_isOn && isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnEnable() {
    if (ToggleGroup* g = m_group.Get()) {
        g->RegisterToggle(this);
        if (m_isOn) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value) return;
    m_isOn = value;
    ToggleGroup* g = m_group.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Turning off the only lit toggle of a group without allowSwitchOff leaves AnyTogglesOn
        // false, so m_isOn goes back to true and the callback below receives true. If another
        // toggle is on, this one may stay off.
        if (m_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            m_isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, 0, true);
}

void Toggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : m_toggles)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Otherwise Set(false) on the last lit toggle would put it back on.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> toggles = m_toggles;
    for (const Ref<Toggle>& t : toggles)
        if (Toggle* tg = t.Get()) tg->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy, because a callback may register or unregister toggles and so change
    // m_toggles.
    const std::vector<Ref<Toggle>> toggles = m_toggles;
    for (const Ref<Toggle>& t : toggles) {
        Toggle* other = t.Get();
        if (!other || other == toggle) continue;
        // Quietly off first in the group's order, then the owner's callback, as the engine does.
        if (other->m_isOn) {
            other->m_isOn = false;
            other->ShowGraphic();
            if (sendCallback) other->onValueChanged.Invoke(false);
        }
    }
}

// Purges dead references and ignores a toggle already listed, so repeated calls are harmless. The
// list keeps registration order, which EnsureValidState uses to pick its first toggle.
void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(m_toggles, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : m_toggles)
        if (t.Get() == toggle) return;
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(m_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Raw() == toggle; });
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || m_toggles.empty()) return;
    if (Toggle* first = m_toggles.front().Get()) first->SetIsOn(true);
}

}  // namespace engine
