#pragma once
// The campaign manager. So far: its place in the application root's creation order and the
// campaign map's touch handler, which the panel manager's pop-up queue waits for.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/ui/UIHooks.h"
#include "engine/Routine.h"
#include "net/BoundManager.h"

class PveSystem : public BoundManager<PveSystem>, public UIMapTouchSource {
public:
    static constexpr std::string_view kName = "PveSystem";
    static std::span<const NetManager::OperationOf<PveSystem>> Operations() {
        static const NetManager::OperationOf<PveSystem> kOperations[] = {
            {"SCPveBattleStart", &PveSystem::SCPveBattleStart},
            {"SCPveBattleEnd", &PveSystem::SCPveBattleEnd},
            {"SCPveBranchBattleEnd", &PveSystem::SCPveBranchBattleEnd},
            {"SCGetPveRank", &PveSystem::SCGetPveRank},
            {"SCGetPveBranchRank", &PveSystem::SCGetPveBranchRank},
            {"SCInvadeBattleNotify", &PveSystem::SCInvadeBattleNotify},
            {"SCInvadeBattleStart", &PveSystem::SCInvadeBattleStart},
            {"SCInvadeBattleEnd", &PveSystem::SCInvadeBattleEnd},
            {"SCGetPveBranchFriendRank", &PveSystem::SCGetPveBranchFriendRank},
            {"SCPveBattleSweep", &PveSystem::SCPveBattleSweep},
            {"SCNoticeBranchSeasonUpdate", &PveSystem::SCNoticeBranchSeasonUpdate},
            {"SCDungenBattleStart", &PveSystem::SCDungenBattleStart},
            {"SCDungenBattleEnd", &PveSystem::SCDungenBattleEnd},
            {"SCClimbingTowerBattleStart", &PveSystem::SCClimbingTowerBattleStart},
            {"SCClimbingTowerBattleEnd", &PveSystem::SCClimbingTowerBattleEnd},
            {"SCGetClimbingTowerBattleLog", &PveSystem::SCGetClimbingTowerBattleLog},
            {"SCGetDungenRank", &PveSystem::SCGetDungenRank},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCPveBattleStart(const netconn::Incoming&) {}  // 150
    void SCPveBattleEnd(const netconn::Incoming&) {}  // 152
    void SCPveBranchBattleEnd(const netconn::Incoming&) {}  // 153
    void SCGetPveRank(const netconn::Incoming&) {}  // 155
    void SCGetPveBranchRank(const netconn::Incoming&) {}  // 156
    void SCInvadeBattleNotify(const netconn::Incoming&) {}  // 157
    void SCInvadeBattleStart(const netconn::Incoming&) {}  // 158
    void SCInvadeBattleEnd(const netconn::Incoming&) {}  // 160
    void SCGetPveBranchFriendRank(const netconn::Incoming&) {}  // 162
    void SCPveBattleSweep(const netconn::Incoming&) {}  // 165
    void SCNoticeBranchSeasonUpdate(const netconn::Incoming&) {}  // 178
    void SCDungenBattleStart(const netconn::Incoming&) {}  // 179
    void SCDungenBattleEnd(const netconn::Incoming&) {}  // 181
    void SCClimbingTowerBattleStart(const netconn::Incoming&) {}  // 182
    void SCClimbingTowerBattleEnd(const netconn::Incoming&) {}  // 184
    void SCGetClimbingTowerBattleLog(const netconn::Incoming&) {}  // 186
    void SCGetDungenRank(const netconn::Incoming&) {}  // 187

    // Nothing until the campaign map is built at entry into the game, then set for good.
    engine::MonoBehaviour* m_map_touch = nullptr;

    bool HasMapTouch() const override { return m_map_touch != nullptr; }

    // The campaign map's build at entry into the game, awaited by the entry routine. Until the
    // map is built it completes at once; the calls are counted.
    engine::Routine LoadMap() {
        ++m_load_map_calls;
        co_return;
    }
    int32_t m_load_map_calls = 0;

protected:
    // Installs itself as the panel manager's map touch source (created after it).
    void Awake() override;
    void OnDestroy() override;
};
