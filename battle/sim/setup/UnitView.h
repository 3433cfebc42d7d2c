#pragma once
// The presentation of a unit as the battle sees it: a unit view and a hit-point bar. The view
// library implements them; a battle without views leaves them none, and every battle step runs
// the same either way. Nothing here may change the battle.
#include <cstdint>

#include "base/FixVector2.h"

class Unit;

class UnitView {
public:
    virtual ~UnitView() = default;
    // Turns toward a point of the ground plane; `immediately` skips the turn animation, `inverse`
    // faces away.
    virtual void FaceToPos(FixVector2 pos, bool immediately, bool inverse) {
        (void)pos;
        (void)immediately;
        (void)inverse;
    }
    virtual void FaceToUnit(Unit* target) { (void)target; }
    virtual void SetToNormalMat() {}
    virtual void Blink() {}
    virtual void PlayDeath() {}
};

class BloodBar {
public:
    virtual ~BloodBar() = default;
    virtual void Show() {}
    virtual void Hide() {}
    // Hides the bar again when hp is zero or less.
    virtual void UpdateBar(float hp, int32_t maxHp) {
        (void)hp;
        (void)maxHp;
    }
};
