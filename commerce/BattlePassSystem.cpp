#include "commerce/BattlePassSystem.h"

#include "services/ChannelSdks.h"

void BattlePassSystem::On_CSGetBattlePass() { SdkTrace::Add("BattlePassSystem.On_CSGetBattlePass()"); }
