// The battle pass's gift cell and the first-purchase bars among the player managers on the panel
// test kit: the picture each kind of item shows and its bare count; a bar's items, price badge and
// refusal, and the purchase's reply, matched or not.
#include <gtest/gtest.h>

#include <string>

#include "commerce/PaymentSystem.h"
#include "commerce/panels/FirstRecharge.h"
#include "commerce/panels/GiftsItem.h"
#include "commerce/panels/SignFixture.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/meta/shop.h"
#include "tests/commerce/CommerceTestNames.h"

namespace signtest {
namespace {

// The crystal id of the fixture's tables, named as the other panel tests of the program name it.
using commercetest::kCrystal;

// Builds the gift cell and the first-purchase bars straight under the live UI root, without
// opening their panels, and calls their methods directly. The bars are cloned from the owner's
// template and given rows of the fixture's shop table, and replies are handed to a bar as if the
// server had sent them. What is checked is visible state, such as active objects, texts and the
// buttons' material, along with the first-purchase id recorded on the player, which the bars
// share.
class OfferCellsTest : public SignFixture {
protected:
    OfferCellsTest() { LoadOn(1, true); }
    engine::UINode Node(const char* name) { return engine::UINode(kit.Find("UIRoot/UIpanel")).Child(name); }
    // Adds up the children's own active flags, true counting as 1. A hidden parent does not change
    // the result, because activeSelf ignores the ancestors.
    static int32_t ActiveChildren(engine::Transform* parent) {
        int32_t n = 0;
        for (int32_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    // A button counts as grey when its image has a material set, and as normal when it has none.
    // The button's object must carry an Image.
    static bool Gray(const engine::Button& button) {
        return button.gameObject()->GetComponent<engine::Image>()->material != nullptr;
    }
};

TEST_F(OfferCellsTest, AGiftShowsThePictureOfItsKindAndTheBareCount) {
    engine::UINode node = Node("Gift");
    GiftsItem::Build(node);
    kit.Step();
    auto* cell = node.Get<GiftsItem>();
    struct Case {
        int32_t item;
        bool hero, head, icon;
        int32_t stars;
    };
    for (const Case& c :
         {Case{kHero, true, false, false, 5}, {kFrame, false, true, false, 0}, {kCrystal, false, false, true, 0}}) {
        SCOPED_TRACE(c.item);
        cell->UpdateShow(ItemModel(c.item, 12000));
        EXPECT_EQ(cell->Image_God->gameObject()->activeSelf(), c.hero);
        EXPECT_EQ(cell->HeadImage->gameObject()->activeSelf(), c.head);
        EXPECT_EQ(cell->Image_Icon->gameObject()->activeSelf(), c.icon);
        // The stars are counted on the parent of HeroStarGo, so that object is included in the
        // count. For an item that is no hero, the expected 0 means it must be hidden as well.
        EXPECT_EQ(ActiveChildren(cell->HeroStarGo->transform()->parent()), c.stars);
        // The number is written out in full, with no shortening and no "X" in front.
        EXPECT_EQ(cell->Text_Num->text(), "12000");
    }
}

TEST_F(OfferCellsTest, ABarShowsItsPairsAndBadgeAndRefusesWhileTheStoreIsClosed) {
    engine::UINode node = Node("Offers");
    FirstRecharge::Build(node);
    kit.Step();
    auto* owner = node.Get<FirstRecharge>();
    const table::Config& config = *ResManager::Config;
    FirstRechargeBar* half = UIManager::CloneChildren(owner->FirstRechargeBar_.get());
    FirstRechargeBar* plain = UIManager::CloneChildren(owner->FirstRechargeBar_.get());
    kit.Step();
    // Row 201 has a discount and an item list with an odd tail; row 202 has no discount, so its
    // badge must stay hidden.
    half->Init(owner, config.GetShopByid(201));
    plain->Init(owner, config.GetShopByid(202));
    EXPECT_EQ(half->items, (std::vector<ItemModel>{{kCrystal, 10}, {kGem, 20}})) << "the odd tail is no item";
    // Two pairs give two visible cells, so a template left active under the same parent would make
    // it three.
    EXPECT_EQ(ActiveChildren(half->ItemParent.get()), 2);
    EXPECT_TRUE(half->DiscountGo->activeSelf());
    EXPECT_EQ(half->DiscountText->text(), "50%");
    EXPECT_FALSE(plain->DiscountGo->activeSelf());

    owner->Init();
    EXPECT_FALSE(owner->ToggleFirstRecharge->gameObject()->activeSelf()) << "the tab ends hidden either way";

    PaymentSystem* payments = kit.root()->AddComponent<PaymentSystem>();
    // Closes the store before the press, so that the purchase is refused with a tip.
    payments->m_can_purchase = false;
    half->OnClickBuy();
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), "CanNotPay");
}

TEST_F(OfferCellsTest, APaidReplyRecordsTheOfferAndGreysEveryBarAndAnUnknownProductChangesNothing) {
    engine::UINode node = Node("Offers");
    FirstRecharge::Build(node);
    kit.Step();
    auto* owner = node.Get<FirstRecharge>();
    FirstRechargeBar* first = UIManager::CloneChildren(owner->FirstRechargeBar_.get());
    FirstRechargeBar* second = UIManager::CloneChildren(owner->FirstRechargeBar_.get());
    kit.Step();
    first->Init(owner, ResManager::Config->GetShopByid(201));
    second->Init(owner, ResManager::Config->GetShopByid(202));
    PlayerModel& player = *players->m_player;
    // Zero stands for no first purchase recorded, so a wrongly accepted reply would show as
    // another id.
    player.m_first_recharge_id = 0;

    struct Case {
        int64_t code;
        const char* product;
        int32_t recorded;
    };
    // Each case fails for one reason: the first has a known product but a code other than 0, the
    // second has code 0 but a product that no row has.
    for (const Case& c : {Case{1, "sample.first.201", 0}, {0, "no.such.product", 0}}) {
        SCOPED_TRACE(c.product);
        SprotoType::PayProduct::response reply;
        reply.code(c.code);
        reply.product_id(c.product);
        first->OnPayed(reply);
        EXPECT_EQ(player.m_first_recharge_id, c.recorded);
        EXPECT_FALSE(Gray(*first->BuyButton));
        EXPECT_FALSE(Gray(*second->BuyButton));
    }
    SprotoType::PayProduct::response paid;
    paid.code(0);
    paid.product_id("sample.first.202");
    // The reply goes to the bar of row 201 but names the product of row 202. The recorded 202
    // shows that the id comes from the reply and not from the bar that received it.
    first->OnPayed(paid);
    EXPECT_EQ(player.m_first_recharge_id, 202) << "the row the reply's product names";
    // The first purchase is one for the whole account, so the bar that was not bought turns grey
    // too.
    EXPECT_TRUE(Gray(*first->BuyButton));
    EXPECT_TRUE(Gray(*second->BuyButton));
}

}  // namespace
}  // namespace signtest
