#pragma once
// A loaded player among the managers (the player managers' fixture, tests/player/PlayerFixture.h)
// with the item rows rewards are made of: plain items, fixed and random chests, a star hero, a
// skin with its pieces. The item manager credits to the loaded player, so counts read back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/ItemModel.h"
#include "core/ResManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerFixture.h"
#include "tests/commerce/CommerceTestNames.h"
#include "tests/config/ConfigFixture.h"

namespace rewardtest {

// Plain items.
using commercetest::kCrystal;
inline constexpr int32_t kCoin = 8;
inline constexpr int32_t kEnergy = 9;
// Fixed chests (their contents in param_int_list) and a random one.
inline constexpr int32_t kWoodChest = 700;          // "cans1": (1, 10), (8, 20) and an odd 5
inline constexpr int32_t kGoldChest = 701;          // "cans2": (8, 30)
inline constexpr int32_t kRandomChest = 702;        // "cans3", rolled by the server
inline constexpr int32_t kShortModelChest = 703;    // "can": (1, 1)
inline constexpr int32_t kUnknownModelChest = 704;  // "box9": (1, 2)
// A hero item of three stars, hero 7.
inline constexpr int32_t kStarHero = 1300;
// A skin, its piece, and a piece without a skin row.
inline constexpr int32_t kSkin = 2300;
inline constexpr int32_t kSkinPiece = 2400;
inline constexpr int32_t kLoosePiece = 2401;
// An id without an item row.
inline constexpr int32_t kNoRow = 4242;

class RewardFixture : public playertest::PlayerFixture {
protected:
    RewardFixture() {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            t.Common.emplace_back().PvpChestBaseCount = 3;
            auto item = [&](int32_t id, int32_t type, std::string model = "") -> table::ItemDefine& {
                return tabletest::AddItemRow(t, id, type, std::move(model));
            };
            for (int32_t id : {kCrystal, kCoin, kEnergy}) item(id, 0);
            item(kWoodChest, 5, "cans1").param_int_list = {kCrystal, 10, kCoin, 20, 5};
            item(kGoldChest, 5, "cans2").param_int_list = {kCoin, 30};
            item(kRandomChest, 6, "cans3");
            item(kShortModelChest, 5, "can").param_int_list = {kCrystal, 1};
            item(kUnknownModelChest, 5, "box9").param_int_list = {kCrystal, 2};
            table::ItemDefine& hero = item(kStarHero, 13);
            hero.param_int = 7;
            hero.param_int_list = {3};
            item(kSkin, 23).param_int = 70;
            item(kSkinPiece, 24).param_int = 70;
            item(kLoosePiece, 24).param_int = 71;
            table::HeroSkinDefine& skin = t.HeroSkin.emplace_back();
            skin.id = 70;
            skin.HeroId = 7;
            skin.ItemId = kSkin;
            skin.ItemPieceId = kSkinPiece;
        });
        Load(Record());
    }

    int32_t Count(int32_t id) const { return items->GetItemCount(id); }
    // The counts of the ids, to compare before and after.
    std::map<int32_t, int32_t> Counts(const std::vector<int32_t>& ids) const {
        std::map<int32_t, int32_t> out;
        for (int32_t id : ids) out[id] = Count(id);
        return out;
    }
};

}  // namespace rewardtest
