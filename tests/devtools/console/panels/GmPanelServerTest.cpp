// The console panel in a whole client booted against the local test server (the sample player),
// pressed and typed into as a finger would: the local half (echoes, the lines a command prints,
// failing lines, the history buttons and their clicks, the help texts, the keyboard test component
// while open, reopening), the server half (the 1020 request, add_item applied locally), and the
// history across a restart of the client.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/HeadlessClient.h"
#include "base/Log.h"
#include "base/TextSplit.h"
#include "core/ClientRoot.h"
#include "core/Setting.h"
#include "core/XFile.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"
#include "devtools/console/panels/GmController.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "net/login/LoadingStageMachine.h"
#include "player/ItemSystem.h"
#include "protocol/meta/console.h"
#include "support/screens/ScreenKit.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenKit;
using Lines = std::vector<std::string>;

// Stands for the keyboard test component of the root object, found by its registered name.
class KeyboardTest : public engine::MonoBehaviour {};

void Boot(ScreenKit& kit) {
    // The built-in guides would start on the way and their masks take the presses.
    Setting::CloseGuide = true;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
}

// Clears the input and types the line, then presses the button.
void Enter(ScreenKit& kit, GmController& panel, const std::string& input, const std::string& button,
           const std::string& line) {
    engine::InputField* field = input == "InputField" ? panel.InputField.get() : panel.m_input_server.get();
    field->SetText("");
    kit.Type("Gm/" + input, line);
    EXPECT_TRUE(kit.Click("Gm/" + button)) << line;
}

// The server's record of a debug command with exactly these arguments.
std::string Sent(const std::string& args) {
    SprotoType::GmDebug::request request;
    request.args(args);
    return request.ToString();
}

// The shown history buttons' lines, in order.
Lines Buttons(GmController& panel) {
    Lines lines;
    engine::Transform* parent = panel.RecordParent->transform();
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child->activeSelf()) lines.push_back(child->GetComponentInChildren<engine::Text>(true)->text());
    }
    return lines;
}

