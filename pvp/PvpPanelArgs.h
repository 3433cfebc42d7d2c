#pragma once
// The open arguments of the arena's panels (pvp/panels/), beside the PvP managers:
// UIManager::Open(PvpPairArgs{...}).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/UIArgs.h"

class BattleInfo;

// [0] the items granted for the grade (a list of ItemModel); anything else grants nothing.
struct PvpGradeUpArgs {
    std::optional<std::vector<ItemModel>> items;
    static bool FromObjects(const UIObjects& objs, PvpGradeUpArgs& out, std::string& why);
    // The loose form a stand-in is handed (the by-value road takes FromObjects's).
    static constexpr auto Fields() { return std::make_tuple(&PvpGradeUpArgs::items); }
};

// The rank panel's tabs, in the order of its pages.
enum class RankToggle : int32_t { Pvp = 0, EndlessLader = 1, Dungen = 2, Endless = 3 };

// The tab the rank panel shows on opening (Pvp without arguments).
struct RankArgs {
    RankToggle tab = RankToggle::Pvp;
    static constexpr size_t kRequired = 0;
    // By value: the tab or its number, as by position; a number that names no tab is refused.
    static bool FromObjects(const UIObjects& objs, RankArgs& out, std::string& why);
    static constexpr auto Fields() { return std::make_tuple(&RankArgs::tab); }
};

struct PvpPairArgs {
    std::shared_ptr<BattleInfo> self;
    std::shared_ptr<BattleInfo> opponent;
    static constexpr size_t kRequired = 2;
    static constexpr auto Fields() { return std::make_tuple(&PvpPairArgs::self, &PvpPairArgs::opponent); }
};
