#pragma once
// The battle's touch input on the battle root, with only what loading sets so far: the battle it
// steers. Taps, drags and placing come with the battle input's own work.
#include "engine/Component.h"

class Battle;

class BattleInput : public engine::MonoBehaviour {
public:
    BattleInput() = default;
    BattleInput(const BattleInput&) = default;

    Battle* battle = nullptr;
    void Init(Battle* own) { battle = own; }
};
