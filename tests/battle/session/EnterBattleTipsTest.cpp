// The tip picker's two lookups over a configuration built in code, and its refusal of a data set
// without the asked-for rows (a logged error and no tip, never a failure).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/session/EnterBattleTips.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

table::TipsDefine Tip(int32_t type, std::string content) {
    table::TipsDefine row;
    row.Type = type;
    row.Content = std::move(content);
    return row;
}

TEST(EnterBattleTipsTest, TheTipOfATypeAndTheFirstBattleEntryTip) {
    engine::Engine eng;
    // Adding the component is what sets Instance, so there is no picker to ask before this line.
    auto* tips = engine::GameObject::Create("GameApp")->AddComponent<EnterBattleTips>();
    EXPECT_EQ(EnterBattleTips::Instance, tips);
    std::vector<std::string> errors;
    // The handler writes to errors, so the vector is declared first and outlives the scope.
    engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Error) errors.emplace_back(message);
    });
    // No configuration is set yet, so both lookups log an error and return null.
    EXPECT_EQ(tips->GetTips(), nullptr);
    EXPECT_EQ(tips->GetTips(3), nullptr);
    EXPECT_EQ(errors.size(), 2u);

    auto config = std::make_shared<table::Config>();
    // Type 3 appears twice, and not in first place, so the checks show that the first row of the
    // type wins and not the first row of the table.
    config->Tips = {Tip(1, "game"), Tip(3, "battle a"), Tip(2, "museum"), Tip(3, "battle b")};
    // The lookup is prepared from the rows, so this must follow the assignment above.
    config->PresetTips();
    ResManager::Config = config;
    ASSERT_NE(tips->GetTips(3), nullptr);
    EXPECT_EQ(tips->GetTips(3)->Content, "battle a");
    EXPECT_EQ(tips->GetTips(2)->Content, "museum");
    ASSERT_NE(tips->GetTips(), nullptr);
    EXPECT_EQ(tips->GetTips()->Content, "battle a");
    errors.clear();
    EXPECT_EQ(tips->GetTips(7), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"EnterBattleTips: no tips row of type 7"}));
    // The configuration is global and would otherwise stay set for the next test.
    ResManager::Config = nullptr;
}

}  // namespace
