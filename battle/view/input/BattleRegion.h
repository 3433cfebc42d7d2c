#pragma once
// The two halves of a two-sided battle's field on the battle root, with only what loading sets so
// far: the two sides. Telling which half a touch falls in comes with the region's own work.
#include "engine/Component.h"

class Battle;

class BattleRegion : public engine::MonoBehaviour {
public:
    BattleRegion() = default;
    BattleRegion(const BattleRegion&) = default;

    Battle* own = nullptr;
    Battle* opponent = nullptr;
    void Init(Battle* a, Battle* b) {
        own = a;
        opponent = b;
    }
};
