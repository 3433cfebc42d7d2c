// The item manager on a loaded player among the managers a reward reaches: where each kind of
// item lands, the surplus rules, spending (with the stars hero pieces give back), the item lists,
// the chests and the shop goods, and the mended cases (negative counts, sums past 32 bits, a piece
// without a rate, odd lists).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "commerce/CommercePanelArgs.h"
#include "core/ChannelType.h"
#include "core/Setting.h"
#include "player/TechSystem.h"
#include "protocol/meta/items.h"
#include "protocol/meta/shop.h"
#include "support/ui/RecordingPanel.h"
#include "tests/player/RewardsFixture.h"

namespace {

using namespace rewardstest;

class ItemSystemTest : public RewardsFixture {};

TEST_F(ItemSystemTest, UnstackedItemsReachWhatTheyGiveAndLeaveTheStacks) {
    LoadPlayer();
    museum->museum->mutable_facilities().clear();
    std::vector<int32_t> museumExp;
    auto granted = museum->onAddExp.Subscribe([&](int32_t exp) { museumExp.push_back(exp); });
    int changes = 0;
    items->m_item_change_event.Add([&](int32_t) { ++changes; });

    items->AddItem(3, 250, false);  // hero experience: the Default line-up's main hero
    EXPECT_EQ(Hero(kRanger).m_level, 3);
    EXPECT_EQ(Hero(kRanger).m_exp, 50);
    items->AddItem(7, 40, false);
    items->AddItem(4000, 2, false);
    EXPECT_EQ(museumExp, std::vector<int32_t>{40}) << "the museum experience card";
    EXPECT_EQ(players->m_player->m_worker_list, (std::vector<int32_t>{1, 2})) << "two workers hired";

    // The battle-speed facility: made when the museum lacks it, raised to level 1 when it has it.
    base::LogCapture log;
    items->AddItem(19, 1, false);
    ASSERT_TRUE(museum->museum->facilities().contains(8));
    EXPECT_EQ(museum->museum->facilities().at(8)->level(), 1);
    EXPECT_TRUE(log.Contains("no facility speed"));
    museum->museum->mutable_facilities().at(8)->level(0);
    items->AddItem(19, 1, false);
    EXPECT_EQ(museum->museum->facilities().at(8)->level(), 1);
    EXPECT_TRUE(log.Contains("facility speed level 1"));

    for (int32_t id : {3, 7, 19, 4000}) EXPECT_FALSE(players->m_player->m_items.contains(id)) << id;
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.Contains("!add item!: id = 19  count = 1  prevCount = 0  afterCount = 0"));
}

TEST_F(ItemSystemTest, StackedItemsAreAnnouncedAndTippedOnlyForAGain) {
    LoadPlayer({{kGem, 900}});
    int perId = 0;
    std::vector<int32_t> changed;
    items->GetChangeEvent(ItemId::GemStone).Add([&] { ++perId; });
    items->m_item_change_event.Add([&](int32_t id) { changed.push_back(id); });

    items->AddItem(kGem, 300, true);
    EXPECT_EQ(Count(kGem), 1000) << "gem stones past StackCount are dropped";
    EXPECT_EQ(perId, 1);
    EXPECT_EQ(GotTips(), std::vector<std::string>{"+300"});

    // A count of 0 or less changes the stack silently, but the item still does what it does.
    changed.clear();
    base::LogCapture log;
    pve->DungenAttackRemain = 2;
    items->AddItem(kDungeonTicket, -1, true);
    items->AddItem(kCoin, 0, true);
    EXPECT_EQ(pve->DungenAttackRemain, 1);
    EXPECT_EQ(Count(kDungeonTicket), -1);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(GotTips().size() == 1) << "no new tip";
    EXPECT_TRUE(log.Contains("!add item!: id = 2201  count = -1  prevCount = 0  afterCount = -1"));

    // An id without a row is stacked and announced, neither dispatched nor tipped.
    items->AddItem(777, 4, true);
    EXPECT_EQ(Count(777), 4);
    EXPECT_EQ(changed, std::vector<int32_t>{777});
    EXPECT_TRUE(GotTips().size() == 1);
}

