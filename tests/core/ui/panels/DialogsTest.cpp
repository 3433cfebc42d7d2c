// The dialogs through the panel manager: one-button boxes and their action (reset at each open),
// the oops box's mail link, WinTwoButton's layouts, labels, the order of closing and running its
// actions, its button order, the tech upgrade that closes it, and the warning banner's end.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ConfigFixture.h"
#include "core/GameTime.h"
#include "core/ItemModel.h"
#include "core/ResManager.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/player/markets.h"
#include "support/ui/PanelKit.h"

namespace {

using testsupport::PanelKit;
using Action = std::function<void()>;

// Keeps the values of the latest call only. std::get throws for a value that is not a string, so
// another type would fail the test.
class FakeMail : public MailLink {
public:
    std::vector<std::string> attributes;
    void SetAttribute(std::vector<MailValue> a) override {
        attributes.clear();
        for (const MailValue& v : a) attributes.push_back(std::get<std::string>(v));
    }
};

// Lets a test announce a finished tech by raising the event itself.
class TechEvents : public UITechEvents {
public:
    base::Event<int32_t> finished;
    base::Event<int32_t>& on_tech_finish() override { return finished; }
};

// Sets up the tables, the tech events and the panels that the dialogs read, then opens them
// through the panel manager as the game would. The tables and the clock are static, so the
// destructor puts them back for later tests.
class Dialogs : public ::testing::Test {
protected:
    Dialogs() {
        // Items 1 to 3 exist so that the dialogs showing item icons find their rows; the tests
        // below use 2 and 3.
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            for (int32_t id : {1, 2, 3}) t.Item.emplace_back().id = id;
        });
        kit.ui().SetTechEvents(&tech);
        // The dialogs' own templates; the oops box gets a mail link of the test's.
        RegisterDialogPanels();
        // Comes after RegisterDialogPanels so that this layout takes the place of the default one
        // for the oops box.
        kit.Register(UIPanel::WinOops, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<WinOopsController>();
            WinOopsController::Build(root);
            root.Child("MailTo").Add<FakeMail>();
        });
        kit.LoadPanels();
        kit.SetTexts({{"Common_Button_Yes", "Yes"},
                      {"Common_Button_No", "No"},
                      {"UI_Buy", "Buy?"},
                      {"UI_Title", "Shop"},
                      {"UI_NoResource", "Need {0} gems"},
                      {"UI_Sure", "Sure"}});
        // Taken once after loading and used across all opens, since closing a dialog keeps its
        // controller.
        two = kit.ui().GetUI<WinTwoButtonController>(UIPanel::WinTwoButton);
    }
    ~Dialogs() override {
        // Unhooked in the destructor's body, while tech is still alive; the members are destroyed
        // after it, tech before kit.
        kit.ui().SetTechEvents(nullptr);
        ResManager::Config = nullptr;
        GameTime::Reset();
    }
    // Leaves labels, actions, items and tie at their defaults, so a test sets just what it is
    // about.
    static WinTwoButtonArgs Table(int32_t type, const std::string& info = "UI_Buy") {
        return {.type = type, .info = info};
    }
    void OpenTwo(WinTwoButtonArgs t) {
        kit.Open(std::move(t));
        kit.Step();
    }
    bool Opened(UIPanel p) const { return UIManager::IsOpened(p); }
    PanelKit kit;
    TechEvents tech;
    WinTwoButtonController* two = nullptr;
};

TEST_F(Dialogs, OneButtonRunsItsOwnActionOnce) {
    int runs = 0;
    // The arguments go by position, text first and action second. The lambda is wrapped in Action
    // because std::any gives a value back only under its exact type.
    kit.Open(UIPanel::WinOneButton, {std::any(std::string("Saved")), std::any(Action([&] { ++runs; }))});
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinOneButton/Content"), "Saved");
    EXPECT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Opened(UIPanel::WinOneButton));

    // An action left by a dialog closed without its button is not run by the next one.
    kit.Open(UIPanel::WinOneButton, {std::any(std::string("First")), std::any(Action([&] { ++runs; }))});
    kit.Step();
    // Closing this way must not run the action, and the next open passes none, so the stored one
    // has to be cleared by then. The count staying at 1 proves both.
    UIManager::CloseAll();
    kit.Step();
    kit.Open(UIPanel::WinOneButton, {std::any(std::string("Second"))});
    kit.Step();
    EXPECT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    EXPECT_EQ(runs, 1);
    // The back key does what the button does.
    kit.Open(UIPanel::WinOneButton, {std::any(std::string("Third")), std::any(Action([&] { ++runs; }))});
    kit.Step();
    kit.BackKey();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(Opened(UIPanel::WinOneButton));
}

