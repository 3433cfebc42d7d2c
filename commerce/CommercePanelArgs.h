#pragma once
// The open arguments of the commerce panels (commerce/panels/), beside the shop, chest and event
// managers that open them: UIManager::Open(ChestArgs{...}).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "commerce/ShopToggle.h"
#include "core/ItemModel.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIPanel.h"
#include "player/PlayerModel.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine
namespace table {
struct ShopDefine;
}

// Chest: the chests to open one after another (none or an empty list opens and closes again at
// once), whether their contents go into the bag, whether the tips show, and what runs after.
struct ChestArgs {
    std::vector<::Chest> chests{};
    std::optional<bool> addToItemSys{};
    std::optional<bool> showTips{};
    std::function<void()> callback{};
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() {
        return std::make_tuple(&ChestArgs::chests, &ChestArgs::addToItemSys, &ChestArgs::showTips,
                               &ChestArgs::callback);
    }
};

struct EventArgs {
    // The tab to show; absent: the first tab.
    engine::Toggle* tab = nullptr;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&EventArgs::tab); }
};

struct PackageArgs {
    // The offer whose tab is selected; without a row (not given) the first tab is.
    PlayerModel::IntroduceGift package;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&PackageArgs::package); }
};

struct ShopArgs {
    // The page to show; none: the first.
    std::optional<ShopToggle> toggle{};
    // The panel to open again when the shop closes, and the rune screen's object to show again then.
    std::optional<UIPanel> back{};
    engine::GameObject* backObject = nullptr;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() {
        return std::make_tuple(&ShopArgs::toggle, &ShopArgs::back, &ShopArgs::backObject);
    }
};

struct ShopGoodsInfoArgs {
    const table::ShopDefine* row = nullptr;
    // The shop's panel to open again when it closes, passed on when the shop had one.
    std::optional<UIPanel> back{};
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&ShopGoodsInfoArgs::row, &ShopGoodsInfoArgs::back); }
};

// ShopInfo2: the item sold and its count, the price's currency item and amount, and the purchase.
struct ShopInfo2Args {
    int32_t itemType = 0;
    int32_t itemCount = 0;
    int32_t priceType = 0;
    int32_t priceCount = 0;
    std::function<void()> buyAction{};
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() {
        return std::make_tuple(&ShopInfo2Args::itemType, &ShopInfo2Args::itemCount, &ShopInfo2Args::priceType,
                               &ShopInfo2Args::priceCount, &ShopInfo2Args::buyAction);
    }
};