TEST_F(ItemSystemTest, EachKindOfItemDoesWhatItsTypeSays) {
    LoadPlayer();
    int runeChanges = 0;
    runes->EventRuneChange.Add([&] { ++runeChanges; });
    items->AddItem(kBarracksPieces, 1, false);
    items->AddItem(kPropPieces, 1, false);
    items->AddItem(kRunePieces, 1, false);
    ASSERT_NE(TechSystem::Instance, nullptr);
    EXPECT_TRUE(TechSystem::Instance->HasTechByType(101)) << "the tower tech unlocked by its piece";
    ASSERT_NE(PropSystem::Instance, nullptr);
    EXPECT_NE(PropSystem::Instance->GetPropById(2000100), nullptr) << "the battle items hear of the item's piece";
    EXPECT_EQ(runeChanges, 1) << "the rune manager hears of the rune's piece";

    // A star hero queues its pop-up and stays in the stack.
    items->AddItem(kStarHero, 2, true);
    EXPECT_EQ(Count(kStarHero), 2);
    EXPECT_EQ(Queued(), (std::vector<UIPanel>{UIPanel::ShowNewTower, UIPanel::ShowNewHero}));
    const UIObjects& star = kit.ui().m_tips_panels.back()->m_objs;
    EXPECT_EQ(Arg<int32_t>(star, 0), kStarHero);
    EXPECT_EQ(Arg<int32_t>(star, 1), 2);
    EXPECT_TRUE(Arg<bool>(star, 2));
    EXPECT_EQ(WaitingStatues(), (std::vector<int64_t>{10001, 10002})) << "the tower's and the hero's copper statues";

    // A new head portrait is owned and marked new once.
    items->AddItem(kHeadItem, 1, false);
    items->AddItem(kHeadItem, 1, false);
    items->AddItem(15002, 1, false);
    EXPECT_EQ(players->m_player->m_NewGetHead, std::vector<int32_t>{2});
    EXPECT_EQ(players->m_player->m_NewGetFrame, std::vector<int32_t>{2});

    // Tickets count up in the modes' counters.
    items->AddItem(kClimbTicket, 3, false);
    EXPECT_EQ(pve->ClimbingTower->count(), 4);
}

TEST_F(ItemSystemTest, MonthlyCardsExtendByThirtyDaysPerItem) {
    LoadPlayer();
    kit.root()->GetComponent<DailyInstanceZoneSystem>()->DailyResetTs = 1714608000;
    players->m_player->monthlyCardDict = nullptr;  // made when absent
    items->AddItem(kCardItem, 1, false);
    items->AddItem(kCardItem, 1, false);
    const auto& card = *players->m_player->monthlyCardDict->at(2030);
    EXPECT_EQ(card.left_count(), 60);
    EXPECT_EQ(card.state(), 2);
    EXPECT_EQ(card.get_ts(), 1714608000);

    // A card whose reward of today is waiting keeps that state.
    players->m_player->monthlyCardDict->at(2030)->state(1);
    items->AddItem(kCardItem, 2, false);
    EXPECT_EQ(card.state(), 1);
    EXPECT_EQ(card.left_count(), 120);
}

