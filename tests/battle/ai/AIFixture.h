#pragma once
// The automatic player's tests: a flow-test side (tests/battle/run/FlowFixture.h) and its DefenseAI,
// with helpers that read what it recorded.
#include <gtest/gtest.h>

#include <vector>

#include "battle/ai/DefenseAI.h"
#include "tests/battle/run/FlowFixture.h"

namespace aitest {

class AIWorld : public flowtest::FlowWorld {
public:
    DefenseAI& ai() { return *dynamic_cast<DefenseAI*>(battle().DefenseAI.get()); }
    // Inputs recorded since the last frame (live play outside PvP), then forgotten.
    std::vector<BattleRecord::Input> TakeRecorded() {
        std::vector<BattleRecord::Input> out;
        if (info->BattleRecord->CurInput) out = *info->BattleRecord->CurInput;
        info->BattleRecord->CurInput.reset();
        return out;
    }
    static int32_t CountOf(const std::vector<BattleRecord::Input>& inputs, InputType type) {
        int32_t n = 0;
        for (const auto& i : inputs) n += i.type == type ? 1 : 0;
        return n;
    }
};

}  // namespace aitest
