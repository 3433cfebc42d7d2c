#pragma once
// The open arguments of the battle flow's panels (battle/session/panels/), beside the battle
// sessions that open them: UIManager::Open(BattleLoadArgs{...}).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "config/gen/TableEnums.h"
#include "core/ItemModel.h"
#include "core/ui/UIArgs.h"

class Battle;
class BattleInfo;
class BattleUpdate;
class XTable;

// [0] the own side, [1] the opponent's (PvP) or none; anything else is none.
struct BattleArgs {
    Battle* battle = nullptr;
    Battle* opponentBattle = nullptr;
    static bool FromObjects(const UIObjects& objs, BattleArgs& out, std::string& why);
    // The loose form a stand-in is handed (the by-value road takes FromObjects's).
    static constexpr auto Fields() { return std::make_tuple(&BattleArgs::battle, &BattleArgs::opponentBattle); }
};

// BattleEnd: the finished battle's type and own side, and what the mode's end reply gave: the
// server's refusal (nothing credited), the chests and items won, the statues unlocked, an
// invasion boss's chests, and PvP's chest, outcome (1 won), medals, experience, the day's wins
// and the grade rise with its rewards.
struct BattleEndArgs {
    table::BattleType type = table::BattleType::None;
    Battle* battle = nullptr;
    bool refused = false;
    std::vector<::Chest> chests{};
    std::vector<ItemModel> items{};
    std::vector<int64_t> statues{};
    std::optional<std::vector<::Chest>> bossChests{};
    std::optional<::Chest> chest{};
    int32_t gameState = 0;
    int32_t heroMedal = 0;
    int32_t heroExp = 0;
    int32_t dailyVictoryCount = 0;
    bool gradeUp = false;
    std::optional<std::vector<ItemModel>> gradeUpItems{};
    static constexpr size_t kRequired = 2;
    static constexpr auto Fields() {
        using A = BattleEndArgs;
        return std::make_tuple(&A::type, &A::battle, &A::refused, &A::chests, &A::items, &A::statues, &A::bossChests,
                               &A::chest, &A::gameState, &A::heroMedal, &A::heroExp, &A::dailyVictoryCount, &A::gradeUp,
                               &A::gradeUpItems);
    }
};

struct BattleEndInvadeContinueArgs {
    Battle* battle = nullptr;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&BattleEndInvadeContinueArgs::battle); }
};

struct BattleEndPvpReplayArgs {
    Battle* battle = nullptr;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&BattleEndPvpReplayArgs::battle); }
};

// BattleLoad: the own set-up and, for a two-sided battle, the opponent's.
struct BattleLoadArgs {
    std::shared_ptr<BattleInfo> self{};
    std::shared_ptr<BattleInfo> opponent{};
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&BattleLoadArgs::self, &BattleLoadArgs::opponent); }
};

struct BattleReplayLoadArgs {
    Battle* battle = nullptr;
    BattleUpdate* battleUpdate = nullptr;
    static constexpr size_t kRequired = 2;
    static constexpr auto Fields() {
        return std::make_tuple(&BattleReplayLoadArgs::battle, &BattleReplayLoadArgs::battleUpdate);
    }
};

// ScenesLoad: the battle type left (None; Museum makes it the museum map's cover), the screen to
// jump to (1 the hero screen, 2 the tower screen), the level, hero and climbing floor the return
// shows, and whether the climbing tower goes on to its next floor.
struct ScenesLoadArgs {
    table::BattleType type = table::BattleType::None;
    int32_t jumpId = 0;
    int32_t pveId = 0;
    int32_t heroId = 0;
    int32_t climbId = 0;
    bool nextLevel = false;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() {
        return std::make_tuple(&ScenesLoadArgs::type, &ScenesLoadArgs::jumpId, &ScenesLoadArgs::pveId,
                               &ScenesLoadArgs::heroId, &ScenesLoadArgs::climbId, &ScenesLoadArgs::nextLevel);
    }
};