TEST_F(ItemSystemTest, SurplusPiecesBecomeOtherItems) {
    // The Ranger at its last star: every further piece is surplus, 5 to a common piece, the
    // remainder lost.
    LoadPlayer();
    Hero(kRanger).m_star = 3;
    items->AddItem(kRangerPieces, 7, false);
    EXPECT_EQ(Count(kRangerPieces), 0);
    EXPECT_EQ(Count(17), 1);

    struct Case {
        const char* what;
        int32_t piece, received, pieces, given, givenCount;
    };
    // Techs: level 1 (not owned) can still use the costs of levels 1 and 2, 10 + 20.
    const Case cases[] = {
        {"tower levels: tower common pieces, 2 a piece", kBarracksPieces, 35, 30, 18, 2},
        {"tower skills: stardust, 2 a piece", kArcherPieces, 33, 30, kStardust, 6},
        {"battle items: stardust, 1 a piece", kPropPieces, 10, 8, kStardust, 2 + 6},
        {"runes: past the piece's stack, 3 a piece", kRunePieces, 52, 50, kStardust, 6 + 2 + 6},
    };
    for (const Case& c : cases) {
        items->AddItem(c.piece, c.received, false);
        EXPECT_EQ(Count(c.piece), c.pieces) << c.what;
        EXPECT_EQ(Count(c.given), c.givenCount) << c.what;
    }

    // Stardust from tech pieces is capped at its stack, with a warning.
    base::LogCapture log;
    items->AddItem(kArcherPieces, 100, false);
    EXPECT_EQ(Count(kStardust), kStardustCap);
    EXPECT_EQ(Count(kArcherPieces), 30);
    EXPECT_TRUE(log.Contains("堆叠超数量限制"));
    EXPECT_TRUE(log.Contains("科技类型:201,超出最终数量(130/30)"));

    // A piece without a rate of common pieces keeps its surplus (no division by a missing rate).
    players->m_player->m_heroes[kStorm] = std::make_shared<HeroModel>(players->m_player->Tables(), kStorm, 1, 0, 3, 0);
    items->AddItem(kStormPieces, 4, false);
    EXPECT_EQ(Count(kStormPieces), 4);
    EXPECT_TRUE(log.Contains("4 surplus pieces of item 202 without a rate of common pieces: kept"));
}

TEST_F(ItemSystemTest, SpendingTakesWhatIsHeldAndHeroPiecesGiveBackStars) {
    LoadPlayer({{1, 500}, {kStormPieces, 10}});
    players->m_player->m_heroes[kStorm] = std::make_shared<HeroModel>(players->m_player->Tables(), kStorm, 1, 0, 3, 0);
    int changes = 0;
    items->m_item_change_event.Add([&](int32_t) { ++changes; });

    EXPECT_FALSE(items->UseItem(1, 501, false));
    EXPECT_FALSE(items->UseItem(1, -50, false)) << "a negative count would credit";
    EXPECT_EQ(Count(1), 500);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(items->UseItem(1, 200, false));
    EXPECT_EQ(Count(1), 300);

    // 30 pieces with 10 held: star 3 (cost 25) pays; the hero goes back to star 2, 5 pieces left.
    EXPECT_TRUE(items->UseItem(kStormPieces, 30, false));
    EXPECT_EQ(Hero(kStorm).m_star, 2);
    EXPECT_EQ(Count(kStormPieces), 5);
    EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "HideWakeRedPoints 1002"), views.calls.end());
    // More than the pieces and every star can pay: refused, nothing changed.
    EXPECT_FALSE(items->UseItem(kStormPieces, 36, false));
    EXPECT_EQ(Hero(kStorm).m_star, 2);
    EXPECT_EQ(Count(kStormPieces), 5);
    // Pieces of a hero not owned, more than are held: no stars to pay with, so refused.
    EXPECT_FALSE(items->UseItem(kSagePieces, 5, false));
    EXPECT_EQ(Count(kSagePieces), 0);

    // All or nothing.
    ItemSystem::ItemMap both = ItemSystem::ToItems({1, 100, kStormPieces, 6});
    EXPECT_FALSE(items->UseItems(both));
    EXPECT_EQ(Count(1), 300);
    both.at(kStormPieces).m_count = 5;
    EXPECT_TRUE(items->UseItems(both));
    EXPECT_EQ(Count(1), 200);
    EXPECT_EQ(Count(kStormPieces), 0);
}

