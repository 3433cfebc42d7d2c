#pragma once
// The prices, rates and limits the player managers take from the configuration script
// ("ClientConfig.lua", run by LuaManager), so that they change without a client update. Each
// gives nothing when the script cannot answer (no Lua manager, no such function or value, a result
// that is not a whole 32-bit number, too few results); the cause is logged. The crystal prices of
// time and gem stones are Common::TimeToCrystal and Common::GemStoneCostCrystal.
#include <cstdint>
#include <optional>

#include "core/ItemModel.h"

namespace player {

// "RenameCost" (renames done so far): the item and count the next rename costs.
std::optional<ItemModel> RenameCost(int32_t renameCount);
// "GetStardust" (kind: 2 battle-item pieces, 3 tech pieces, 5 rune pieces, 6 skins and skin
// pieces): the item given and the amount given per surplus piece.
std::optional<ItemModel> GetStardust(int32_t kind);
// "worker_price" (how often the worker goods were bought): the next worker's price.
std::optional<ItemModel> WorkerPrice(int32_t timesBought);
// "DailyoGemUpperLimit" (the PvE star total): the daily gem-stone cap before card bonuses.
std::optional<int32_t> DailyoGemUpperLimit(int32_t stars);
// The script's globals "total_refresh_count" and "total_purple_refresh_count": the daily
// refreshes of the black and the purple-coin market.
std::optional<int32_t> TotalRefreshCount();
std::optional<int32_t> TotalPurpleRefreshCount();
// "calc_refresh_black_market" and "calc_refresh_purple_market" (refreshes made today): the
// crystals the next paid refresh of the market costs.
std::optional<int32_t> RefreshBlackMarketCost(int32_t refreshesDone);
std::optional<int32_t> RefreshPurpleMarketCost(int32_t refreshesDone);

}  // namespace player
