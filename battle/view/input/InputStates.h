#pragma once
// The states of a battle side's touch input. Each subscribes its gesture handlers on entry and
// drops them on exit; handlers of one gesture run in subscription order, and the tap routine of
// BattleInput relies on that order (the first Normal subscribes before it, every later entry
// after it). None of these states records an input: the battle changes only through the inputs
// the screen's buttons and the drags write.
#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "battle/sim/core/IState.h"
#include "battle/sim/core/StateRegistry.h"
#include "battle/view/input/InputState.h"
#include "engine/Event.h"
#include "engine/Gestures.h"

class Battle;
class BattleController;
class BattleDrag;
class BattleGodTowerIcon;
class BattleTowerIcon;
class BattleInput;
class Unit;
class Tower;
class GodTower;
class Hero;

class BaseInputState : public IState {
public:
    // (battle side, controller); a first argument that is not a battle leaves battle none.
    void OnInit(const StateArgs& args) override;

    BattleInput* battleInput = nullptr;
    Battle* battle = nullptr;
    // The battle screen the controller serves now; none while no screen is bound.
    BattleController* battleController() const;
    // A tap handled by this state as its own tap handler would handle it; the tutorial drives
    // the input this way (a default gesture is a tap with none).
    void Tap(const engine::Gesture& g) { OnSimpleTap(g); }

protected:
    void SubscribeTouchStart();
    void SubscribeTap();
    void Unsubscribe();
    virtual void OnTouchStart(const engine::Gesture& g) { (void)g; }
    virtual void OnSimpleTap(const engine::Gesture& g) { (void)g; }
    // The own main hero may be dragged onto a route (not on hero-replacing maps).
    bool CanDragHero(const Unit* unit) const;
    void HideInfoPage();

private:
    std::vector<engine::Subscription> m_subscriptions;
};

class NormalState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;

protected:
    void OnTouchStart(const engine::Gesture& g) override;
    void OnSimpleTap(const engine::Gesture& g) override;
};

class ReplayState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    Unit* selectUnit = nullptr;

protected:
    void OnSimpleTap(const engine::Gesture& g) override;
};

// A HUD card in hand: the next touch on the map starts its drag. A touch on the HUD is the HUD's
// (a second press on the chosen card deselects it, another card takes over), so it starts nothing
// here. The card is whatever the HUD passed as the first argument.
class SelectCardState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    std::any card;

protected:
    SelectCardState(InputState drag, bool normalOnRefusal, bool passGesture)
        : m_drag(drag), m_normalOnRefusal(normalOnRefusal), m_passGesture(passGesture) {}
    void OnTouchStart(const engine::Gesture& g) override;
    virtual void OnCardEntered() {}

private:
    InputState m_drag;
    bool m_normalOnRefusal;
    bool m_passGesture;
};

class SelectTowerIconState : public SelectCardState {
public:
    SelectTowerIconState() : SelectCardState(InputState::DragTower, true, true) {}

protected:
    void OnCardEntered() override;
};
class SelectGodTowerIconState : public SelectCardState {
public:
    SelectGodTowerIconState() : SelectCardState(InputState::DragGodTower, false, false) {}

protected:
    void OnCardEntered() override;
};
class SelectSkillIconState : public SelectCardState {
public:
    SelectSkillIconState() : SelectCardState(InputState::DragSkill, true, false) {}

protected:
    void OnCardEntered() override;
};
class SelectPropState : public SelectCardState {
public:
    SelectPropState() : SelectCardState(InputState::DragProp, false, false) {}

protected:
    void OnCardEntered() override;
};
class SelectDungenCardState : public SelectCardState {
public:
    SelectDungenCardState() : SelectCardState(InputState::DragDungenCard, true, true) {}

protected:
    void OnCardEntered() override;
    // A touch on the HUD is the HUD's (a second tap on the chosen card deselects it): only a touch
    // of the battlefield starts the card's drag.
    void OnTouchStart(const engine::Gesture& g) override;
};
class SelectDoorIconState : public SelectCardState {
public:
    SelectDoorIconState() : SelectCardState(InputState::DragDoor, false, true) {}
};

class SelectDoorState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;

protected:
    void OnTouchStart(const engine::Gesture& g) override;
};

// A built tower or god tower selected: any tap deselects.
class SelectTowerState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    Tower* curTower = nullptr;

protected:
    void OnSimpleTap(const engine::Gesture& g) override;
};
class SelectGodTowerState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    GodTower* curGodTower = nullptr;

protected:
    void OnSimpleTap(const engine::Gesture& g) override;
};

class SelectHeroState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    ::Hero* hero = nullptr;

protected:
    void OnTouchStart(const engine::Gesture& g) override;
    void OnSimpleTap(const engine::Gesture& g) override;

private:
    // The lift that ended a hero drag (second argument): the gestures raise its tap after its
    // touch up, and that tap is the drag's, not a new one on the selection.
    std::optional<engine::Gesture> m_lift;
};

// The developer test battles' unit picker.
class SelectUnitState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;

protected:
    void OnSimpleTap(const engine::Gesture& g) override;
};

// The build drags: a tower card or a god-tower card dragged from the HUD (or chosen, then the map
// touched) onto the map. TryEnter checks control, gold or move points and the limits, with a red
// tip for each refusal, and shows the ghost with the HUD hidden; while current, the finger and the
// card's relay move the ghost and the first release hands it to BattleInput::EndDragUnit, which
// records the build and returns to Normal. The states record nothing themselves.
class BuildDragState : public BaseInputState {
public:
    void OnExit() override;
    BattleDrag* battleDrag = nullptr;

protected:
    // Touch up, swipe and drag of the finger; the relay's two callbacks; the camera's swipe off.
    void Bind(BattleDrag* relay);
    void Move(engine::Vector2 screen);
    void Release(engine::Vector2 screen);
    // The ghost shown and the HUD hidden, as both drags start.
    void Accept();

private:
    std::vector<engine::Subscription> m_handlers;
};

class DragTowerState : public BuildDragState {
public:
    bool TryEnter(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    Unit* curUnit = nullptr;
    BattleTowerIcon* battleTowerIcon = nullptr;
};

class DragGodTowerState : public BuildDragState {
public:
    bool TryEnter(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    BattleGodTowerIcon* battleGodTowerIcon = nullptr;
};

// The registry of the 21 state classes (the skill, item, hero, door and monster drags have their own
// headers beside this one, the dungeon card drag is modes/dungeon/DragDungenCardState.h).
const StateRegistry& InputStateRegistry();
