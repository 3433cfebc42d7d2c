// Floating tips on "UIRoot/SortedPanel/Tips": red and normal lines pushing each other up,
// got-item lines staggered half a second apart with their amount and picture, lines that
// destroyed themselves; the loading-screen tip and the press hint.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "config/ConfigFixture.h"
#include "core/ResManager.h"
#include "core/ui/Tips.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/Resources.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/core/ui/PlainPanel.h"

namespace {

using testsupport::PanelKit;

// Drives TipsController and the lines it creates, and reads back their texts, pictures and
// heights. ItemRows supplies the item table that got-item lines take their icons from, and the
// Tips fixture installs it together with the sprites before any line is made. Time moves only
// through the kit's steps, so a test must step before it looks for staggered lines or for lines
// that have ended. The loading tip reads its content from FakeTips instead, which also records
// what is logged. The last two tests make their own PanelKit and do not use the fixture.
std::shared_ptr<const table::Config> ItemRows() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        table::ItemDefine& gold = t.Item.emplace_back();
        gold.id = 1;
        gold.Icon = "icon_gold";
        table::ItemDefine& gem = t.Item.emplace_back();
        gem.id = 2;
        gem.Icon = "icon_gem";
    });
}

// The item table and the resources are global, so the destructor resets both to keep them out of
// later tests. LoadPanels has to come before Find, which looks for a node of the loaded UI root.
// The model line sits at y 100, the height at which a new tip appears.
class Tips : public ::testing::Test {
protected:
    Tips() {
        ResManager::Config = ItemRows();
        engine::Resources::Add("UI/Sprite/icon_gold", std::make_shared<engine::Sprite>("icon_gold"));
        engine::Resources::Add("UI/Sprite/icon_gem", std::make_shared<engine::Sprite>("icon_gem"));
        kit.LoadPanels();
        engine::UINode tips(kit.Find("UIRoot/SortedPanel/Tips"));
        TipsInfo* info = testsupport::MakeTipsLine(tips.Child("Line").Pos(0, 100));
        controller = tips.Add<TipsController>();
        controller->m_tips_info_model = info;
    }
    ~Tips() override {
        ResManager::Config = nullptr;
        engine::Resources::Clear();
    }
    // Heights from the oldest line to the newest. Entries whose line was destroyed test false and
    // are skipped, so the result can be shorter than the list. Rounding to hundredths lets the
    // test compare exact numbers.
    std::vector<float> Heights() const {
        std::vector<float> out;
        for (const auto& line : controller->m_list_tips)
            if (line) out.push_back(std::round(line->transform()->localPosition().y * 100) / 100);  // float steps
        return out;
    }
    PanelKit kit;
    TipsController* controller = nullptr;
};

TEST_F(Tips, EachNewLinePushesTheOlderOnesUp) {
    controller->TipsRed("No gold");
    controller->TipsNormal("Saved");
    controller->TipsRed("No gems");
    // A new line takes the model's height of 100 and moves the older ones up by 55, so after three
    // tips the first has moved twice: 100, 155, 210. No step is needed, as the move is done within
    // the call.
    EXPECT_EQ(Heights(), (std::vector<float>{210, 155, 100}));
    TipsInfo* first = controller->m_list_tips[0].Get();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->m_text_red->gameObject()->activeSelf());
    EXPECT_FALSE(first->m_text_normal->gameObject()->activeSelf());
    EXPECT_EQ(first->m_text_red->text(), "No gold");
    TipsInfo* second = controller->m_list_tips[1].Get();
    EXPECT_TRUE(second->m_text_normal->gameObject()->activeSelf());
    EXPECT_FALSE(second->m_text_red->gameObject()->activeSelf());
    EXPECT_EQ(second->GetComponent<engine::Animator>()->triggerHistory(), (std::vector<std::string>{"in"}));

    // A line whose animation ended (its event calls OnPlayEnd) is gone and not moved again.
    EXPECT_EQ(engine::Messages::SendMessage(first->gameObject(), "OnPlayEnd"), 1);
    kit.Step();
    controller->TipsNormal("Again");
    // The ended line's entry is dropped as the new one is added, so the size stays at 3. The
    // second line moves from 155 to 210 and the third from 100 to 155.
    EXPECT_EQ(controller->m_list_tips.size(), 3u);
    EXPECT_EQ(Heights(), (std::vector<float>{210, 155, 100}));
}

