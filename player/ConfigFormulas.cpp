/*
 * Asks the configuration script for a price, rate or limit and gives an empty optional when no
 * usable answer comes back. The public functions pick a script name and a shape: Price takes two
 * numbers and makes an item stack of them, One takes a single number, and both go through Call.
 * Value reads a script global and calls no function. The Lua manager is looked up on each request
 * and no answer is cached, so the next request reaches the script again.
 */
#include "player/ConfigFormulas.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "core/LuaManager.h"

namespace player {
namespace {

// need is a minimum, not an exact count: with need 2, three results pass and one is refused. Price
// and One index the returned list without a size check of their own, so they depend on this one.
// An empty optional has already been logged here, which is why they pass it on silently.
std::optional<std::vector<int32_t>> Call(std::string_view name, int32_t argument, size_t need) {
    if (!LuaManager::Instance) {
        base::LogError(std::string(name) + ": no Lua manager");
        return std::nullopt;
    }
    auto result = LuaManager::Instance->ConfigCall(name, {int64_t{argument}});
    if (!result) {
        base::LogError(std::string(name) + ": " + result.Error());
        return std::nullopt;
    }
    if (result->size() < need) {
        base::LogError(std::string(name) + ": " + std::to_string(result->size()) + " results, " + std::to_string(need) +
                       " needed");
        return std::nullopt;
    }
    return *result;
}

std::optional<ItemModel> Price(std::string_view name, int32_t argument) {
    auto values = Call(name, argument, 2);
    if (!values) return std::nullopt;
    return ItemModel((*values)[0], (*values)[1]);
}

std::optional<int32_t> One(std::string_view name, int32_t argument) {
    auto values = Call(name, argument, 1);
    if (!values) return std::nullopt;
    return (*values)[0];
}

std::optional<int32_t> Value(std::string_view name) {
    if (!LuaManager::Instance) {
        base::LogError(std::string(name) + ": no Lua manager");
        return std::nullopt;
    }
    auto value = LuaManager::Instance->ConfigValue(name);
    if (!value) {
        base::LogError(std::string(name) + ": " + value.Error());
        return std::nullopt;
    }
    return *value;
}

}  // namespace

std::optional<ItemModel> RenameCost(int32_t renameCount) { return Price("RenameCost", renameCount); }
std::optional<ItemModel> GetStardust(int32_t kind) { return Price("GetStardust", kind); }
std::optional<ItemModel> WorkerPrice(int32_t timesBought) { return Price("worker_price", timesBought); }

std::optional<int32_t> DailyoGemUpperLimit(int32_t stars) { return One("DailyoGemUpperLimit", stars); }

std::optional<int32_t> RefreshBlackMarketCost(int32_t refreshesDone) {
    return One("calc_refresh_black_market", refreshesDone);
}

std::optional<int32_t> RefreshPurpleMarketCost(int32_t refreshesDone) {
    return One("calc_refresh_purple_market", refreshesDone);
}

std::optional<int32_t> TotalRefreshCount() { return Value("total_refresh_count"); }
std::optional<int32_t> TotalPurpleRefreshCount() { return Value("total_purple_refresh_count"); }

}  // namespace player