TEST(GmPanelServerTest, TheLocalHalfRunsEchoesAndReplaysLinesAsTheHistoryButtonsShowThem) {
    ScreenKit kit;
    Boot(kit);
    if (!engine::ComponentRegistry::Has(GmController::kKeyboardTestComponent))
        engine::ComponentRegistry::Register<KeyboardTest>(std::string(GmController::kKeyboardTestComponent));
    auto* keys = ClientRoot::Instance->RootObject()->AddComponent<KeyboardTest>();
    GMSystem& gm = *GMSystem::Instance;
    ASSERT_TRUE(gm.m_GMRecord.CMDList.empty()) << "fresh saves";
    // A command that prints two lines for the tester.
    gm.onCommand = [&](const std::string& name, const std::vector<console::Value>&) {
        if (name == "AddGold") {
            gm.Print("gold line 1");
            gm.Print("gold line 2");
        }
    };
    // Printed while the panel is closed, before it ever opened.
    gm.Print("before");

    auto* panel = dynamic_cast<GmController*>(kit.Open(UIPanel::Gm));
    ASSERT_NE(panel, nullptr);
    kit.Step();
    EXPECT_FALSE(keys->enabled()) << "off while the panel is open";
    EXPECT_EQ(kit.TextOf("Gm/HelpInfo"), GmController::LocalHelp());
    EXPECT_EQ(kit.TextOf("Gm/m_text_server_info"), GmController::ServerHelp());
    EXPECT_EQ(Buttons(*panel), Lines{});
    const std::string start = kit.TextOf("Gm/Info");
    EXPECT_EQ(start, "before\n");

    // The printed lines stand above the echo; twice echoed, kept once.
    Enter(kit, *panel, "InputField", "SubmitButton", "AddGold 5");
    EXPECT_EQ(kit.TextOf("Gm/Info"), start + "gold line 1\ngold line 2\nAddGold 5\n");
    Enter(kit, *panel, "InputField", "SubmitButton", "AddGold 5");
    EXPECT_EQ(kit.TextOf("Gm/Info"),
              start + "gold line 1\ngold line 2\nAddGold 5\ngold line 1\ngold line 2\nAddGold 5\n");
    EXPECT_EQ(Buttons(*panel), Lines{"AddGold 5"});
    // "1" is echoed, the history and the buttons stay.
    std::string info = kit.TextOf("Gm/Info");
    Enter(kit, *panel, "InputField", "SubmitButton", "1");
    EXPECT_EQ(kit.TextOf("Gm/Info"), info + "gold line 1\ngold line 2\n1\n");
    EXPECT_EQ(Buttons(*panel), Lines{"AddGold 5"});
    // A failing line: logged, neither echoed nor rebuilt; the input keeps it.
    info = kit.TextOf("Gm/Info");
    {
        base::LogCapture capture;
        Enter(kit, *panel, "InputField", "SubmitButton", "AddMP lots");
        EXPECT_TRUE(capture.Contains("AddMP: parameter 0 (movePoint)"));
    }
    EXPECT_EQ(kit.TextOf("Gm/Info"), info);
    EXPECT_EQ(panel->InputField->text(), "AddMP lots");
    // An unknown word only logs: echoed and rebuilt.
    Enter(kit, *panel, "InputField", "SubmitButton", "Nothing");
    EXPECT_EQ(kit.TextOf("Gm/Info"), info + "Nothing\n");

    // Ten lines, ten buttons oldest first.
    for (int i = 1; i <= 9; ++i) Enter(kit, *panel, "InputField", "SubmitButton", "AddMP " + std::to_string(i));
    Lines ten = {"AddGold 5"};
    for (int i = 1; i <= 9; ++i) ten.push_back("AddMP " + std::to_string(i));
    EXPECT_EQ(Buttons(*panel), ten);

    // The oldest button runs its line: into the input, no echo, the buttons keep their order.
    info = kit.TextOf("Gm/Info");
    ASSERT_TRUE(kit.Click(*panel->RecordParent->transform()->GetChild(0)->gameObject()));
    EXPECT_EQ(panel->InputField->text(), "AddGold 5");
    EXPECT_EQ(kit.TextOf("Gm/Info"), info + "gold line 1\ngold line 2\n");
    EXPECT_EQ(gm.m_GMRecord.CMDList.back(), "AddGold 5");
    EXPECT_EQ(Buttons(*panel), ten);
    // Until the next submit.
    Enter(kit, *panel, "InputField", "SubmitButton", "AddMP 9");
    Lines moved(ten.begin() + 1, ten.end());
    moved.push_back("AddGold 5");
    std::swap(moved[8], moved[9]);
    EXPECT_EQ(Buttons(*panel), moved);

    // Closing switches the keyboard test back on; reopening keeps the output.
    info = kit.TextOf("Gm/Info");
    ASSERT_TRUE(kit.Click("Gm/CloseButton"));
    kit.Step(10);
    EXPECT_TRUE(keys->enabled());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Gm));
    kit.Open(UIPanel::Gm);
    kit.Step();
    EXPECT_FALSE(keys->enabled());
    EXPECT_EQ(kit.TextOf("Gm/Info"), info);
    EXPECT_EQ(kit.TextOf("Gm/HelpInfo"), GmController::LocalHelp());
}

TEST(GmPanelServerTest, TheHelpTextsAreTheListedLinesCharacterForCharacter) {
    const std::string& local = GmController::LocalHelp();
    ASSERT_EQ(local.substr(0, 1), "\n");
    const auto lines = base::Split(std::string_view(local).substr(1), '\n');
    ASSERT_EQ(lines.size(), 32u) << "no line break after the last";
    EXPECT_EQ(lines[0], "AddLife 100 -- 添加100生命 ");
    EXPECT_EQ(lines[6], "PrintPassiveSkillDesc 1-- 打印所有被动技能的描述");
    EXPECT_EQ(lines[7], "PrintHeroSkinDesc true  -- 打印所有皮肤的描述");
    EXPECT_EQ(lines[28], "ctrl+q 隐藏ui");
    EXPECT_EQ(lines[31], "AutoTestClimb 自动测试爬塔");

    const std::string& server = GmController::ServerHelp();
    ASSERT_EQ(server.substr(0, 1), "\n");
    ASSERT_EQ(server.back(), '\n');
    const auto served = base::Split(std::string_view(server).substr(1, server.size() - 2), '\n');
    ASSERT_EQ(served.size(), 15u);
    EXPECT_EQ(served[2], "add_all_item 100--添加所有道具，每样100个");
    EXPECT_EQ(served[4], "open_all_pvp_chest 开打所有pvp宝箱 ");
    EXPECT_EQ(served[8], "modify_ability 100  增减匹配值");
    EXPECT_EQ(served[14], "upgrade_rune 10 升级所有符文符文之语");
}