TEST_F(Dialogs, OopsHandsItsMessageToTheMailLink) {
    kit.Open(UIPanel::WinOops, {std::any(std::string("Connection lost"))});
    kit.Step();
    auto* mail = kit.Find("WinOops/MailTo")->GetComponent<FakeMail>();
    // One message has to reach two places: the mail link's values and the text on the box.
    EXPECT_EQ(mail->attributes, (std::vector<std::string>{"Connection lost"}));
    EXPECT_EQ(kit.TextOf("WinOops/Content"), "Connection lost");
}

TEST_F(Dialogs, TwoButtonDefaultsAndTheOrderOfCloseAndAction) {
    // No labels are given, so the buttons fall back to the common Yes and No texts.
    OpenTwo(Table(1));
    EXPECT_EQ(two->OKText->text(), "Yes");
    EXPECT_EQ(two->CancelText->text(), "No");
    EXPECT_EQ(two->Info1->text(), "Buy?");
    EXPECT_TRUE(kit.IsActive("WinTwoButton/Type1"));
    EXPECT_FALSE(kit.IsActive("WinTwoButton/Type2"));
    EXPECT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_FALSE(Opened(UIPanel::WinTwoButton));

    // Confirm closes before its action runs, so a dialog the action opens shows.
    std::vector<std::string> trace;
    auto t = Table(1);
    t.ok_text = "UI_Sure";
    // The action opens the same dialog again with type 2. If closing came after the action, it
    // would close this new dialog, and the checks below would find nothing open.
    t.ok = [&] {
        trace.push_back(std::string("ok, open=") + (Opened(UIPanel::WinTwoButton) ? "1" : "0"));
        kit.Open(Table(2, "UI_Sure"));
    };
    OpenTwo(t);
    EXPECT_EQ(two->OKText->text(), "Sure");
    EXPECT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_EQ(trace, (std::vector<std::string>{"ok, open=0"}));
    EXPECT_TRUE(Opened(UIPanel::WinTwoButton));
    EXPECT_TRUE(kit.IsActive("WinTwoButton/Type2"));
    EXPECT_EQ(two->Info2->text(), "Sure");
    // The new table has no label of its own, so "Sure" from the dialog before must not remain.
    EXPECT_EQ(two->OKText->text(), "Yes");

    // Cancel runs its action while the dialog is open, then closes; the back key cancels.
    trace.clear();
    auto c = Table(1);
    // Records the opposite order to confirm: here the dialog is still open while the action runs.
    c.cancel = [&] { trace.push_back(std::string("cancel, open=") + (Opened(UIPanel::WinTwoButton) ? "1" : "0")); };
    OpenTwo(c);
    EXPECT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonCancel"));
    OpenTwo(c);
    kit.BackKey();
    EXPECT_EQ(trace, (std::vector<std::string>{"cancel, open=1", "cancel, open=1"}));
    EXPECT_FALSE(Opened(UIPanel::WinTwoButton));
}

TEST_F(Dialogs, TypeFiveSwapsTheButtonsUntilTheNextOpen) {
    OpenTwo(Table(5));
    // Type 5 uses the layout of type 1 and differs in the order of the buttons.
    EXPECT_TRUE(kit.IsActive("WinTwoButton/Type1"));
    EXPECT_EQ(kit.SiblingIndex("WinTwoButton/Buttons/ButtonCancel"), 1);
    EXPECT_EQ(kit.SiblingIndex("WinTwoButton/Buttons/ButtonOK"), 0);
    kit.Close(UIPanel::WinTwoButton);
    // The swap changes the shared button row, so another type has to put OK back at 1 and Cancel
    // at 0.
    OpenTwo(Table(2));
    EXPECT_EQ(kit.SiblingIndex("WinTwoButton/Buttons/ButtonOK"), 1);
    EXPECT_EQ(kit.SiblingIndex("WinTwoButton/Buttons/ButtonCancel"), 0);
}

