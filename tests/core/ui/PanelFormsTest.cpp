// The panel framework's forms: the one list of panels, slots in cloned templates, a template that
// lacks a slot's child, and open arguments typed by the controller, by value and by type.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "core/ItemModel.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/PanelArgs.h"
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

// Joins the captured lines into one string, each ended by a line break, so that a failed log
// expectation prints what was really logged.
std::string LogText(const base::LogCapture& log) {
    std::string all;
    for (const auto& line : log.Lines()) all += line.text + "\n";
    return all;
}

// Loads the dialog panels into a fresh kit for each test. The texts map UI_Title to "Shop" and
// UI_Buy to "Buy?", so a widget showing "Shop" proves that the key was looked up and not just
// copied.
class PanelForms : public ::testing::Test {
protected:
    PanelForms() {
        // The registration has to come before LoadPanels, which builds what is registered by then.
        RegisterDialogPanels();
        kit.LoadPanels();
        kit.SetTexts(
            {{"Common_Button_Yes", "Yes"}, {"Common_Button_No", "No"}, {"UI_Title", "Shop"}, {"UI_Buy", "Buy?"}});
    }
    static bool Opened(UIPanel panel) { return UIManager::IsOpened(panel); }
    PanelKit kit;
};

// The first two expectations start from a controller type, the last two from a panel value. The
// answer for a panel value is optional, so a caller has to handle a panel without a root.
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
    // The text is read back by path from the first copy and not through the slot that wrote it. A
    // slot pointing into the template or the other copy would leave this widget unchanged.
    EXPECT_EQ(a->transform()->Find("Type1/Info")->gameObject()->GetComponent<engine::Text>()->text(),
              "only in the first");
    EXPECT_EQ(cb->Info1->text(), "");
    // ButtonOK sits under the Buttons child, so two parents up is the panel object itself, which
    // has to be the second copy.
    EXPECT_EQ(cb->ButtonOK->gameObject()->transform()->parent()->parent()->gameObject(), b);
    EXPECT_NE(ca->Type4ItemIcon.get(), cb->Type4ItemIcon.get());
}

// Uses a kit of its own instead of the fixture, since it registers a template for WinOneButton
// that is deliberately incomplete.
TEST(PanelFormsMissing, ATemplateWithoutASlotsChildNamesItAndOpensNothing) {
    PanelKit kit;
    kit.Register(UIPanel::WinOneButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<WinOneButtonController>();
        root.Text("Content");  // no "ButtonOK"
    });
    kit.LoadPanels();
    // The capture starts after the panels are loaded, so the expected line has to come from the
    // open.
    base::LogCapture log;
    EXPECT_EQ(kit.Open(UIPanel::WinOneButton, {std::string("Hello")}), nullptr);
    EXPECT_TRUE(
        log.Contains("UIManager: WinOneButton does not open: WinOneButton: WinOneButtonController finds no "
                     "engine::Button at \"ButtonOK\""))
        << LogText(log);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinOneButton));
    EXPECT_FALSE(kit.IsActive("WinOneButton"));
    // A refused open must leave nothing behind: no active object, no stack entry and, after a
    // frame has passed, no report.
    EXPECT_TRUE(kit.Stack().empty());
    kit.Step();
    EXPECT_TRUE(kit.Reports().empty()) << "nothing was reported open";
}

