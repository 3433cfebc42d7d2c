// The shared helpers: duration texts, keys and sprites, versions, the price before a discount,
// prices through the Lua formulas, vectors from text, ordering by value and record conversions.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/Common.h"
#include "core/LuaManager.h"
#include "core/UILocalize.h"
#include "protocol/player/markets.h"
#include "protocol/player/possessions.h"

namespace {

// Calls the static helpers of Common with small inputs and compares exact results, mostly at the
// values where an answer changes. Most helpers need no surroundings and are tested without a
// fixture. The duration texts need the localised unit letters that this fixture loads, and the
// prices need a LuaManager on the root with a config script already run.
class CommonTest : public CoreTest {
protected:
    CommonTest() {
        auto* loc = Add<Corvane::UILocalize>();
        EXPECT_TRUE(loc->Load(R"({"content":[{"key":"D","value":"d"},{"key":"H","value":"h"},)"
                              R"({"key":"M","value":"m"},{"key":"S","value":"s"}]})"));
    }
};

TEST_F(CommonTest, TimeShowGivesAtMostTwoUnits) {
    struct Case {
        int32_t time;
        bool hidden;
        const char* text;
    };
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second, and the two largest units give "1d01h". The
    // second unit is padded to two digits and stays when it is zero. The flag drops seconds behind
    // minutes, so 125 becomes "2m", but leaves "1h00m" as it is. Negative times count as 0.
    const Case cases[] = {
        {90061, false, "1d01h"}, {3725, false, "1h02m"},  {125, false, "2m05s"}, {125, true, "2m"},
        {7, false, "7s"},        {-5, false, "0s"},       {59, false, "59s"},    {60, false, "1m00s"},
        {60, true, "1m"},        {86400, false, "1d00h"}, {3600, true, "1h00m"},
    };
    for (const Case& c : cases) EXPECT_EQ(Common::TimeShow(c.time, c.hidden), c.text) << c.time << " " << c.hidden;
}

// The answer is true when the first version is older than the second. Parts compare as numbers, so
// 9 is below 10, where a text comparison would say otherwise. Equal versions and versions with
// different part counts both give false, so false does not mean "newer".
TEST(Common, CompareVersionReadsNumericPartsAndRefusesDifferentCounts) {
    EXPECT_TRUE(Common::CompareVersion("1.2.3", "1.2.4"));
    EXPECT_FALSE(Common::CompareVersion("1.5.0", "1.4.9"));
    EXPECT_FALSE(Common::CompareVersion("1.2", "1.2.0"));
    EXPECT_FALSE(Common::CompareVersion("1.0.1.26", "1.0.1.26"));
    EXPECT_TRUE(Common::CompareVersion("1.x", "1.2"));
    EXPECT_TRUE(Common::CompareVersion("1.9", "1.10"));
}

// The number is the percentage still to be paid, not the part taken off: 1.99 at 20 becomes 1.99 *
// 100 / 20 = 9.95. Both prices in a text are replaced and the text around them is kept; a text
// without a number comes back unchanged.
TEST(Common, PayDiscountGivesThePriceBeforeTheDiscount) {
    EXPECT_EQ(Common::PayDiscount("$4.99", 50), "$9.98");
    EXPECT_EQ(Common::PayDiscount("US$ 1.99 / 1.99", 20), "US$ 9.95 / 9.95");
    EXPECT_EQ(Common::PayDiscount("free", 100), "free");
    EXPECT_EQ(Common::PayDiscount("free", 30), "free");
    EXPECT_EQ(Common::PayDiscount("$3", 30), "$10");
    // A discount of 0 would divide by zero: the text stays as it is.
    EXPECT_EQ(Common::PayDiscount("$4.99", 0), "$4.99");
}

TEST(Common, KeysAndSpritesOfTheInfoScreens) {
    // The raw values sit on both sides of the steps between keys. With 4096 raw units to one, 2252
    // is about 0.55, 4710 about 1.15 and 5939 about 1.45, so one raw unit is enough to change the
    // key.
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(2251)), "Fight_Tip_MoveSpeed1");
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(2252)), "Fight_Tip_MoveSpeed2");
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(4709)), "Fight_Tip_MoveSpeed3");
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(4710)), "Fight_Tip_MoveSpeed4");
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(5939)), "Fight_Tip_MoveSpeed5");
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(0)), "Fight_Tip_MoveSpeed1");
    EXPECT_EQ(Common::GetMoveSpeedTextKey(Fix64::FromRaw(-1)), "");
    EXPECT_EQ(Common::GetAttackSprite(table::DamageType::None), "info_att3");
    EXPECT_EQ(Common::GetAttackSprite(table::DamageType::Real), "info_att3");
    EXPECT_EQ(Common::GetAttackSprite(table::DamageType::Physic), "info_att1");
    EXPECT_EQ(Common::GetAttackSprite(static_cast<table::DamageType>(9)), "");
    EXPECT_EQ(Common::GetAttackSpriteOfAttribute(2), "info_att2");
    EXPECT_EQ(Common::GetAttackSpriteOfAttribute(4), "");
    EXPECT_EQ(Common::GetMonsterTypeKey(table::MonsterType::boss), "Fight_Tip_Monster_LV4");
    EXPECT_EQ(Common::GetMonsterTypeKey(table::MonsterType::none), "none");
    EXPECT_EQ(Common::GetTowerAirKey(1), "Fight_Tip_Tower_land");
    EXPECT_EQ(Common::GetHeroAirKey(2), "Fight_Tip_Hero_Intheair");
    EXPECT_EQ(Common::GetTowerStyleSprite(table::TowerStyle::support), "type5");
    EXPECT_EQ(Common::GetDifficultKey(3), "Pve_Lv_3");
    // 6144 / 4096 is 1.5; a whole number such as 8192 / 4096 is written without decimals.
    EXPECT_EQ(Common::GetAttackSpeedTextKey(Fix64::FromRaw(6144)), "1.5");
    EXPECT_EQ(Common::GetAttackSpeedTextKey(Fix64::FromRaw(8192)), "2");
    EXPECT_EQ(Common::PlatForm(), 3);
    EXPECT_EQ(Common::PlatFormString(), "android");
}