TEST_F(ItemSystemTest, CountsPastThirtyTwoBitsAreHeldAtTheRangesEnd) {
    LoadPlayer({{1, INT32_MAX - 5}});
    base::LogCapture log;
    items->AddItem(1, 10, false);
    EXPECT_EQ(Count(1), INT32_MAX);
    EXPECT_TRUE(log.Contains("outside 32 bits"));
    // A chest reply's count beyond 32 bits is held, not cut (a cut of 2^32 + 7 would be 7).
    SprotoType::UseItemChestRandom::response reply;
    reply.item_id(kArenaChest);
    auto big = std::make_shared<SprotoType::player::Item>();
    big->id(kCoin);
    big->count((int64_t{1} << 32) + 7);
    reply.mutable_items().push_back(big);
    items->SCUseItemChestRandom(reply);
    EXPECT_EQ(Count(kCoin), INT32_MAX);
}

TEST_F(ItemSystemTest, ItemListsReadPairs) {
    struct Case {
        std::vector<int32_t> list;
        std::vector<std::pair<int32_t, int32_t>> items;
    };
    const Case cases[] = {
        {{5, 100, 0, 7, 8, 2}, {{5, 100}, {8, 2}}},
        {{5, 100, 8}, {{5, 100}}},                   // odd length: the last element is ignored
        {{5, 100, 8, 2, 5, 1}, {{5, 101}, {8, 2}}},  // a repeated id adds its counts
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, int32_t>> read;
        for (const auto& [id, item] : ItemSystem::ToItems(c.list)) read.emplace_back(item.m_id, item.m_count);
        EXPECT_EQ(read, c.items) << c.list.size();
    }
    ItemSystem::ItemMap target = ItemSystem::ToItems({5, 1});
    ItemSystem::AdditionItems(target, std::vector<ItemModel>{{5, 2}, {9, 3}});
    EXPECT_EQ(target.at(5).m_count, 3);
    EXPECT_EQ(target.at(9).m_count, 3);
}

TEST_F(ItemSystemTest, FixedChestsOpenHereRandomOnesWaitForTheServer) {
    LoadPlayer({{kWoodChest, 2}, {kArenaChest, 1}});
    items->UseChest(kWoodChest, 3);
    EXPECT_EQ(Count(kWoodChest), 2) << "fewer held";
    items->UseChest(kArenaChest, 1);
    EXPECT_EQ(Count(kArenaChest), 1) << "not a fixed chest";
    items->UseChest(kWoodChest, 2);
    EXPECT_EQ(Count(kWoodChest), 0);
    EXPECT_EQ(Count(kGem), 1000);
    EXPECT_EQ(Count(1), 500 + 20);
    EXPECT_EQ(SentOf(114), std::vector<std::string>{"{item_id:501;count:2;}"});

    std::vector<std::string> calls;
    items->UseChestRandom(kArenaChest, 1, [&](int32_t id, const std::vector<ItemModel>& got) {
        calls.push_back("first " + std::to_string(id) + " " + std::to_string(got.size()));
    });
    items->UseChestRandom(kArenaChest, 1, [&](int32_t, const std::vector<ItemModel>&) { calls.push_back("second"); });
    EXPECT_EQ(SentOf(115).size(), 2u) << "the second still sends";
    EXPECT_EQ(Count(kArenaChest), 1) << "not taken here";

    SprotoType::UseItemChestRandom::response reply;
    reply.item_id(kArenaChest);
    items->SCUseItemChestRandom(reply);
    EXPECT_TRUE(calls.empty()) << "a reply without items leaves the callback waiting";
    auto coins = std::make_shared<SprotoType::player::Item>();
    coins->id(kCoin);
    coins->count(40);
    reply.mutable_items().push_back(coins);
    items->SCUseItemChestRandom(reply);
    items->SCUseItemChestRandom(reply);
    EXPECT_EQ(calls, std::vector<std::string>{"first 502 1"});
    EXPECT_EQ(Count(kCoin), 80);
}

