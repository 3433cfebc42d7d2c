#pragma once
// The battle pass. So far it holds its place in the application root's creation order
// (GameApp) and records the requests other managers make of it; its feature fills it in here.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"
#include "services/ChannelSdks.h"

// The battle pass's daily task kinds: the numbers of the task list's (EnumDailyTaskType); and its
// challenge kinds.
enum class EnumBattlePassDailyTask : int32_t {
    JoinPveBattle = 4,
    JoinNorPveBattle = 5,
    JoinDifPveBattle = 6,
    JoinHellPveBattle = 7,
    WonPveBattle = 8,
    WonNorPveBattle = 9,
    WonDifPveBattle = 10,
    WonHellPveBattle = 11,
    UpgradeTower = 12,
    Weapon = 13,
    UpgradeHero = 14,
    UpgradeRune = 15,
    MuseumCollectCount = 17,
    JoinEndlessLadderBattle = 18,
    UseExpBook = 20,
    MuseumAddStatue = 21,
    MuseumCollectSilver = 22,
    DungenBattleCount = 23,
    ClimbingTower = 24,
};
enum class EnumChallengeTask : int32_t { MuseumCollectCount = 3, WeaponUp = 4 };

class BattlePassSystem : public ManagerComponent<BattlePassSystem> {
public:
    // Asks for the battle pass state (tag 1420, whose message its feature adds); so far one line
    // of the stand-ins' trace (SdkTrace), "BattlePassSystem.On_CSGetBattlePass()".
    void On_CSGetBattlePass();

    // ---- stand-ins until the battle pass lands ----
    // Progress of a daily task and of a challenge; so far one line of the stand-ins' trace each,
    // "BattlePassSystem.AddDailyTaskPoint(kind, amount)" and
    // "BattlePassSystem.AddChallengeTaskPoint(kind, n)".
    void AddDailyTaskPoint(EnumBattlePassDailyTask type, int32_t amount);
    void AddChallengeTaskPoint(EnumChallengeTask type, int32_t n);
};
