// The panel framework's forms: the one list of panels, slots in cloned templates, a template that
// lacks a slot's child, and open arguments typed by the controller, by value and by type.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "config/XTable.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using testsupport::PanelKit;

std::string LogText(const base::LogCapture& log) {
    std::string all;
    for (const auto& line : log.Lines()) all += line.text + "\n";
    return all;
}

class PanelForms : public ::testing::Test {
protected:
    PanelForms() {
        RegisterDialogPanels();
        kit.LoadPanels();
        kit.SetTexts(
            {{"Common_Button_Yes", "Yes"}, {"Common_Button_No", "No"}, {"UI_Title", "Shop"}, {"UI_Buy", "Buy?"}});
    }
    static bool Opened(UIPanel panel) { return UIManager::IsOpened(panel); }
    PanelKit kit;
};

TEST(PanelList, ControllersKnowTheirPanelAndRoot) {
    EXPECT_EQ(PanelOf<WinTwoButtonController>::value, UIPanel::WinTwoButton);
    EXPECT_EQ(PanelOf<WarningController>::root, PanelRootKind::Sorted);
    EXPECT_EQ(PanelRootOf(UIPanel::WinOops), PanelRootKind::AutoSorted);
    EXPECT_EQ(PanelRootOf(UIPanel::BadNet), std::nullopt) << "a panel not built yet has no root";
}

// Two copies of one panel's template: each copy's slots point into the copy itself.
TEST_F(PanelForms, TwoClonesOfATemplateReferToTheirOwnWidgets) {
    engine::GameObject* tpl = kit.Find("WinTwoButton");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* a = engine::Object::Instantiate(tpl);
    engine::GameObject* b = engine::Object::Instantiate(tpl);
    a->SetActive(true);
    b->SetActive(true);
    auto* ca = a->GetComponent<WinTwoButtonController>();
    auto* cb = b->GetComponent<WinTwoButtonController>();
    ASSERT_TRUE(ca->SlotsBound());
    ASSERT_TRUE(cb->SlotsBound());
    ca->Info1->SetText("only in the first");
    EXPECT_EQ(a->transform()->Find("Type1/Info")->gameObject()->GetComponent<engine::Text>()->text(),
              "only in the first");
    EXPECT_EQ(cb->Info1->text(), "");
    EXPECT_EQ(cb->ButtonOK->gameObject()->transform()->parent()->parent()->gameObject(), b);
    EXPECT_NE(ca->Type4ItemIcon.get(), cb->Type4ItemIcon.get());
}

TEST(PanelFormsMissing, ATemplateWithoutASlotsChildNamesItAndOpensNothing) {
    PanelKit kit;
    kit.Register(UIPanel::WinOneButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<WinOneButtonController>();
        root.Text("Content");  // no "ButtonOK"
    });
    kit.LoadPanels();
    base::LogCapture log;
    EXPECT_EQ(kit.Open(UIPanel::WinOneButton, {std::string("Hello")}), nullptr);
    EXPECT_TRUE(
        log.Contains("UIManager: WinOneButton does not open: WinOneButton: WinOneButtonController finds no "
                     "engine::Button at \"ButtonOK\""))
        << LogText(log);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinOneButton));
    EXPECT_FALSE(kit.IsActive("WinOneButton"));
    EXPECT_TRUE(kit.Stack().empty());
    kit.Step();
    EXPECT_TRUE(kit.Reports().empty()) << "nothing was reported open";
}

TEST_F(PanelForms, AnOpenByValueWithArgumentsOfTheWrongTypeOpensNothing) {
    auto table = [](std::string_view key, XValue value) {
        auto t = std::make_shared<XTable>();
        t->Set("type", 1);
        t->Set(key, std::move(value));
        return t;
    };
    struct Case {
        const char* name;
        UIPanel panel;
        UIObjects args;
        const char* why;
    };
    const Case cases[] = {
        {"a number for the message",
         UIPanel::WinOneButton,
         {int32_t{5}},
         "argument 0 is a whole number, expected a text"},
        {"a text for the action",
         UIPanel::WinOops,
         {std::string("Lost"), std::string("retry")},
         "argument 1 is a text, expected an action"},
        {"too many",
         UIPanel::WinTipsOneButton,
         {std::string("a"), nullptr, int32_t{3}},
         "3 arguments given, it takes at most 2"},
        {"no table", UIPanel::WinTwoButton, {std::string("UI_Buy")}, "argument 0 is a text, expected a table (XTable)"},
        {"a type that is no number",
         UIPanel::WinTwoButton,
         {table("type", "two")},
         "argument 0 key \"type\" is not a whole number"},
        {"an action that is a number",
         UIPanel::WinTwoButton,
         {table("ok", 3)},
         "argument 0 key \"ok\" is 3, expected an action"},
        {"a warning without its record",
         UIPanel::Warning,
         {int32_t{1}},
         "argument 0 is a whole number, expected a Tips record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::LogCapture log;
        EXPECT_EQ(kit.Open(c.panel, c.args), nullptr);
        const std::string line = "UIManager: " + std::string(UIPanelName(c.panel)) + " does not open: " + c.why;
        bool found = false;
        for (const auto& l : log.Lines())
            found = found || (l.level == base::LogLevel::Error && l.text.rfind(line, 0) == 0);
        EXPECT_TRUE(found) << LogText(log);
        EXPECT_FALSE(Opened(c.panel));
    }
    kit.Step();
    EXPECT_TRUE(kit.Reports().empty());
    // Nothing in an optional place is its default: the box opens with an empty message.
    EXPECT_NE(kit.Open(UIPanel::WinOneButton, {nullptr, nullptr}), nullptr);
}

TEST_F(PanelForms, TypedOpensTakeTheControllersArguments) {
    int runs = 0;
    auto* one = UIManager::Open<WinOneButtonController>({.message = "Typed", .ok = [&] { ++runs; }});
    ASSERT_NE(one, nullptr);
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinOneButton/Content"), "Typed");
    EXPECT_TRUE(kit.Click("WinOneButton/ButtonOK"));
    EXPECT_EQ(runs, 1);

    auto* two = UIManager::Open<WinTwoButtonController>({.type = 2, .info = "UI_Buy", .title = "UI_Title"});
    ASSERT_NE(two, nullptr);
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type2/Title"), "Shop");
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type2/Info"), "Buy?");
    EXPECT_EQ(kit.TextOf("WinTwoButton/Buttons/ButtonCancel/Label"), "No");
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::WinTwoButton}));
}

}  // namespace
