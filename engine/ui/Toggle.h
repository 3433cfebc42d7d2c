#pragma once
// An on/off widget. Setting isOn (from a click or from code) raises onValueChanged when the value
// changes and shows or hides the check mark; SetIsOnWithoutNotify changes it quietly. In a group,
// turning one on turns the others off (each raising its own onValueChanged); a group that does
// not allow switching off keeps its one toggle on against a click.
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

enum class ToggleTransition : int32_t { None = 0, Fade = 1 };

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;  // the check mark
    UIEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return m_group.Get(); }
    // Leaves the old group, joins the new (nullptr: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    void InternalToggle();
    bool m_isOn = true;
    Ref<ToggleGroup> m_group;
};

class ToggleGroup : public MonoBehaviour {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : MonoBehaviour(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the others off (the toggle has just turned on).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Keeps one on when switching off is not allowed.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
