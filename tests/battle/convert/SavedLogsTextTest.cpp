// inputs.json is written directly in the form the JSON library gives it (an indent of one, keys in
// order), so the text of any log is the library's to the byte, and reads back as the same log.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/convert/RunFiles.h"

namespace {

using nlohmann::json;

std::string LibraryText(const battlerun::SavedLogs& logs) {
    json sides = json::array();
    for (const BattleRecord::InputLog& log : logs.sides) {
        json frames = json::array();
        for (const auto& [frame, list] : log) {
            json inputs = json::array();
            for (const BattleRecord::Input& input : list) {
                const char* name = battlerun::InputTypeName(input.type);
                inputs.push_back({{"type", name ? name : "?"}, {"args", input.args}});
            }
            frames.push_back({{"frame", frame}, {"inputs", inputs}});
        }
        sides.push_back({{"frames", frames}});
    }
    return json{{"sides", sides}}.dump(1) + "\n";
}

BattleRecord::Input In(InputType type, std::vector<int32_t> args) {
    BattleRecord::Input input;
    input.type = type;
    input.args = std::move(args);
    return input;
}

TEST(SavedLogsText, EveryLogIsWrittenAsTheLibraryWritesItAndReadsBack) {
    const struct Case {
        const char* name;
        battlerun::SavedLogs logs;
        bool readable = true;  // within what the reader takes (one side or a pair, frames in range, named types)
    } cases[] = {
        {"no sides", {}, false},
        {"a side without frames", {{{}}}},
        {"a frame without inputs", {{{{0, {}}}}}},
        {"an input without arguments", {{{{3, {In(InputType::Reborn, {})}}}}}},
        {"the ends of the numbers",
         {{{{-1, {In(InputType::BuildingTower, {INT32_MIN, INT32_MAX, 0, -7})}},
            {INT32_MAX, {In(InputType::ChooseDungenTech, {1}), In(InputType::PlaceDoor, {2, 3})}}}}},
         false},
        {"a type without a name", {{{{5, {In(static_cast<InputType>(200), {9})}}}}}, false},
        {"two sides",
         {{{{31, {In(InputType::BuildingTower, {30101, 33, 8})}}}, {{61, {In(InputType::SellGodTower, {4})}}}}}},
    };
    for (const Case& c : cases) {
        const std::string text = battlerun::WriteLogs(c.logs);
        EXPECT_EQ(text, LibraryText(c.logs)) << c.name;
        if (!c.readable) continue;
        const auto back = battlerun::ReadLogs(text, "inputs.json");
        ASSERT_TRUE(back) << c.name << ": " << back.Error();
        EXPECT_EQ(*back, c.logs) << c.name;
    }
}

}  // namespace