TEST_F(Tips, GotItemLinesAppearHalfASecondApart) {
    controller->TipsGet(1, 5);
    controller->TipsGet(2, -3);
    controller->TipsGet(1, 0);
    // Num counts the got-item lines still waiting. It is 3 right after the calls and back to 0
    // once the last line has appeared.
    EXPECT_EQ(controller->Num, 3);
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        kit.StepSeconds(0.5);
        counts.push_back(controller->m_list_tips.size());
    }
    // One more line appears with each half second until the three are out; the fourth half second
    // adds nothing.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 3}));
    EXPECT_EQ(controller->Num, 0);
    EXPECT_EQ(Heights(), (std::vector<float>{210, 155, 100}));
    std::vector<std::string> values, icons;
    for (const auto& line : controller->m_list_tips) {
        values.push_back(line->m_text_get_value->text());
        icons.push_back(line->m_image_get->spriteName());
        EXPECT_FALSE(line->m_text_red->gameObject()->activeSelf());
        EXPECT_TRUE(line->m_text_get_value->gameObject()->activeSelf());
    }
    // The amount carries its sign: zero counts as a gain and reads "+0", and a negative amount
    // keeps its own minus.
    EXPECT_EQ(values, (std::vector<std::string>{"+5", "-3", "+0"}));
    EXPECT_EQ(icons, (std::vector<std::string>{"icon_gold", "icon_gem", "icon_gold"}));
}

TEST_F(Tips, ItemWithoutARowShowsNoPictureAndLogs) {
    base::LogCapture log;
    controller->TipsGet(1, 1);
    controller->TipsGet(777, 4);
    // One second is two intervals of half a second, enough for both lines to appear.
    kit.StepSeconds(1.0);
    ASSERT_EQ(controller->m_list_tips.size(), 2u);
    // An id without a row still gets its line and its amount; just the picture is left out.
    TipsInfo* line = controller->m_list_tips[1].Get();
    EXPECT_EQ(line->m_text_get_value->text(), "+4");
    EXPECT_EQ(line->m_image_get->sprite(), nullptr);
    EXPECT_TRUE(log.Contains("item 777 has no row"));
}

// Stands in for the source of loading tips. A call without a type gives the tip whose texture
// exists, type 2 gives the one whose texture does not, and other types give null. Log lines are
// copied into strings because a string_view does not own its text.
class FakeTips : public UILoadingTipsSource {
public:
    table::TipsDefine withPicture, withoutPicture;
    std::vector<std::pair<std::string, bool>> lines;
    const table::TipsDefine* GetTips() override { return &withPicture; }
    const table::TipsDefine* GetTips(int32_t type) override { return type == 2 ? &withoutPicture : nullptr; }
    void WriteBattleLog(std::string_view line, bool error) override { lines.emplace_back(std::string(line), error); }
};

