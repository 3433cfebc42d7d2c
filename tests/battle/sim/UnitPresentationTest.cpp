/*
 * Compares the conversions in BattleFxMath with exact results, then checks the text
 * BattleFxRecorder keeps for a series of effect requests. The float comparisons use plain
 * equality, which works because the expected values are exact fractions or the same division by
 * 255.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/setup/BattleFx.h"

namespace {

// The rows fit one icon per ten gold or life and one per move point, capped at 8: 95 gold gives 9,
// cut to 8, and -50 gives 0. With the guide off, move points give none.
TEST(UnitPresentationTest, FlyingIconCounts) {
    struct Case {
        BattleItemType type;
        int32_t count;
        bool guideOn;
        int32_t icons;
    } cases[] = {{BattleItemType::Gold, 5, true, 0},       {BattleItemType::Gold, 95, true, 8},
                 {BattleItemType::Gold, 30, true, 3},      {BattleItemType::Life, 20, false, 2},
                 {BattleItemType::MovePoint, 30, true, 8}, {BattleItemType::MovePoint, 30, false, 0},
                 {BattleItemType::MovePoint, 3, true, 3},  {BattleItemType::Gold, -50, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BattleFxMath::FlyFxCount(c.type, c.count, c.guideOn), c.icons)
            << static_cast<int32_t>(c.type) << " " << c.count;
}

TEST(UnitPresentationTest, ColoursFromHexadecimalText) {
    const FxColor red = BattleFxMath::ToColor("FF000080");
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    EXPECT_EQ(red.a, 128.0f / 255.0f);
    const FxColor mixed = BattleFxMath::ToColor("00ff7f01");
    EXPECT_EQ(mixed.g, 1.0f);
    EXPECT_EQ(mixed.b, 127.0f / 255.0f);
    EXPECT_EQ(mixed.a, 1.0f / 255.0f);
    // Text that is no 32-bit hexadecimal number: transparent black instead of an error.
    for (const char* bad : {"", "zz", "123456789"}) EXPECT_EQ(BattleFxMath::ToColor(bad).a, 0.0f) << bad;
}

TEST(UnitPresentationTest, PositionsBecomeFloatsOnlyForViews) {
    // Fix64 keeps 12 fractional bits, so raw 6144 is 6144 / 4096 = 1.5.
    const FxVector3 v = BattleFxMath::ToVector3(FixVector3(Fix64::FromRaw(6144), Fix64(-2), Fix64::FromRaw(1)));
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 1.0f / 4096.0f);
    const FxVector2 w = BattleFxMath::ToVector2(FixVector2(Fix64(3), Fix64::FromRaw(-2048)));
    EXPECT_EQ(w.x, 3.0f);
    EXPECT_EQ(w.y, -0.5f);
}

TEST(UnitPresentationTest, RecorderWritesOneLinePerRequest) {
    BattleFxRecorder fx;
    // This switch brings the 30 move points below down to 0 icons, yet the request still leaves a
    // line.
    fx.MovePointEffect = false;
    fx.FlyFx(FixVector3(Fix64(1), Fix64(0), Fix64(2)), BattleItemType::MovePoint, 30, true);
    fx.FlyFx(FixVector3(), BattleItemType::Gold, 95, false);
    fx.PlaySound("winner", true);
    fx.StopShake();
    EXPECT_EQ(fx.Lines, std::vector<std::string>(
                            {"fly 200001 0 4096 0 8192 1", "fly 200002 8 0 0 0 0", "sound winner 1", "stopshake"}));
}

}  // namespace
