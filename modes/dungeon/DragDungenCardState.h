#pragma once
// The input state of a card dungeon hand card dragged onto the battlefield (from the page's card
// button, or the card chosen and the map touched). It previews what the card would do: a build
// ghost for tower cards, the aim of a skill card (or the ghost of the tower a skill builds), the
// marked units of a level card. The release records DungenCard [card id, x, y] and forces a step,
// or records nothing over the page's cancel region or on an illegal spot.
//
// Positions recorded for a skill are the low 32 bits of the raw Fix64 ground point (12 fraction
// bits), or the road cell as whole numbers for a skill that builds on the road. A release whose
// ground ray misses records no skill. A card of no known type ends its drag in Normal without
// recording (otherwise nothing would ever leave the state).
#include <cstdint>
#include <vector>

#include "battle/view/input/InputStates.h"
#include "engine/Event.h"
#include "engine/Gestures.h"
#include "engine/Vector2.h"

class ActiveSkillBase;
class BattleDrag;
class BattleDungen;
class BattleRange;
class DungenCardIcon;
class HandCard;
class Tower;
class Unit;
class UnitViewComponent;
namespace engine {
class GameObject;
}

class DragDungenCardState : public BaseInputState {
public:
    void OnInit(const StateArgs& args) override;
    bool TryEnter(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;

    DungenCardIcon* handCardIcon = nullptr;
    BattleDrag* battleDrag = nullptr;
    bool IsBuildTower = false;
    ActiveSkillBase* activeSkill = nullptr;
    int32_t towerID = 0;
    std::vector<Unit*> targets;
    BattleRange* Range = nullptr;
    bool BuildOnPath = false;
    std::vector<UnitViewComponent*> attachedSelectedEffect;
    engine::GameObject* GradeUpEffect = nullptr;
    engine::GameObject* NoGradeUpEffect = nullptr;

    bool IsFullRange() const;
    bool IsRectRange() const;

    // The markers the input's cell check shows over a tower of the dragged card's type.
    void HideGradeUpMarkers();
    void ShowGradeUpMarker(const Tower& tower, bool canUpgrade);

    // The finger's moves and release (also the relay's).
    void OnDragDungenCard(engine::Vector2 screen);
    void OnEndDragDungenCard(engine::Vector2 screen);

private:
    const HandCard* Card() const;
    BattleDungen* Page() const;
    bool InCancelRegion(engine::Vector2 screen) const;
    void BeginDragUnit();
    void BeginDragSkill();
    void BeginDragHandCard();
    void EndDragHandCard();
    void DragSkill(engine::Vector2 screen);
    void OnEndDragSkill(engine::Vector2 screen);
    void SetTargets(std::vector<Unit*> next);
    void PlaceTowerPreview(engine::Vector2 screen);

    std::vector<engine::Subscription> m_handlers;
};
