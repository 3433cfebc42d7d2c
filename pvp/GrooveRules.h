#pragma once
// The PvP chest grooves as the PvP manager keeps them: by idx, sharing the groove objects of the
// player record, so that changes land in the record.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrderedMap.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"

namespace pvp {

inline constexpr int64_t kGrooveOpen = 0;
inline constexpr int64_t kGrooveTaken = 1;
inline constexpr int64_t kGrooveLocked = 2;

// The groove table by idx (absent list: no grooves). The list is outside input: a repeated idx is
// logged and its last groove kept, in the place of the first.
base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>> LoadGrooves(
    const SprotoType::player::Personal& personal);
// A won match takes the chest of the open groove with the lowest idx: that groove, or nullptr
// when none is open.
std::shared_ptr<SprotoType::player::PvpChestGroove> TakeChestOnWin(
    base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves);
// Upgrading the museum's chest facility opens the locked groove with the lowest idx.
bool OpenLockedGroove(base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves);
// A bought monthly card opens the locked grooves base + 1 to base + extra, no further than the last.
void OpenMonthlyCardGrooves(base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves,
                            int64_t baseCount, int64_t extraCount);
// Each groove of a reply replaces the state of the one with the same idx, or is added under it.
void ApplyServerGrooves(base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves,
                        const std::vector<std::shared_ptr<SprotoType::player::PvpChestGroove>>& reply);
// Boxes shown: grooves open or taken. The PvP entry's red point: any groove open.
int64_t GrooveBoxesShown(const base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves);
bool GrooveRedPoint(const base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves);

}  // namespace pvp
