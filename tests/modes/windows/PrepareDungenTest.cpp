// The dungeon block and the extra-attempt purchase on tables built in code: prices 10, 20, 40 as
// they are bought, an empty list, a kind the game does not have, a count from the server outside
// the list, too few crystals, the reset text and the fights left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/panels/Dialogs.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/windows/PrepareDungen.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

std::unique_ptr<table::Config> DungenTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        table::CommonDefine& common = t.Common.emplace_back();
        // Indexed by how many were bought already: after one purchase the next price is 20. The
        // list's length is also the daily limit, so one bought of three leaves 2.
        common.DungenAddTicket = {10, 20, 40};
        common.DungenMaxCount = 4;
        common.DungenUsePower = 3;
        // Item 1 is the crystals that purchases spend.
        t.Item.emplace_back().id = 1;
    });
}

// A host of the block, as the level window holds it.
class DungeonHost : public UIController {};

// Opens a host panel with the block inside it before each test body runs. Values a test sets on
// the player or on pve come after that opening.
class DungeonBlock : public pvetest::PveFixture {
protected:
    DungeonBlock()
        : PveFixture([](testsupport::PanelKit& k) {
              // Needed by the test with too few crystals, which expects this dialog to open.
              PanelTemplates::Register<WinTwoButtonController>();
              k.Register(UIPanel::Rank, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<DungeonHost>();
                  // The lookup after the opening finds the block by this child name, so the two
                  // must match.
                  engine::UINode block = root.Child("Block");
                  PrepareDungen::Build(block);
              });
          }) {
        ResManager::Config = DungenTables();
        kit.SetTexts({{"UI_TodayCannotBuy", "Sold out"},
                      {"UI_BuyToday_Number", "Left {0}"},
                      {"UI_EnergyUse1", "Energy {0}"},
                      {"TimeOver", "Over"}});
        zones = kit.root()->AddComponent<DailyInstanceZoneSystem>();
        // Both levels have to exist before Personal() is used, as it dereferences them without a
        // check.
        players->m_player->playerData = std::make_shared<S::player::Player>();
        players->m_player->playerData->personal(std::make_shared<S::player::Personal>());
        UIManager::Open(UIPanel::Rank);
        kit.Step();
        block = kit.Find("UIRoot/UIpanel/Rank/Block")->GetComponent<PrepareDungen>();
    }
    S::player::Personal& Personal() { return *players->m_player->playerData->personal(); }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }

    DailyInstanceZoneSystem* zones = nullptr;
    PrepareDungen* block = nullptr;
};

TEST_F(DungeonBlock, EachPurchaseShowsTheNextPriceAndRaisesBothAttemptCopies) {
    ASSERT_NE(block, nullptr);
    BuyTicket& buy = *block->BuyTicket;
    pve->DungenAttackRemain = 0;
    Personal().buy_dungen_count(1);
    items->SetItemCount(1, 100);
    // The block opened before these values were set, so it is filled again here.
    block->Init();
    EXPECT_EQ(block->PlayTimes->text(), "0/4");
    EXPECT_EQ(block->Text_CostEnergy->text(), "Energy 3");
    struct Step {
        bool price;
        std::string cost, left;
        int32_t crystalsAfter, remainAfter;
    };
    // Starting from one bought and 100 crystals: 100 - 20 = 80, then 80 - 40 = 40. The third round
    // finds three bought and no price left, so crystals and attempts stay as they were and the
    // "Sold out" tip comes up.
    for (const Step& s :
         {Step{true, "20", "Left 2", 80, 1}, Step{true, "40", "Left 1", 40, 2}, Step{false, "", "Left 0", 40, 2}}) {
        buy.OnclickBuyTicketCount();
        EXPECT_TRUE(Shown(buy.BuyTicketGo.get()));
        EXPECT_EQ(Shown(buy.BuyTicketCrystalGo.get()), s.price) << s.left;
        // A sold-out round hides the price, so its text is not compared.
        if (s.price) {
            EXPECT_EQ(buy.BuyTicketCostCrysalText->text(), s.cost);
        }
        EXPECT_EQ(buy.BuyTicketCountLeftTimeText->text(), s.left);
        buy.OnclickBuyTicketConfirm();
        EXPECT_EQ(items->GetItemCount(1), s.crystalsAfter) << s.left;
        EXPECT_EQ(pve->DungenAttackRemain, s.remainAfter) << s.left;
        EXPECT_EQ(block->PlayTimes->text(), std::to_string(s.remainAfter) + "/4");
    }
    // One at the start plus two paid purchases; the refused third is not counted.
    EXPECT_EQ(Personal().buy_dungen_count(), 3);
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Sold out"});
}

TEST_F(DungeonBlock, NoPriceIsOfferedForAnEmptyListAnotherKindOrACountOutsideTheList) {
    ASSERT_NE(block, nullptr);
    BuyTicket& buy = *block->BuyTicket;
    items->SetItemCount(1, 100);
    struct Case {
        std::vector<int32_t> prices;
        int32_t kind;
        int64_t bought;
    };
    // Each case breaks one thing: no prices, a kind other than 1, or a negative count that would
    // index before the list.
    for (const Case& c : {Case{{}, 1, 0}, Case{{10, 20, 40}, 2, 0}, Case{{10, 20, 40}, 1, -1}}) {
        // Writes into the shared tables, so the change outlives the loop round; each case
        // therefore sets its whole list.
        const_cast<table::CommonDefine*>(ResManager::Config->GetCommon())->DungenAddTicket = c.prices;
        buy.ticketType = static_cast<BuyTicket::TicketType>(c.kind);
        Personal().buy_dungen_count(c.bought);
        buy.OnclickBuyTicketCount();
        EXPECT_FALSE(Shown(buy.BuyTicketCrystalGo.get())) << c.kind << " " << c.bought;
        EXPECT_EQ(buy.CostCrystal(), 0);
        // A cost of 0 must not pass as a free purchase: confirming has to leave the 100 crystals
        // alone.
        buy.OnclickBuyTicketConfirm();
        EXPECT_EQ(items->GetItemCount(1), 100);
        buy.OnclickBuyTicketCancle();
        EXPECT_FALSE(Shown(buy.BuyTicketGo.get()));
    }
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"Sold out", "Sold out", "Sold out"}));
}

TEST_F(DungeonBlock, TooFewCrystalsAsksForTheShopAndSpendsNothing) {
    ASSERT_NE(block, nullptr);
    items->SetItemCount(1, 5);
    pve->DungenAttackRemain = 0;
    // Confirmed without OnclickBuyTicketCount first, so the check can't depend on that call.
    // Nothing is bought yet, so the price is 10 against 5 crystals.
    block->BuyTicket->OnclickBuyTicketConfirm();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(items->GetItemCount(1), 5);
    EXPECT_EQ(pve->DungenAttackRemain, 0);
    EXPECT_EQ(Personal().buy_dungen_count(), 0);
}

TEST_F(DungeonBlock, TheResetTextSaysTimeOverOnlyPastTheReset) {
    ASSERT_NE(block, nullptr);
    const int32_t now = GameTime::GameSystemTime();
    // At exactly the reset the text is still a time of 0; one second later it reads "Over". The
    // tower's screen differs, rolling a past reset over to the next day.
    for (auto [offset, text] :
         {std::pair{-1, std::string("Over")}, {0, Common::TimeShow(0)}, {90, Common::TimeShow(90)}}) {
        zones->DailyResetTs = now + offset;
        kit.Step();
        EXPECT_EQ(block->ResetText->text(), text) << offset;
    }
}

}  // namespace
