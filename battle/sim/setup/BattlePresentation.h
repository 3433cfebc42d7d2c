#pragma once
// The battle screen as battle rules reach it: the tower build icons of the local player's side.
// The screen implements it while it is open; a battle without a screen (robots, the server's
// replays, tests) gets the silent one. Each request carries the battle whose skill asks, so the
// screen can tell the two sides of a match apart. Nothing here may change the battle.
#include <cstdint>

class Battle;

class IBattlePresentation {
public:
    virtual ~IBattlePresentation() = default;
    // Every build icon of the tower row shows its forbidden look and its drag is switched off.
    virtual void ForbidTowerIcons(const Battle& battle, int32_t towerID) {
        (void)battle;
        (void)towerID;
    }
    // Every build icon is released: normal look, drag switched on.
    virtual void ReleaseTowerIcons(const Battle& battle) { (void)battle; }
};
