/*
 * Keeps flags for pointer down, pointer inside and selected, and derives a single state from them
 * and from whether the widget may be used. The event handlers change a flag and then call
 * RefreshState, which hands the derived state to the virtual DoStateTransition. Selection goes
 * through the current EventSystem, and m_hasSelection changes when OnSelect or OnDeselect comes
 * back. Button adds one gate, Press, through which clicks and submits both go.
 */
#include "engine/ui/Selectable.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// The pointer and selection flags are left out on purpose of the copy: a clone made while the
// source is held down starts unpressed and unselected.
Selectable::Selectable(const Selectable& other)
    : MonoBehaviour(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      m_interactable(other.m_interactable) {}

void Selectable::OnCloned(const CloneMap& map) { targetGraphic = map.Map(targetGraphic); }

// A graphic that was set beforehand wins; the object's own is a fallback.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    if (m_interactable == value) return;
    m_interactable = value;
    // A widget that can no longer be used gives up the selection, but just when it is the one
    // holding it.
    if (!value) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    RefreshState();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

// The order is the priority: a widget both pressed and hovered is Pressed, one both selected and
// hovered is Selected, and Disabled beats them all.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_hasSelection) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = colors.normalColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Selected: tint = colors.selectedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    (void)tint;  // the tint multiplies the graphic when drawn; headless the state is what counts
}

void Selectable::RefreshState() { DoStateTransition(currentSelectionState()); }

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Keeps a selection from being started while the event system is in the middle of another.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (IsInteractable()) Select();
    // Set even when not interactable; the state stays Disabled then, as that is tested first.
    m_pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    m_pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    RefreshState();
}

// Clears the flags so that a widget enabled again does not come back pressed, hovered or selected.
void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_hasSelection = false;
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
