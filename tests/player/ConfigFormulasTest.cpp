// The configuration script's prices, rates and limits as the player managers call them, in real
// Lua over the sample script (data/sample/ClientConfig.lua), and what a script that cannot answer
// gives.
#include <gtest/gtest.h>

#include <optional>

#include "base/Log.h"
#include "core/Common.h"
#include "core/LuaManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "player/ConfigFormulas.h"
#include "tests/player/PlayerFixture.h"

namespace {

class ConfigFormulasTest : public ::testing::Test {
protected:
    // The engine member is initialised before this body, so it exists when the object and its Lua
    // manager are created.
    ConfigFormulasTest() {
        root = engine::GameObject::Create("Lua");
        lua = root->AddComponent<LuaManager>();
        EXPECT_TRUE(lua->RunConfigScript(playertest::ReadSource("data/sample/ClientConfig.lua")));
    }
    // Runs while the engine member is still alive. The Lua manager goes with its object, which the
    // test without a Lua manager relies on.
    ~ConfigFormulasTest() override { engine::Object::DestroyImmediate(root); }
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::GameObject* root = nullptr;
    LuaManager* lua = nullptr;
};

TEST_F(ConfigFormulasTest, TheSampleScriptAnswersEveryCallersContract) {
    EXPECT_EQ(player::RenameCost(0), ItemModel(1, 0));
    EXPECT_EQ(player::RenameCost(4), ItemModel(1, 100));
    // Each pair is a kind and the amount it gives; the item id is 2 for all four kinds.
    for (auto [kind, amount] : {std::pair{2, 1}, {3, 2}, {5, 3}, {6, 20}})
        EXPECT_EQ(player::GetStardust(kind), ItemModel(2, amount));
    EXPECT_EQ(player::WorkerPrice(0), ItemModel(1, 200));
    EXPECT_EQ(player::WorkerPrice(3), ItemModel(1, 500));
    EXPECT_EQ(player::DailyoGemUpperLimit(0), 50);
    EXPECT_EQ(player::DailyoGemUpperLimit(25), 60);
    EXPECT_EQ(player::TotalRefreshCount(), 5);
    EXPECT_EQ(player::TotalPurpleRefreshCount(), 3);
    EXPECT_EQ(Common::GemStoneCostCrystal(4), 40);
    EXPECT_EQ(Common::TimeToCrystal(61, 1), 2);
    EXPECT_EQ(Common::TimeToCrystal(61, 2), 1);
}

TEST_F(ConfigFormulasTest, AScriptThatCannotAnswerGivesNothingAndSaysWhy) {
    // This script takes the place of the sample one: GetStardust, answered before, now has no
    // function. The other entries each break one rule: a single result for a pair, a string where
    // a number is needed, a count that is not whole (2.5), and 2^40, which is far above the 32-bit
    // limit of 2147483647.
    ASSERT_TRUE(lua->RunConfigScript(
        "return { RenameCost = function(n) return 1 end, worker_price = function(n) return 'x', 2 end,"
        " total_refresh_count = 2.5, DailyoGemUpperLimit = function(s) return 2^40 end }"));
    // The echo is a global switch, so it is turned back on at the end; the capture still receives
    // the lines while it is off.
    base::SetLogEcho(false);
    base::LogCapture log;
    EXPECT_EQ(player::RenameCost(0), std::nullopt);  // one result where two are needed
    EXPECT_TRUE(log.Contains("RenameCost"));
    EXPECT_EQ(player::WorkerPrice(0), std::nullopt);
    EXPECT_EQ(player::GetStardust(2), std::nullopt);  // no such function
    EXPECT_EQ(player::TotalRefreshCount(), std::nullopt);
    // The script does not define this value at all, and the log names the missing key.
    EXPECT_EQ(player::TotalPurpleRefreshCount(), std::nullopt);
    EXPECT_EQ(player::DailyoGemUpperLimit(1), std::nullopt);  // beyond 32 bits: refused, never cut
    EXPECT_TRUE(log.Contains("total_purple_refresh_count"));
    base::SetLogEcho(true);
}

// A plain TEST without the fixture, so neither an engine nor a Lua manager exists. The calls must
// still return nothing and log the reason rather than use a null manager.
TEST(ConfigFormulasWithoutLua, NothingAnswersWithoutTheLuaManager) {
    base::SetLogEcho(false);
    base::LogCapture log;
    EXPECT_EQ(player::RenameCost(0), std::nullopt);
    EXPECT_EQ(player::TotalRefreshCount(), std::nullopt);
    EXPECT_TRUE(log.Contains("no Lua manager"));
    base::SetLogEcho(true);
}

}  // namespace
