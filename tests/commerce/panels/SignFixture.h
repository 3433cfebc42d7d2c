#pragma once
// The events panel's sign-in tab among the player managers on the panel test kit (tests/player/):
// a 56-day table whose days are plain items, a frame, a star hero and a random chest, the events
// panel registered (or not), and a loaded player on a given day.
#include <cstdint>
#include <string>

#include "commerce/SignSystem.h"
#include "commerce/panels/EventController.h"
#include "core/ResManager.h"
#include "core/ui/PanelTemplates.h"
#include "player/PlayerFixture.h"
#include "tests/commerce/CommerceTestNames.h"
#include "tests/config/ConfigFixture.h"

namespace signtest {

using commercetest::kCrystal;
inline constexpr int32_t kGem = 5;
inline constexpr int32_t kFrame = 15001;
inline constexpr int32_t kHero = 1300;
inline constexpr int32_t kRandomChest = 702;
// Days whose rows hold something other than plain items.
inline constexpr int32_t kFrameDay = 4;
inline constexpr int32_t kHeroDay = 5;
inline constexpr int32_t kChestDay = 7;

// The package panel as the events panel's ways out open it (its own screen has its own tests).
class PackageStub : public UIController {};

class SignFixture : public playertest::PlayerFixture {
protected:
    // Without the events panel, as before its object is placed (the notice handlers' absent case).
    explicit SignFixture(bool eventPanel = true) {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            t.Common.emplace_back();
            auto item = [&](int32_t id, int32_t type) -> table::ItemDefine& {
                return tabletest::AddItemRow(t, id, type);
            };
            item(kCrystal, 0);
            item(kGem, 0);
            item(kFrame, 15);
            table::ItemDefine& hero = item(kHero, 13);
            hero.param_int = 7;
            hero.param_int_list = {5};
            item(kRandomChest, 6);
            // Two first-purchase offers: real money at half price with an odd tail, and one in
            // crystals at full price.
            table::ShopDefine& half = t.Shop.emplace_back();
            half.id = 201;
            half.ProductId = "sample.first.201";
            half.IosId = "ios.first.201";
            half.PriceType = 4;
            half.Items = {kCrystal, 10, kGem, 20, kFrame};
            half.Discount = 50;
            table::ShopDefine& plain = t.Shop.emplace_back();
            plain.id = 202;
            plain.ProductId = "sample.first.202";
            plain.IosId = "ios.first.202";
            plain.PriceType = kCrystal;
            plain.Items = {kGem, 30};
            for (int32_t id = 1; id <= 56; ++id) {
                table::DailySignDefine& row = t.DailySign.emplace_back();
                row.Id = id;
                const int32_t day = SignSystem::GetSignDay(id);
                row.ItemId = day == kFrameDay   ? kFrame
                             : day == kHeroDay  ? kHero
                             : day == kChestDay ? kRandomChest
                             : id % 2           ? kGem
                                                : kCrystal;
                // The count tells the row apart: 100 + its id.
                row.Number = day == kFrameDay || day == kHeroDay || day == kChestDay ? 1 : 100 + id;
            }
        });
        if (eventPanel) PanelTemplates::Register<EventController>();
        kit.LoadPanels();
        kit.SetTexts({{"Activity_Day_Tip", "Day {0}"},
                      {"Activity_Day_Info", "D{0}"},
                      {"Activity_Sign_Tip_Lost", "Lost"},
                      {"item_1_name", "Crystal"},
                      {"item_1_desc", "Shiny"}});
        sign = SignSystem::Instance;
    }

    // Loads the player on that day number, today claimed or not.
    void LoadOn(int32_t day, bool claimed) {
        auto record = Record();
        record->mutable_basic().sign_count(day);
        record->mutable_basic().sign_symbol(claimed ? 1 : 0);
        Load(record);
    }
    EventController* OpenEvents() {
        kit.Open(UIPanel::Event);
        auto* panel = kit.ui().GetUI<EventController>(UIPanel::Event);
        // As the notice manager's reply enters it.
        panel->ShowFixedTab(3, 1);
        panel->InitSortDic();
        kit.Step();
        return panel;
    }
    size_t SentOf(int32_t tag) const {
        size_t n = 0;
        for (const auto& s : sink.sent) n += s.tag == tag;
        return n;
    }

    SignSystem* sign = nullptr;
};

}  // namespace signtest
