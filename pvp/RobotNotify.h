#pragma once
// The robot-battle notice ticker: while its list holds entries it steps `index` on by one every
// 10 s of unscaled time and switches itself off after the last entry. No flow of the client fills
// the list, so it shows nothing.
#include <cstdint>
#include <vector>

#include "engine/Component.h"

struct BattleRobotNotify {
    int32_t status = 0;
    int32_t score = 0;
    int32_t life = 0;
    int32_t wave = 0;
};

class RobotNotify : public engine::MonoBehaviour {
public:
    static constexpr float kStepSeconds = 10.0f;

    std::vector<BattleRobotNotify> BattleNotifyList;
    int32_t total_wave = 0;
    int64_t match_id = 0;
    // Unscaled seconds gathered toward the next step.
    float time = 0;
    int32_t index = 0;

    void Update() override;
};