TEST_F(PanelForms, AnOpenByValueWithArgumentsOfTheWrongTypeOpensNothing) {
    // One open that must be refused. The field why holds the text expected after "does not open:
    // ".
    struct Case {
        const char* name;
        UIPanel panel;
        UIObjects args;
        const char* why;
    };
    // Positions count from 0 and nullptr passes in an optional place. In the case of the action
    // that is a number, the four nullptrs at positions 2 to 5 are accepted and the 3 at position 6
    // is the first value refused.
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
        {"a dialog type that is a text",
         UIPanel::WinTwoButton,
         {std::string("UI_Buy")},
         "argument 0 is a text, expected a whole number"},
        {"an action that is a number",
         UIPanel::WinTwoButton,
         {int32_t{1}, std::string("UI_Buy"), nullptr, nullptr, nullptr, nullptr, int32_t{3}},
         "argument 6 is a whole number, expected an action"},
        {"a list of items that is one item",
         UIPanel::WinTwoButton,
         {int32_t{3}, std::string("UI_Buy"), std::string("UI_Title"), ItemModel{2, 7}},
         "argument 3 is ItemModel, expected a list of ItemModel"},
        {"a warning without its record",
         UIPanel::Warning,
         {int32_t{1}},
         "argument 0 is a whole number, expected a Tips record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a line logged by an earlier case cannot satisfy
        // this one.
        base::LogCapture log;
        EXPECT_EQ(kit.Open(c.panel, c.args), nullptr);
        // For the second case this gives "UIManager: WinOops does not open: argument 1 is a text,
        // expected an action".
        const std::string line = "UIManager: " + std::string(UIPanelName(c.panel)) + " does not open: " + c.why;
        bool found = false;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the logged line may go on after the reason. The level must be Error too, which a
        // plain text search would not check.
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

// The one conversion from loose values, over a struct with every kind of field it takes.
enum class Page : int32_t { First = 0, Second = 1 };
// The order in Fields gives the positions, from page at 0 to name at 4, and its five entries give
// the limit in "it takes at most 5". With kRequired at 1 only page must be given; the later fields
// keep their defaults when left out.
struct Sample {
    Page page = Page::First;
    std::optional<int32_t> level{};
    std::vector<int32_t> ids{};
    const int32_t* counter = nullptr;
    std::string name{};
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() {
        return std::make_tuple(&Sample::page, &Sample::level, &Sample::ids, &Sample::counter, &Sample::name);
    }
};

TEST(PanelArgsConversion, LooseValuesTakeTheirFieldsOrAreRefusedByPosition) {
    // Only the address matters here. The pointer has the exact type of Sample::counter, and held
    // outlives every struct that stores it.
    const int32_t held = 3;
    const int32_t* go = &held;
    struct Case {
        const char* name;
        UIObjects loose;
        const char* why;  // empty: taken
    };
    const Case cases[] = {
        {"the enumeration itself", {Page::Second}, ""},
        {"an enumeration as its whole number", {int32_t{1}, int32_t{4}}, ""},
        {"every field", {Page::Second, int32_t{4}, std::vector<int32_t>{7, 8}, go, "Back"}, ""},
        {"nothing in optional places", {Page::Second, nullptr, std::any(), nullptr, nullptr}, ""},
        {"the required field missing",
         {},
         "argument 0 is missing, expected (anonymous namespace)::Page (or its whole number)"},
        {"a text for the enumeration",
         {std::string("Second")},
         "argument 0 is a text, expected (anonymous namespace)::Page (or its whole number)"},
        {"a 64-bit number for an optional one",
         {Page::Second, int64_t{4}},
         "argument 1 is a 64-bit whole number, expected a whole number"},
        {"one number for a list",
         {Page::Second, nullptr, int32_t{7}},
         "argument 2 is a whole number, expected a list of a whole number"},
        {"too many",
         {Page::Second, nullptr, nullptr, nullptr, nullptr, nullptr},
         "6 arguments given, it takes at most 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level starts at 9 to make a partial write visible. In the case of one number for a
        // list, the nullptr at position 1 would reset the level if it were written before position
        // 2 is refused, so the values have to be checked before the first is stored.
        Sample taken{.page = Page::First, .level = 9};
        std::string why;
        const bool ok = panelargs::FromPositions(c.loose, taken, why);
        EXPECT_EQ(why, c.why);
        // The result and the reason must agree: an empty reason means the values were taken.
        EXPECT_EQ(ok, std::string(c.why).empty());
        if (!ok) {
            EXPECT_EQ(taken.level, 9) << "a refused list leaves the struct as it was";
        }
    }
    Sample all;
    std::string why;
    // Here the stored values are checked, not just the acceptance: the whole number 1 becomes
    // Page::Second and the literal "Back" becomes a std::string.
    ASSERT_TRUE(panelargs::FromPositions({int32_t{1}, int32_t{4}, std::vector<int32_t>{7, 8}, go, "Back"}, all, why));
    EXPECT_EQ(all.page, Page::Second);
    EXPECT_EQ(all.level, 4);
    EXPECT_EQ(all.ids, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(all.counter, go);
    EXPECT_EQ(all.name, "Back");
    // The way back: a typed open's struct as a stand-in sees it, taken again the same.
    Sample again;
    ASSERT_TRUE(panelargs::FromPositions(panelargs::ToPositions(all), again, why)) << why;
    EXPECT_EQ(again.page, Page::Second);
    EXPECT_EQ(again.level, 4);
    EXPECT_EQ(again.ids, all.ids);
    EXPECT_EQ(again.name, "Back");
}

TEST_F(PanelForms, TypedOpensFindThePanelByTheirArguments) {
    // The struct names its panel: the open of a manager, which knows no controller.
    UIController* two = UIManager::Open(WinTwoButtonArgs{.type = 2, .info = "UI_Buy", .title = "UI_Title"});
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two, kit.ui().GetUI(UIPanel::WinTwoButton));
    kit.Step();
    // Type 2 shows its texts under the Type2 child.
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type2/Title"), "Shop");
    UIManager::CloseAll();
    // A struct three panels share opens the one named.
    int runs = 0;
    UIController* oops = UIManager::Open<UIPanel::WinOops>({.message = "Lost", .ok = [&] { ++runs; }});
    ASSERT_NE(oops, nullptr);
    EXPECT_EQ(oops, kit.ui().GetUI(UIPanel::WinOops));
    // WinOneButton takes the same struct, so this shows that the template argument chose the panel
    // and not the struct.
    EXPECT_FALSE(Opened(UIPanel::WinOneButton));
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinOops/Content"), "Lost");
    EXPECT_TRUE(kit.Click("WinOops/ButtonOK"));
    EXPECT_EQ(runs, 1);
    // These are checked while compiling, so a changed tie between a struct and its panels stops
    // the build before a test runs.
    static_assert(PanelTaking<WinTwoButtonArgs> == UIPanel::WinTwoButton);
    static_assert(!OnePanelArgs<WinOneButtonArgs>, "three panels take it: the open names the panel");
    static_assert(std::is_same_v<PanelArgsOf<UIPanel::ShowNewRune>::type, AnnounceIdArgs>);
}

TEST_F(PanelForms, TypedOpensTakeTheControllersArguments) {
    int runs = 0;
    // Naming the controller fixes the argument struct, which is why the braces need no type name.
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
    // No label was given for the cancel button, so it shows the text of Common_Button_No.
    EXPECT_EQ(kit.TextOf("WinTwoButton/Buttons/ButtonCancel/Label"), "No");
    // WinOneButton is no longer on the stack, so its button both ran the action and closed the
    // dialog.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::WinTwoButton}));
}

}  // namespace