TEST(GmPanelServerTest, TheServerLineIsSentAsTypedAndOnlyAddItemIsAppliedLocally) {
    ScreenKit kit;
    Boot(kit);
    auto* panel = dynamic_cast<GmController*>(kit.Open(UIPanel::Gm));
    ASSERT_NE(panel, nullptr);
    kit.Step();
    const size_t before = kit.RequestsOf(SprotoType::GmDebug::Tag).size();
    {
        base::LogCapture capture;
        Enter(kit, *panel, "m_input_server", "m_button_to_server", "add_item 7 100");
        EXPECT_TRUE(capture.Contains("museum add_exp 100 ")) << "item 7 is the museum's experience";
    }
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(SprotoType::GmDebug::Tag).size() == before + 1; }));
    EXPECT_EQ(kit.RequestsOf(SprotoType::GmDebug::Tag).back().text, Sent("add_item 7 100"));

    const int32_t crystals = ItemSystem::Instance->GetItemCount(ItemId::Crystal);
    {
        base::LogCapture capture;
        Enter(kit, *panel, "m_input_server", "m_button_to_server", "add_item 7");
        EXPECT_TRUE(capture.Contains("add_item: no count"));
        EXPECT_FALSE(capture.Contains("museum add_exp"));
        Enter(kit, *panel, "m_input_server", "m_button_to_server", "add_medal 10");
        Enter(kit, *panel, "m_input_server", "m_button_to_server", "");
        EXPECT_FALSE(capture.Contains("museum add_exp"));
    }
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(SprotoType::GmDebug::Tag).size() == before + 4; }));
    const auto sent = kit.RequestsOf(SprotoType::GmDebug::Tag);
    EXPECT_EQ(sent[before + 1].text, Sent("add_item 7"));
    EXPECT_EQ(sent[before + 2].text, Sent("add_medal 10"));
    EXPECT_EQ(sent[before + 3].text, Sent(""));
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(ItemId::Crystal), crystals);
    EXPECT_EQ(kit.TextOf("Gm/m_text_server_info"),
              GmController::ServerHelp() + "add_item 7 100\nadd_item 7\nadd_medal 10\n\n");
}

TEST(GmPanelServerTest, AChineseLineSurvivesARestartOfTheClientThroughTheHistoryFile) {
    ScreenKit kit;
    Boot(kit);
    const std::string line = "Pvp 地图一";
    ASSERT_TRUE(GMSystem::Instance->DoString(line));
    // A mark only the old console carries (a new one may be made at the freed one's address).
    GMSystem::Instance->onCommand = [](const std::string&, const std::vector<console::Value>&) {};
    const int32_t starts = kit.client().Machine().m_startCount;
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            kit.client().PressEnterIfShown();
            return kit.client().Machine().m_startCount > starts &&
                   kit.client().Machine().m_current_stage == LoadingStage::Finished;
        },
        30s));
    ASSERT_NE(GMSystem::Instance, nullptr);
    EXPECT_FALSE(GMSystem::Instance->onCommand) << "the console was made anew";
    EXPECT_EQ(GMSystem::Instance->m_GMRecord.CMDList, Lines{line});
    EXPECT_EQ(XFile::LoadPersisitentFile("gmrecord"), R"({"CMDList":["Pvp \u5730\u56fe\u4e00"]})");
}

}  // namespace
