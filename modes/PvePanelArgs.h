#pragma once
// The open arguments of the level windows (modes/windows/), beside the mode managers that open
// them: UIManager::Open(PvePrepareArgs{...}).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>

#include "config/gen/TableEnums.h"
#include "core/ui/UIArgs.h"
#include "modes/DailyInstanceZoneSystem.h"

struct PveBranchArgs {
    // The branch level: the crystal check point's level + 10000 (also found as a row id).
    int32_t pveId = 0;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&PveBranchArgs::pveId); }
};

// Pve: the level's battle type and what names the level: the check point (the campaign, the
// endless branch, the endless ladder), the climbing floor, or the daily zone's prepared entry; the
// dungeon needs none.
struct PveArgs {
    table::BattleType type = table::BattleType::None;
    std::optional<int32_t> checkPoint{};
    std::optional<int32_t> climbLevel{};
    std::shared_ptr<DailyInstanceZoneSystem::OneDailyData> dailyData{};
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() {
        return std::make_tuple(&PveArgs::type, &PveArgs::checkPoint, &PveArgs::climbLevel, &PveArgs::dailyData);
    }
};

struct PveCrystalArgs {
    int32_t level = 0;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&PveCrystalArgs::level); }
};

struct PvePrepareArgs {
    // Chapter x 100 + index.
    int32_t level = 0;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&PvePrepareArgs::level); }
};
