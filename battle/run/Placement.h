#pragma once
// Units put on the field by hand, in the order the action hub spawns them (made, placed, listed,
// Init, started, ids). Tools and tests place their fixture units with these until sample set-ups
// and the action hub take over; the hub's stand-in spawns the hero with them.
#include <cstdint>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"

class Battle;
class Hero;
class Monster;
class Tower;

class Placement {
public:
    // A tower of a row on a cell, at the side's tower level of its type; none (logged) when the
    // configuration has no such row.
    static Tower* PlaceTower(Battle& battle, int32_t towerRowID, BattleGrid cell);
    // A monster of a row at a ground position, with growth factors of 1; none (logged) when the
    // configuration has no such row.
    static Monster* PlaceMonster(Battle& battle, int32_t monsterRowID, FixVector2 pos);
    // The side's hero at a ground position, stored as the battle's hero; none (logged) without a
    // hero row.
    static Hero* PlaceHero(Battle& battle, int32_t heroRowID, FixVector2 pos);
};