TEST_F(Dialogs, TypeThreeShowsExactlyItsItemsAndTypeFourItsNumberAndItem) {
    // Counts active cells and not children, because cells left from a longer list may stay in the
    // grid switched off.
    auto cellsShown = [&] {
        int n = 0;
        engine::Transform* grid = two->Grid->transform();
        for (int i = 0; i < grid->childCount(); ++i) n += grid->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    // The longer list comes first: going from 5 to 3 leaves two cells that must be hidden.
    for (size_t count : {5u, 3u}) {
        auto t = Table(3);
        t.title = "UI_Title";
        t.items = std::vector<ItemModel>(count, ItemModel{2, 7});
        OpenTwo(t);
        EXPECT_EQ(cellsShown(), static_cast<int>(count));
        EXPECT_EQ(two->Title3->text(), "Shop");
        kit.Close(UIPanel::WinTwoButton);
    }
    // Index 2 is the last cell shown in the round of three, so it holds an item from the table.
    EXPECT_EQ(two->Grid->transform()->GetChild(2)->gameObject()->GetComponent<ItemIcon>()->m_item_id, 2);

    auto t = Table(4, "UI_NoResource");
    t.title = "UI_Title";
    // The number fills the {0} in the text: "Need {0} gems" becomes "Need 30 gems".
    t.number = 30;
    t.item = ItemModel{3, 30};
    OpenTwo(t);
    EXPECT_EQ(two->Info2->text(), "Need 30 gems");
    EXPECT_TRUE(kit.IsActive("WinTwoButton/Type4"));
    EXPECT_EQ(two->Type4ItemIcon->m_item_id, 3);
    kit.Close(UIPanel::WinTwoButton);
    OpenTwo(Table(1));
    // The part for type 4 must not stay visible under the next dialog.
    EXPECT_FALSE(kit.IsActive("WinTwoButton/Type4"));
}

TEST_F(Dialogs, TechUpgradeOfTheTiedTechClosesTheDialog) {
    auto t = Table(1);
    // These two tie the dialog to tech 7: the event for 8 leaves it open, the one for 7 closes it
    // without running the confirm action.
    t.p_type = 1;
    t.p_value = 7;
    int runs = 0;
    t.ok = [&] { ++runs; };
    OpenTwo(t);
    tech.finished.Raise(8);
    kit.Step();
    EXPECT_TRUE(Opened(UIPanel::WinTwoButton));
    tech.finished.Raise(7);
    kit.Step();
    EXPECT_FALSE(Opened(UIPanel::WinTwoButton));
    EXPECT_EQ(runs, 0);
    // The tie stays for a later open without the keys.
    OpenTwo(Table(1));
    EXPECT_EQ(two->m_type, 1);
    EXPECT_EQ(two->m_value, 7);
}

TEST_F(Dialogs, WarningStaysUntilTheClockPassesItsEnd) {
    // The clock is set by hand, so the end is tested to the second: the banner still stands at
    // 1010, equal to its end, and closes at 1011.
    GameTime::SetGameSystemTime(1000);
    auto tips = std::make_shared<SprotoType::player::Tips>();
    tips->tip_content("Maintenance at 12:00");
    tips->EndTime(1010);
    kit.Open(UIPanel::Warning, {std::any(tips)});
    kit.Step();
    EXPECT_EQ(kit.TextOf("Warning/Bar/Content"), "Maintenance at 12:00");
    GameTime::SetGameSystemTime(1010);
    kit.Step();
    EXPECT_TRUE(Opened(UIPanel::Warning));
    GameTime::SetGameSystemTime(1011);
    kit.Step();
    EXPECT_FALSE(Opened(UIPanel::Warning));
}

}  // namespace

namespace {

// Runs without the fixture's tables, tech events and replaced oops box, so the registered layouts
// have to work by themselves.
TEST(DialogLayouts, TheDefaultLayoutsWork) {
    PanelKit kit;
    RegisterDialogPanels();
    kit.LoadPanels();
    kit.SetTexts({{"Common_Button_Yes", "Yes"}, {"Common_Button_No", "No"}, {"UI_Sure", "Sure?"}});
    int runs = 0;
    kit.Open(UIPanel::WinTipsOneButton, {std::any(std::string("Done")), std::any(Action([&] { ++runs; }))});
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinTipsOneButton/Content"), "Done");
    EXPECT_TRUE(kit.Click("WinTipsOneButton/ButtonOK"));
    EXPECT_EQ(runs, 1);
    // Cancel adds 10 where the first dialog's button added 1, so a total of 11 means that each
    // action ran exactly once.
    kit.Open(WinTwoButtonArgs{.type = 1, .info = "UI_Sure", .cancel = [&] { runs += 10; }});
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "Sure?");
    EXPECT_EQ(kit.TextOf("WinTwoButton/Buttons/ButtonOK/Label"), "Yes");
    EXPECT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonCancel"));
    EXPECT_EQ(runs, 11);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // The templates are static and would otherwise carry over into later tests.
    PanelTemplates::Clear();
}

}  // namespace
