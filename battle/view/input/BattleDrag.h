#pragma once
// The drag relay on every HUD card and button a drag onto the map starts from: a UI drag on it
// becomes an ordinary change of the side's input machine to the drag state of its kind, whose
// TryEnter decides; while that state is current it fills the two callbacks, so the later drag
// and end-drag events reach it and nothing else. A drag refused at its start therefore moves and
// releases nothing.
//
// Sources, in the order they are tried: a tower card, a skill button (activeSkill), an item
// button (PropData), a test battle's monster icon, a god-tower card, the door card (its
// DoorBattleDrag), a dungeon card (DungenCard, logged first).
#include <any>
#include <functional>

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

class ActiveSkillBase;
class Battle;
class BattleInput;
class PropItemData;

class BattleDrag : public engine::MonoBehaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    BattleDrag() = default;
    BattleDrag(const BattleDrag&) = default;

    Battle* battle = nullptr;
    ActiveSkillBase* activeSkill = nullptr;
    const PropItemData* PropData = nullptr;
    // The dungeon page's card this relay drags; empty on other widgets.
    std::any DungenCard;
    std::function<void(engine::PointerEventData&)> OnDragEvent;
    std::function<void(engine::PointerEventData&)> OnEndDragEvent;

    // The side's input controller on the battle root; none when the side has none.
    BattleInput* Input() const;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};