TEST_F(ItemSystemTest, BoughtGoodsTakeTheirPriceAndGrantTheirItems) {
    LoadPlayer({{1, 1000}, {21, 1}});
    SprotoType::BuyGoods::response reply;
    items->CSBuyGoods(5);
    EXPECT_EQ(SentOf(124), std::vector<std::string>{"{goods_id:5;}"});

    reply.goods_id(5);
    reply.code(4);
    items->OnBuyGoods(reply);
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Shop_Goods4"});
    EXPECT_EQ(Count(kRangerPieces), 0);

    // Goods 5 takes the key instead of its price while one is held.
    reply.code(0);
    items->OnBuyGoods(reply);
    EXPECT_EQ(Count(21), 0);
    EXPECT_EQ(Count(1), 1000);
    EXPECT_EQ(Count(kRangerPieces), 10);
    items->OnBuyGoods(reply);
    EXPECT_EQ(Count(1), 700);
    EXPECT_EQ(players->GetPurchasedCount(5), 2);

    // A worker costs by the workers bought ("worker_price": 200 + 100 per worker bought).
    reply.goods_id(121);
    items->OnBuyGoods(reply);
    EXPECT_EQ(Count(1), 500);
    EXPECT_EQ(players->m_player->m_worker_list, std::vector<int32_t>{1}) << "one worker hired";

    // A random chest opens the chest panel with the server's roll; the gem stones beside it land.
    reply.goods_id(102);
    auto rolled = std::make_shared<SprotoType::player::Item>();
    rolled->id(kCoin);
    rolled->count(12);
    reply.mutable_items().push_back(rolled);
    items->OnBuyGoods(reply);
    EXPECT_EQ(Count(kGem), 7);
    EXPECT_EQ(Count(kArenaChest), 0);
    ASSERT_EQ(Popup(UIPanel::Chest)->opens.size(), 1u);
    const auto opened = testsupport::OpenedArgs<ChestArgs>(Popup(UIPanel::Chest)->opens[0]);
    const std::vector<Chest>* chests = &opened.chests;
    ASSERT_EQ(chests->size(), 1u);
    EXPECT_EQ(chests->front().id, kArenaChest);
    EXPECT_EQ(chests->front().items, std::vector<ItemModel>{ItemModel(kCoin, 12)});
}

// Goods the player cannot pay for are not asked for: the red tip of the short currency, no request
// and no waiting overlay; the key that goods 5 takes first, or the price held, lets it go out.
TEST_F(ItemSystemTest, GoodsThePlayerCannotPayForAreNotAskedFor) {
    LoadPlayer({{1, 299}});
    items->CSBuyGoods(5);
    items->CSBuyGoods(121);  // the first worker: 200 crystals by "worker_price"
    EXPECT_EQ(SentOf(124), std::vector<std::string>{"{goods_id:121;}"});
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Common_Need_Crystal"});
    EXPECT_EQ(Count(1), 299) << "nothing taken before the reply";

    items->SetItemCount(21, 1);
    items->CSBuyGoods(5);
    items->SetItemCount(21, 0);
    items->SetItemCount(1, 300);
    items->CSBuyGoods(5);
    EXPECT_EQ(SentOf(124).size(), 3u);
    EXPECT_EQ(RedTips().size(), 1u);
}

TEST_F(ItemSystemTest, TheAnalyticsChannelsReportGainsAndUses) {
    LoadPlayer({{1, 10}});
    Setting::ChannelType = ChannelType::Kelpra_Android;
    items->AddItem(1, 5, false);
    items->UseItem(1, 3, false);
    EXPECT_EQ(TraceOf("MobileAnalytics."),
              (std::vector<std::string>{"MobileAnalytics.OnReward(5, 获得ITEM1)", "MobileAnalytics.OnPurchase(1, 3, 3)",
                                        "MobileAnalytics.OnUse(1, 3)"}));
    Setting::ChannelType = ChannelType::Lan;
    items->AddItem(1, 5, false);
    EXPECT_EQ(TraceOf("MobileAnalytics.").size(), 3u);
}

}  // namespace
