// The console's runner: a line's words as the command's typed arguments, defaults and zero values
// with their log lines, errors that stop a line unrecorded, the "1" shortcut, the nested DoString,
// and the typed life-cycle steps.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/XFile.h"
#include "tests/devtools/console/ConsoleFixture.h"

namespace {

using consoletest::ConsoleFixture;

struct Case {
    // Typed exactly as written, since spaces count: " 1" has an empty first word and matches no
    // command, and "1 " is not the shortcut.
    std::string line;
    bool ok;
    // What the fixture's hook wrote down, in the order the commands were entered. It includes
    // commands run from inside another one and commands that then failed.
    std::vector<std::string> calls;
    // The log lines, "I:" for information, "E:" for errors.
    std::vector<std::string> logs;
    // The history afterwards, from an empty one.
    std::vector<std::string> history;
};

// The text has to match the runner's own wording letter by letter, spelling included.
const std::string kMissing1 = "I:unexpected method parameter lenth, need 1 para 0";

// `saves`: the persistent folder, which a file reader names in its log line.
std::vector<Case> Cases(const testsupport::TempFolder& saves) {
    // The line is split at single spaces, so "AddGold  100" hands over an empty word that is no
    // number. Words beyond the parameters are ignored, as in "AddGold 5 6 7". A missing word takes
    // the parameter's default if it has one, otherwise a zero value: "AddActiveSkill 7" runs with
    // 7 and 0, and a text becomes absent. A number must fit its type, so 2147483648 and 1.5 are
    // refused for AddGold, while SetSpd takes 2.5 and "1,000.5".
    return {
        {"1", true, {"AddGold(1000000000)", "AddLife(1000000)", "AddMP(100000)"}, {}, {}},
        {" 1", true, {}, {"E:not match method "}, {}},
        {"1 ", true, {}, {"E:not match method 1"}, {}},
        {"", true, {}, {"E:not match method "}, {}},
        {"AddGold 100", true, {"AddGold(100)"}, {"I: para 0 100"}, {"AddGold 100"}},
        {"AddGold", true, {"AddGold(0)"}, {kMissing1}, {"AddGold"}},
        {"AddActiveSkill 7",
         true,
         {"AddActiveSkill(7, 0)"},
         {"I: para 0 7", "I:unexpected method parameter lenth, need 2 para 1"},
         {"AddActiveSkill 7"}},
        {"AddGold  100", false, {}, {"I: para 0 "}, {}},
        {"AddGold abc", false, {}, {"I: para 0 abc"}, {}},
        {"AddGold 2147483648", false, {}, {"I: para 0 2147483648"}, {}},
        {"AddGold -2147483648", true, {"AddGold(-2147483648)"}, {"I: para 0 -2147483648"}, {"AddGold -2147483648"}},
        {"AddGold 1.5", false, {}, {"I: para 0 1.5"}, {}},
        {"SetSpd 2.5", true, {"SetSpd(2.5)"}, {"I: para 0 2.5"}, {"SetSpd 2.5"}},
        {"SetSpd 1,000.5", true, {"SetSpd(1000.5)"}, {"I: para 0 1,000.5"}, {"SetSpd 1,000.5"}},
        {"ShowFps TRUE", true, {"ShowFps(true)"}, {"I: para 0 TRUE"}, {"ShowFps TRUE"}},
        {"ShowFps 1", false, {}, {"I: para 0 1"}, {}},
        {"AddGold 5 6 7", true, {"AddGold(5)"}, {"I: para 0 5"}, {"AddGold 5 6 7"}},
        // No replay file in the fresh folder: the command fails, so the line is not recorded.
        {"ReplayBattleSave true",
         false,
         {"ReplayBattleSave(true, false, \"battleSave\")"},
         {"I: para 0 true", "I: para defaultValue 1 False  aaa", "I: para defaultValue 2 battleSave  aaa",
          "I:ReadByteFile null : " + saves.File("battleSave")},
         {}},
        {"Pvp",
         true,
         {"Pvp(\"mappvp_a1_1.Text\")"},
         // No battle starter in this kit: the robot match starts nothing.
         {"I: para defaultValue 0 mappvp_a1_1.Text  aaa"},
         {"Pvp"}},
        // Without a package folder the run cannot list its maps.
        {"AutoTest",
         true,
         {"AutoTest(0)"},
         {"I: para defaultValue 0 0  aaa",
          "E:AutoTest: the map folder cannot be listed: Malformed path \"\": the path is empty"},
         {"AutoTest"}},
        {"Test 3",
         true,
         {"Test(3, \"test.Text\")"},
         {"I: para 0 3", "I: para defaultValue 1 test.Text  aaa"},
         {"Test 3"}},
        {"ReplayCheat 5",
         true,
         {"ReplayCheat(5, absent)"},
         {"I: para 0 5", "I:unexpected method parameter lenth, need 2 para 1"},
         {"ReplayCheat 5"}},
        {"addgold 5", true, {}, {"E:not match method addgold"}, {}},
        {"GetUnitByID 1", true, {}, {"E:not match method GetUnitByID"}, {}},
        {"InitBattle",
         true,
         {"InitBattle(none, none)"},
         {"I:unexpected method parameter lenth, need 2 para 0", "I:unexpected method parameter lenth, need 2 para 0"},
         {"InitBattle"}},
        {"InitBattle x", false, {}, {"I: para 0 x"}, {}},
        {"SCGetPveabnormalLog", false, {"SCGetPveabnormalLog(none)"}, {kMissing1}, {}},
        {"DoString AddGold 5",
         true,
         {"DoString(\"AddGold\")", "AddGold(0)"},
         {"I: para 0 AddGold", kMissing1},
         {"AddGold", "DoString AddGold 5"}},
        {"DoString 1",
         true,
         {"DoString(\"1\")", "AddGold(1000000000)", "AddLife(1000000)", "AddMP(100000)"},
         {"I: para 0 1"},
         {"DoString 1"}},
        {"DoString", false, {"DoString(absent)"}, {kMissing1}, {}},
        {"ResetSkillCD now", true, {"ResetSkillCD()"}, {}, {"ResetSkillCD now"}},
        {"Update", true, {"Update()"}, {}, {"Update"}},
    };
}

TEST_F(ConsoleFixture, EachLineRunsItsCommandWithTheConvertedWordsAndIsRecordedOnlyWhenItRan) {
    // One console serves the whole table, so what a command leaves behind in it is still there for
    // the next line.
    GMSystem& console = Start();
    for (const Case& c : Cases(saves)) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        // History and calls are emptied for each line, because the expected lists start from
        // nothing.
        console.m_GMRecord.CMDList.clear();
        calls.clear();
        std::vector<std::string> logs;
        base::Status status;
        {
            // The capture covers the typed line alone and ends with this block, before the results
            // are compared.
            base::LogCapture capture;
            status = console.DoString(c.line);
            // A line of any level other than error or information gets the prefix "?:", which no
            // case expects, so an unforeseen warning fails the comparison.
            for (const auto& l : capture.Lines())
                logs.push_back((l.level == base::LogLevel::Error  ? "E:"
                                : l.level == base::LogLevel::Info ? "I:"
                                                                  : "?:") +
                               l.text);
        }
        // The status and the log tell different things. An unknown name logs an error and still
        // ends Ok, whereas a word that cannot be converted ends in a failed status with only its
        // information line logged.
        EXPECT_EQ(status.Ok(), c.ok) << status.Error();
        // A word that cannot be converted stops the line before the command is entered, so the
        // list stays empty. "DoString" without a word is entered, with an absent text, and fails
        // afterwards.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(logs, c.logs);
        // A line is recorded after it has run, so for "DoString AddGold 5" the inner "AddGold"
        // comes before the outer line. The inner one has lost its 5, because DoString takes a
        // single word. The shortcut "1" and unknown names are not recorded.
        EXPECT_EQ(console.m_GMRecord.CMDList, c.history);
    }
}

