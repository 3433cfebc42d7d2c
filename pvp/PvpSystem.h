#pragma once
// PvP battles and rankings. So far it holds its place in the application root's creation order
// (GameApp), its incoming messages, as the empty defaults of its generated handler set, and what
// the player load hands it; its feature fills them in here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/OrderedMap.h"
#include "net/BoundManager.h"
#include "net/dispatch/PvpSystemHandlers.h"
#include "protocol/player/mode_state.h"
#include "pvp/GrooveRules.h"
#include "services/ChannelSdks.h"

class Battle;

class PvpSystem : public BoundManager<PvpSystem, netdispatch::PvpSystemHandlers> {
public:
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

    // ---- stand-ins until the PvP matches' feature ----
    // The single handler of the opponent's emoji (EmojiNotify, 214): the live PvP page sets it at
    // each match, replacing the last one.
    std::function<void(int32_t)> OnEmojiNotify;
    void SCEmojiNotify(const SprotoType::EmojiNotify::request& record) override;
    // The single start handler of a live match (the loading panel installs its own).
    std::function<void()> OnPvpBattleStart;
    // The match was pushed after a new log-in (not asked for in this one).
    bool ReloginPushPvp = false;
    // ---- stand-ins until the PvP chest screen lands ----
    // The museum's chest facility: the first locked groove opens (the PvP screen's chest row is
    // redrawn by its feature).
    void AddOneSlot() {
        if (TreasureBoxDic) pvp::OpenLockedGroove(*TreasureBoxDic);
    }
    // ---- stand-ins until the PvP results feature ----
    // Asks for the chest grooves' cool-down (tag 219, whose reply that feature handles); so far one
    // line of the stand-ins' trace, "PvpSystem.CSGetPvpTreasureboxCdTime()".
    void CSGetPvpTreasureboxCdTime() { SdkTrace::Add("PvpSystem.CSGetPvpTreasureboxCdTime()"); }
    // ---- the least of the PvP results feature ----
    // The match's result (PvpBattleResult, 209): the winner's uid (0 for a draw), the result
    // text, the own side's current wave, its towers' statistics and, against a robot, the
    // opponent's. The chest groove, the win count and the win tasks are that feature's.
    void CSPvpBattleResult(const Battle& battle, int64_t winner, const std::string& result);
    // ---- stand-ins until the PvP ranks and replays feature ----
    // Asks for a stored battle log (GetBattleLog, 117); its reply is not handled yet.
    void CSGetBattleLog(const std::string& logId, int32_t battleType);
};
