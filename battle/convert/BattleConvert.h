#pragma once
// Stored battles and PvP battlefields into battle set-ups (BattleInfo), and the relayed frames of
// a running PvP match into its two input logs. No engine, application or network code: a
// verifier links this with the battle libraries alone.
//
// A record that cannot make a set-up (no hero list, a tower without its row, no entry for a chosen
// player, a map that the mode's row would give but that row is missing, a frame number that would
// size an unbounded input log) makes none: the conversion logs one error line and answers nullptr,
// so no battle opens. No towers is a valid line-up (a fight may start with every tower slot
// empty); an empty list is not written on the wire, so it arrives absent and reads as empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/setup/BattleInfo.h"
#include "protocol/SprotoTypeFwd.h"

namespace table {
class Config;
}

class BattleConvert {
public:
    // The last network frame a battlefield or a relayed frame may name: one day of play at five
    // network frames a second. Empty lists are filed for every key frame below the last, so the
    // bound keeps one number from the server from sizing an allocation.
    static constexpr int64_t kMaxNetFrame = 432000;

    struct PvpSetups {
        std::unique_ptr<BattleInfo> self;
        std::unique_ptr<BattleInfo> opponent;
        explicit operator bool() const { return self && opponent; }
    };

    // A stored battle log as a new set-up. Sorts the log's `heros` in place (main hero first).
    static std::unique_ptr<BattleInfo> ConvertToBattleInfo(SprotoType::battle::BattleLog& log,
                                                           const table::Config& config);

    // A set-up as the plain (not zero-packed) sproto bytes of a stored battle log: version, map,
    // mode, heroes (main first), runes, the line-up from before the set-up's tower replacements,
    // techs, seed, result, log id, the input log and the detail score. The player, the flags, the
    // map side, the battle items and the last frame are not written.
    static std::vector<uint8_t> SerializeBattleInfo(const BattleInfo& battleInfo);
    // The tower ids of that line-up: the set-up's, from before its tower replacements.
    static std::vector<int64_t> LineUpIds(const BattleInfo& battleInfo);
    // Those bytes as a new set-up (ConvertToBattleInfo of the decoded log). Bytes that do not
    // decode, or a log that makes no set-up, answer nullptr: the reason goes to `why` when given,
    // else to the error log.
    static std::unique_ptr<BattleInfo> DeserializeBattleInfo(const std::vector<uint8_t>& data,
                                                             const table::Config& config, std::string* why = nullptr);

    // A battlefield as the set-ups of its two sides. `selfId` 0 picks the viewing side as a replay
    // does (the second side when its result is filled, else the first).
    static PvpSetups ConverToBattleInfo(const SprotoType::pvp::BattleField& battleField, int64_t selfId,
                                        const table::Config& config);

    // The steps of that conversion for one side. Each answers false (and logs) when the side
    // cannot be made.
    static bool FillWithPvpBattleField(BattleInfo& info, const SprotoType::pvp::BattleField& battleField, int64_t uid,
                                       const table::Config& config);
    static bool FillWithPvpUserInfo(BattleInfo& info, const SprotoType::pvp::PvpUserInfo& user,
                                    const table::Config& config);
    static void FillWithPvpBattleBasic(BattleInfo& info, const SprotoType::pvp::BattleBasic& basic);
    // Files the inputs whose `uid` is the given full 64-bit id.
    static bool FillWithPvpInputs(BattleInfo& info, const SprotoType::pvp::BattleField& battleField, int64_t uid);

    // One relayed network frame of a live match, filed into both sides' logs: both last known
    // frames become frame × 3; each side keeps its own player's inputs (by the full id the
    // server gave, `Playerinfo.WireUid`) in ascending `index` order; a frame already filed keeps its lists. False
    // (logged) for a frame past the bound, which changes nothing.
    static bool FileRelayedPvpFrame(const SprotoType::rep::PvpInput& inputs, BattleInfo& self, BattleInfo& opponent);

    // A player id as set-ups keep it: the low 32 bits, sign-extended. Inputs are matched to a
    // player by the full id, never by this one, which two ids 2^32 apart share.
    static int64_t SetupUid(int64_t uid) { return static_cast<int32_t>(static_cast<uint32_t>(uid)); }
    // Any wire integer as the set-up's 32-bit value (low 32 bits).
    static int32_t Cut32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

private:
    // ConvertToBattleInfo without the log line: nullptr with the reason in `why`.
    static std::unique_ptr<BattleInfo> ConvertLog(SprotoType::battle::BattleLog& log, const table::Config& config,
                                                  std::string& why);
};