TEST_F(ConsoleFixture, TheTableHoldsTheCommandsAndTheThreeLifeCycleStepsOnly) {
    std::vector<std::string> names;
    // The names are read in table order, and the comparison below depends on that order too.
    for (const auto& c : GMSystem::Commands().Commands()) names.push_back(c.name);
    const std::vector<std::string> expected = {"DoString",
                                               "InitBattle",
                                               "AddLife",
                                               "AddGold",
                                               "AddMP",
                                               "SetSpd",
                                               "SetWave",
                                               "PrintWeaponDesc",
                                               "PrintWeaponUpgradeDesc",
                                               "SCGetPveabnormalLog",
                                               "PrintPropUpgradeDesc",
                                               "PrintActiveSkillDesc",
                                               "PrintHeroSkinDesc",
                                               "PrintPassiveSkillDesc",
                                               "PrintHeroFeatureDesc",
                                               "ReplayCheat",
                                               "Replay",
                                               "ReplayBattleSave",
                                               "SpawnMonster",
                                               "Pvp",
                                               "AutoTestClimb",
                                               "AutoTest",
                                               "ResetSkillCD",
                                               "Pve",
                                               "Test",
                                               "SpawnOneMonster",
                                               "KillUnit",
                                               "AddActiveSkill",
                                               "AddPassiveSkill",
                                               "ShowFps",
                                               "AddItem",
                                               "SkipPve",
                                               "StartAI",
                                               "AIRandomBuild",
                                               "AppointTowerId",
                                               "AddStatue",
                                               "DrawCard",
                                               "DrawTech",
                                               "CheckConfig",
                                               "TestClimb",
                                               "DebugOn",
                                               "Awake",
                                               "OnDestroy",
                                               "Update"};
    // An exact match: a command that is added, removed or moved fails here until the list above
    // follows. GetUnitByID is not in it, which is why typing that name finds no command.
    EXPECT_EQ(names, expected);
}

