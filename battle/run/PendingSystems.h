#pragma once
// Stand-ins for the rule systems that are not built yet. Each keeps the battle's own flow going
// exactly as far as that flow reaches into the system today and does nothing else: no draws, no
// state of its own. The standard rules (StandardRules.cpp) name them one by one; a system that
// lands replaces its stand-in there and the stand-in goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;

// The deck: no levels yet, so the techs read the set-up's.
class PendingDungenCard final : public IDungenCard {
public:
    void Init() override {}
    const IDungeonLevels* Levels() const override { return nullptr; }
    void UseCard(int32_t, int32_t, int32_t) override {}
    void DeleteCard(int32_t) override {}
    void ChooseTech(int32_t) override {}
};