// The flag selects descending order. Keys 1 and 3 share the value 5 and keep the order in which
// they were inserted, in both directions.
TEST(Common, SortIsStableByValue) {
    base::OrderedMap<int32_t, int32_t> m;
    m[1] = 5;
    m[2] = 7;
    m[3] = 5;
    EXPECT_EQ(Common::Sort(m, true), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(Common::Sort(m, false), (std::vector<int32_t>{1, 3, 2}));
    base::OrderedMap<std::string, int32_t> s;
    // "b" goes in before "a" with the same value, so the result shows that ties follow insertion
    // order and not the order of the keys.
    s["b"] = 1;
    s["a"] = 1;
    s["c"] = 0;
    EXPECT_EQ(Common::Sort(s, false), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(Common, VectorsFromTextAndRanges) {
    EXPECT_EQ(Common::ParseVector2("(1.5,-2)"), (std::array<float, 2>{1.5f, -2.0f}));
    // A component beyond the third is dropped, and the parentheses may be left out, as the next
    // line shows.
    EXPECT_EQ(Common::ParseVector3("(1, 2, 3, 4)"), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(Common::ParseVector4("1,2,3,4"), (std::array<float, 4>{1, 2, 3, 4}));
    // In both range pairs the larger number comes first; 5 is clamped to 3 and -5 to -3.
    EXPECT_EQ(Common::NewPositionInRange({5, -5}, {3, -3}, {3, -3}), (std::array<float, 2>{3, -3}));
    EXPECT_EQ(Common::NewPositionInRange({1, 2}, {3, -3}, {3, -3}), (std::array<float, 2>{1, 2}));
}

TEST(Common, ProtocolItemsAndChestsBecomeModels) {
    EXPECT_TRUE(Common::ConvertToItemModels(nullptr).empty());
    Common::ItemRecords items;
    // The second id does not fit 32 bits. The model keeps its low half, so (1 << 32) + 7 arrives
    // as 7.
    for (auto [id, count] : {std::pair<int64_t, int64_t>{101, 3}, {(int64_t{1} << 32) + 7, 2}}) {
        auto item = std::make_shared<SprotoType::player::Item>();
        item->id(id);
        item->count(count);
        items.push_back(item);
    }
    EXPECT_EQ(Common::ConvertToItemModels(&items), (std::vector<ItemModel>{{101, 3}, {7, 2}}));
    auto chest = std::make_shared<SprotoType::player::Chest>();
    chest->id(9);
    chest->mutable_items() = items;
    Common::ChestRecords chests{chest};
    auto list = Common::ConverToChestList(&chests);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 9);
    EXPECT_EQ(list[0].items.size(), 2u);
    EXPECT_TRUE(Common::ConverToChestList(nullptr).empty());
}

TEST_F(CommonTest, PricesComeFromTheLuaFormulas) {
    auto* lua = Add<LuaManager>();
    ASSERT_TRUE(lua->RunConfigScript(R"(return {
        TimeCostCrystal = function(t, code) return t // 60 + code, 99 end,
        GemStoneCostCrystal = function(n) return 1, n * 10 end,
    })")
                    .Ok());
    // Both scripts return two values, and the two helpers read different ones. TimeToCrystal takes
    // the first, 125 // 60 + 1 = 3, and GemStoneCostCrystal the second, 3 * 10 = 30; the other
    // positions hold 99 and 1 so that a mix-up would show.
    EXPECT_EQ(Common::TimeToCrystal(125, 1), 3);
    EXPECT_EQ(Common::GemStoneCostCrystal(3), 30);
}

TEST(Common, WithoutTheLuaManagerPricesAreZero) {
    base::LogCapture log;
    EXPECT_EQ(Common::TimeToCrystal(60, 1), 0);
}

}  // namespace