TEST_F(Tips, LoadingTipShowsTextAndPictureAndLogsTheLoad) {
    // Content holds a text key, not the text itself, so the keys must be known before Load can
    // show the sentences.
    kit.SetTexts({{"Tips_1", "Build towers"}, {"Tips_2", "Heroes level up"}});
    FakeTips source;
    source.withPicture.Content = "Tips_1";
    source.withPicture.LocalFile = "UI/Texture/tips_1";
    source.withoutPicture.Content = "Tips_2";
    source.withoutPicture.LocalFile = "UI/Texture/none";
    engine::Resources::Add("UI/Texture/tips_1", std::make_shared<engine::Texture2D>("tips_1"));
    kit.ui().SetLoadingTipsSource(&source);
    engine::UINode screen(kit.Find("UIRoot/SortedPanel"));
    engine::UINode node = screen.Child("Loading");
    auto* tip = node.Add<TipsImage>();
    tip->Text_Tips = node.Text("Text").Get<engine::Text>();
    // The picture starts inactive so that the test can see Load turn it on.
    tip->Image = node.Child("Picture").Active(false).Add<engine::RawImage>();

    tip->Load();
    EXPECT_EQ(tip->Text_Tips->text(), "Build towers");
    ASSERT_NE(tip->Image->texture, nullptr);
    EXPECT_EQ(tip->Image->texture->name(), "tips_1");
    EXPECT_TRUE(tip->Image->gameObject()->activeSelf());
    tip->Load(2);
    EXPECT_EQ(tip->Text_Tips->text(), "Heroes level up");
    // The texture from the first load must not remain when the second one fails, or the new text
    // would stand beside the wrong picture.
    EXPECT_EQ(tip->Image->texture, nullptr);
    using Line = std::pair<std::string, bool>;
    // Each load writes two lines, first the path and then the outcome, and the flag is true just
    // for the failure. The strings are compared exactly, trailing space and spelling included.
    EXPECT_EQ(source.lines, (std::vector<Line>{{"tips UI/Texture/tips_1", false},
                                               {"tips load success ", false},
                                               {"tips UI/Texture/none", false},
                                               {"tips load faild UI/Texture/none", true}}));
    // The source is local to this test while the kit belongs to the fixture and lives longer, so
    // the pointer is taken back before the source goes away.
    kit.ui().SetLoadingTipsSource(nullptr);
}

using coreuitest::Plain;

// The hint lies 300 to the side so that it does not cover the control once shown. A touch takes
// effect in the step after it, hence a Step after both Down and Up.
TEST(PressHint, ShowsWhileTheControlIsHeld) {
    PanelKit kit;
    kit.Register(UIPanel::Shop, PanelRootKind::Sorted, [](engine::UINode& root) {
        root.Add<Plain>();
        engine::UINode button = root.Image("Buy").Size(200, 100);
        engine::UINode hint = root.Image("Hint").Size(50, 50).Pos(300, 0).Active(false);
        button.Add<UIButtonPress>()->m_obj_tips = hint.gameObject();
    });
    kit.LoadPanels();
    kit.Open(UIPanel::Shop);
    kit.Step();
    const engine::Vector2 at = kit.ScreenCenter("Shop/Buy");
    engine::Touches::Down(at);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("Shop/Hint"));
    engine::Touches::Up(at);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("Shop/Hint"));
}

}  // namespace

namespace {

// Uses the controller that comes with the loaded UI root, with its own model line and animation,
// so nothing has to send OnPlayEnd by hand.
TEST(BuiltInTips, TheUIRootsTipsLinesFloatAndDestroyThemselves) {
    PanelKit kit;
    kit.LoadPanels();
    ASSERT_NE(kit.ui().Tips, nullptr);
    auto* tips = kit.ui().Tips->GetComponent<TipsController>();
    ASSERT_NE(tips, nullptr);
    tips->TipsRed("Not enough gold");
    tips->TipsNormal("Saved");
    ASSERT_EQ(tips->m_list_tips.size(), 2u);
    TipsInfo* first = tips->m_list_tips[0].Get();
    EXPECT_EQ(first->m_text_red->text(), "Not enough gold");
    // Lines take no presses: the screen below them still does.
    EXPECT_EQ(kit.TopAt(kit.ScreenCenter("UIRoot/SortedPanel/Tips")), nullptr);
    kit.StepSeconds(1.7);
    // The lines are gone after 1.7 seconds but their entries are still in the list, which is why
    // they can be indexed here. The next tip clears them out, leaving a size of 1. The pointer
    // taken in first must not be used from here on.
    EXPECT_FALSE(tips->m_list_tips[0]);
    EXPECT_FALSE(tips->m_list_tips[1]);
    tips->TipsNormal("Again");
    EXPECT_EQ(tips->m_list_tips.size(), 1u);
}

}  // namespace