TEST_F(ConsoleFixture, AnErrorInsideACommandIsTheLinesErrorAndTheLineIsNotRecorded) {
    GMSystem& console = Start();
    // Replaces the recording hook that Start installed. Throwing from it stands for an error
    // raised while a command runs.
    console.onCommand = [](const std::string&, const std::vector<console::Value>&) {
        throw std::runtime_error("the battle is gone");
    };
    base::LogCapture capture;
    const base::Status status = console.DoString("AddGold 5");
    // The exception does not leave DoString. It becomes a failed status made of the command's
    // name, a colon and the exception's own text.
    EXPECT_EQ(status.Error(), "AddGold: the battle is gone");
    EXPECT_TRUE(console.m_GMRecord.CMDList.empty());
    // Without this the throwing hook would also stop CheckConfig, and its own error would never be
    // seen.
    console.onCommand = nullptr;
    EXPECT_TRUE(console.DoString("CheckConfig").Error().find("no configuration") != std::string::npos)
        << "the check needs the loaded configuration";
}

TEST_F(ConsoleFixture, TypedLifeCycleStepsWriteOrReloadTheHistoryAndAreRecordedAfterwards) {
    GMSystem& console = Start();
    ASSERT_TRUE(console.DoString("AddGold 1"));
    // Typing the step runs only its code: the history is written to the file, but the component is
    // not removed and goes on taking lines.
    ASSERT_TRUE(console.DoString("OnDestroy"));
    // Written before the typed line was recorded.
    EXPECT_EQ(XFile::LoadPersisitentFile("gmrecord"), R"({"CMDList":["AddGold 1"]})");
    EXPECT_EQ(console.m_GMRecord.CMDList, (std::vector<std::string>{"AddGold 1", "OnDestroy"}));

    // This line is in memory only, since nothing writes the file after it.
    ASSERT_TRUE(console.DoString("AddGold 2"));
    // The list is replaced by the file's single entry and then "Awake" is appended. "OnDestroy"
    // and "AddGold 2" are both lost, as neither was in the file.
    ASSERT_TRUE(console.DoString("Awake"));
    // The lines since the write are dropped; the instance stays.
    EXPECT_EQ(console.m_GMRecord.CMDList, (std::vector<std::string>{"AddGold 1", "Awake"}));
    // Waking a second time must not make the console take itself for a duplicate and give up its
    // place.
    EXPECT_EQ(GMSystem::Instance, &console);
}

// This kit registers no panel that offers an output, unlike the battle command tests with their
// recorder, so Print has nowhere to send its text.
TEST_F(ConsoleFixture, PrintWithoutTheConsolePanelDropsTheLineQuietly) {
    GMSystem& console = Start();
    base::LogCapture capture;
    console.Print("nobody reads this");
    // Neither an error nor an information line may appear, so code can call Print without first
    // asking whether the panel is there.
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
