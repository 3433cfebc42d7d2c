#pragma once
// PvP battles and rankings. So far it holds its place in the application root's creation order
// (GameApp), its messages of the network manager's tag table, as empty operations, and what the
// player load hands it; its feature fills them in here.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/OrderedMap.h"
#include "net/BoundManager.h"
#include "protocol/player/mode_state.h"
#include "services/ChannelSdks.h"

class PvpSystem : public BoundManager<PvpSystem> {
public:
    static constexpr std::string_view kName = "PvpSystem";
    static std::span<const NetManager::OperationOf<PvpSystem>> Operations() {
        static const NetManager::OperationOf<PvpSystem> kOperations[] = {
            {"SCGetBattleLog", &PvpSystem::SCGetBattleLog},
            {"SCPvpMatch", &PvpSystem::SCPvpMatch},
            {"SCPvpMatchNotify", &PvpSystem::SCPvpMatchNotify},
            {"SCCancelPvpMatch", &PvpSystem::SCCancelPvpMatch},
            {"SCPvpReadyNotify", &PvpSystem::SCPvpReadyNotify},
            {"SCPvpBattleFieldNotify", &PvpSystem::SCPvpBattleFieldNotify},
            {"SCPvpBattleUpdateNotify", &PvpSystem::SCPvpBattleUpdateNotify},
            {"SCPvpBattleResult", &PvpSystem::SCPvpBattleResult},
            {"SCPvpBattleStartNotify", &PvpSystem::SCPvpBattleStartNotify},
            {"SCGetPvpBattleLog", &PvpSystem::SCGetPvpBattleLog},
            {"SCEmojiNotify", &PvpSystem::SCEmojiNotify},
            {"SCPvpRank", &PvpSystem::SCPvpRank},
            {"SCPvpRankFriend", &PvpSystem::SCPvpRankFriend},
            {"SCPvpResetTreasurebox", &PvpSystem::SCPvpResetTreasurebox},
            {"SCPvpReplay", &PvpSystem::SCPvpReplay},
            {"SCPvpTreasureboxCdtime", &PvpSystem::SCPvpTreasureboxCdtime},
            {"SCPvpBuySlot", &PvpSystem::SCPvpBuySlot},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCGetBattleLog(const netconn::Incoming&) {}  // 117
    void SCPvpMatch(const netconn::Incoming&) {}  // 200
    void SCPvpMatchNotify(const netconn::Incoming&) {}  // 201
    void SCCancelPvpMatch(const netconn::Incoming&) {}  // 202
    void SCPvpReadyNotify(const netconn::Incoming&) {}  // 204
    void SCPvpBattleFieldNotify(const netconn::Incoming&) {}  // 206
    void SCPvpBattleUpdateNotify(const netconn::Incoming&) {}  // 208
    void SCPvpBattleResult(const netconn::Incoming&) {}  // 209
    void SCPvpBattleStartNotify(const netconn::Incoming&) {}  // 211
    void SCGetPvpBattleLog(const netconn::Incoming&) {}  // 212
    void SCEmojiNotify(const netconn::Incoming&) {}  // 214
    void SCPvpRank(const netconn::Incoming&) {}  // 215
    void SCPvpRankFriend(const netconn::Incoming&) {}  // 216
    void SCPvpResetTreasurebox(const netconn::Incoming&) {}  // 217
    void SCPvpReplay(const netconn::Incoming&) {}  // 218
    void SCPvpTreasureboxCdtime(const netconn::Incoming&) {}  // 219
    void SCPvpBuySlot(const netconn::Incoming&) {}  // 220

    using Grooves = base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>;
    // The chest grooves by idx: the player model's own map (set at every player load, so changes
    // through either are seen by both); nullptr before the first load.
    std::shared_ptr<Grooves> TreasureBoxDic;
    // PvP wins, from the player's task counters at the load.
    int32_t WinCount = 0;
    // The load's writes, each one line of the stand-ins' trace (SdkTrace).
    void SetTreasureBoxDic(std::shared_ptr<Grooves> grooves) {
        TreasureBoxDic = std::move(grooves);
        SdkTrace::Add("PvpSystem.TreasureBoxDic = (" + std::to_string(TreasureBoxDic ? TreasureBoxDic->size() : 0) +
                      " grooves)");
    }
    void SetWinCount(int32_t wins) {
        WinCount = wins;
        SdkTrace::Add("PvpSystem.WinCount = " + std::to_string(wins));
    }
};
