#include "commerce/BattlePassSystem.h"

#include <string>

#include "services/ChannelSdks.h"

void BattlePassSystem::On_CSGetBattlePass() { SdkTrace::Add("BattlePassSystem.On_CSGetBattlePass()"); }

void BattlePassSystem::AddDailyTaskPoint(EnumBattlePassDailyTask type, int32_t amount) {
    SdkTrace::Add("BattlePassSystem.AddDailyTaskPoint(" + std::to_string(static_cast<int32_t>(type)) + ", " +
                  std::to_string(amount) + ")");
}

void BattlePassSystem::AddChallengeTaskPoint(EnumChallengeTask type, int32_t n) {
    SdkTrace::Add("BattlePassSystem.AddChallengeTaskPoint(" + std::to_string(static_cast<int32_t>(type)) + ", " +
                  std::to_string(n) + ")");
}
