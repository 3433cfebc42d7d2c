// The play mode's driver on the panel kit: presses, typing and the back key go through the
// finger; a press that reaches nothing or something else, and a wait that times out, print the
// screen and the reason; a script stops at its first failure, a person's input goes on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "core/ui/UIManager.h"
#include "engine/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using clientapp::PlayDriver;
using testsupport::PanelKit;

class PlayForm : public UIController {};

// Counts the back key's frames.
class BackCounter : public engine::MonoBehaviour {
public:
    int backs = 0;

protected:
    void Update() override { backs += engine::Input::GetKeyDown(engine::KeyCode::Escape) ? 1 : 0; }
};

// Follows a finger's drag over it.
class DragPad : public engine::MonoBehaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    int drags = 0;
    float dragged = 0;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override {
        ++drags;
        dragged += e.delta.x;
    }
};

class PlayDriverTest : public ::testing::Test {
protected:
    PlayDriverTest() {
        kit.Register(UIPanel::Shop, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<PlayForm>();
            root.Add<BackCounter>();
            root.Button("ButtonBuy", "", "Buy").Size(200, 80).Pos(0, -100);
            root.Image("Cover").Size(300, 120).Pos(0, -100).Active(false);
            root.Input("Name", "name").Size(300, 60).Pos(0, 100);
            root.Button("ButtonLater", "", "Later").Size(100, 60).Pos(300, 100).Active(false);
            root.Image("Pad").Size(200, 100).Pos(-400, -250).Add<DragPad>();
        });
        kit.Register(UIPanel::Rename, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<PlayForm>();
            root.Button("ButtonOK", "", "OK").Size(100, 60).Pos(-400, 250);
        });
        kit.Register(UIPanel::Gm, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<PlayForm>();
            root.Input("InputField", "command").Size(400, 60).Pos(0, 250);
        });
        kit.LoadPanels();
        kit.Open(UIPanel::Shop);
        kit.Find("Shop/ButtonBuy")->GetComponent<engine::Button>()->onClick.AddListener([this] {
            ++buys;
            UIManager::Open(UIPanel::Rename);
        });
    }
    bool Printed(const std::string& line) const {
        for (const std::string& l : printed)
            if (l == line) return true;
        return false;
    }

    PanelKit kit;
    int buys = 0;
    std::vector<std::string> printed;
    PlayDriver driver{kit, [this](const std::string& line) { printed.push_back(line); }};
};

TEST_F(PlayDriverTest, APressTypingAndTheBackKeyGoThroughTheFinger) {
    EXPECT_TRUE(driver.RunLine("press Shop/ButtonBuy").ok);
    EXPECT_EQ(buys, 1);
    EXPECT_TRUE(Printed("play> press Shop/ButtonBuy"));
    EXPECT_TRUE(Printed("play: pressed \"Shop/ButtonBuy\" at (640, 260)"));
    EXPECT_TRUE(Printed("play: opened Rename"));

    EXPECT_TRUE(driver.RunLine("type Shop/Name Old Ranger").ok);
    EXPECT_EQ(kit.Find("Shop/Name")->GetComponent<engine::InputField>()->text(), "Old Ranger");

    // From a widget's centre to a point, in the moves asked for.
    EXPECT_TRUE(driver.RunLine("drag Shop/Pad 440,110 3").ok);
    const auto* pad = kit.Find("Shop/Pad")->GetComponent<DragPad>();
    EXPECT_GE(pad->drags, 3);
    EXPECT_NEAR(pad->dragged, 200, 1);
    EXPECT_TRUE(Printed("play: dragged from (240, 110) to (440, 110)"));

    // The back key closes the window on top, as the panel manager hears it.
    printed.clear();
    EXPECT_TRUE(driver.RunLine("back").ok);
    EXPECT_EQ(kit.Find("Shop")->GetComponent<BackCounter>()->backs, 1);
    EXPECT_TRUE(Printed("play: closed Rename")) << testing::PrintToString(printed);

    printed.clear();
    EXPECT_TRUE(driver.RunLine("show").ok);
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "play> show", "stack: Shop", "panel Shop", "  button Shop/ButtonBuy \"Buy\" interactable",
                           "  input Shop/Name \"Old Ranger\" focused interactable", "  touch Shop/Pad"}));
}

TEST_F(PlayDriverTest, AFailurePrintsTheScreenAndTheReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    kit.Find("Shop/Cover")->SetActive(true);
    for (const Case& c : {
             Case{"press Shop/Nope", "no object at \"Shop/Nope\""},
             Case{"press Shop/ButtonLater", "\"Shop/ButtonLater\" is not shown"},
             Case{"press Shop/ButtonBuy",
                  "the press at (640, 260) reached \"UIRoot/SortedPanel/Shop/Cover\", not \"Shop/ButtonBuy\""},
             Case{"type Shop/ButtonBuy hello", "\"Shop/ButtonBuy\" is no input field"},
             Case{"tap-object Level", "no world object \"Level\" that a tap reaches"},
             Case{"drag Shop/Nope 1,1", "no object at \"Shop/Nope\""},
             Case{"wait-for Shop/ButtonLater 3", "\"Shop/ButtonLater\" was not shown and ready within 3 frames"},
             // Shown, but the cover takes the press.
             Case{"wait-for Shop/ButtonBuy 2",
                  "\"Shop/ButtonBuy\" was not shown and ready within 2 frames (covered by "
                  "\"UIRoot/SortedPanel/Shop/Cover\")"},
         }) {
        printed.clear();
        const PlayDriver::Outcome out = driver.RunLine(c.line);
        EXPECT_FALSE(out.ok) << c.line;
        EXPECT_FALSE(out.badLine) << c.line;
        EXPECT_EQ(out.reason, c.reason) << c.line;
        EXPECT_TRUE(Printed("play: failed: " + std::string(c.reason))) << testing::PrintToString(printed);
        EXPECT_TRUE(Printed("panel Shop")) << c.line << testing::PrintToString(printed);
    }
    // The covered press touched the cover, not the button.
    EXPECT_EQ(buys, 0);

    kit.Find("Shop/Cover")->SetActive(false);
    kit.Find("Shop/ButtonLater")->SetActive(true);
    printed.clear();
    EXPECT_TRUE(driver.RunLine("wait-for Shop/ButtonLater 3").ok);
    EXPECT_TRUE(Printed("play: \"Shop/ButtonLater\" is ready after 0 frames"));
}

// No screen opens the developer console: the command stands for a developer build's control.
TEST_F(PlayDriverTest, TheConsoleCommandOpensTheDeveloperConsolesPanel) {
    ASSERT_FALSE(UIManager::IsOpened(UIPanel::Gm));
    EXPECT_EQ(driver.RunScript({"console", "type Gm/InputField AddGold 10"}), 0);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Gm));
    EXPECT_TRUE(Printed("play: opened Gm"));
    EXPECT_EQ(kit.Find("Gm/InputField")->GetComponent<engine::InputField>()->text(), "AddGold 10");
}

TEST_F(PlayDriverTest, AScriptStopsAtItsFirstFailureAndAPersonsInputGoesOn) {
    EXPECT_EQ(driver.RunScript({"press Shop/ButtonBuy", "press Shop/Nope", "press Rename/ButtonOK"}), 1);
    EXPECT_EQ(buys, 1);
    EXPECT_FALSE(Printed("play> press Rename/ButtonOK"));
    EXPECT_EQ(driver.RunScript({"# nothing", "", "jump"}), 2);
    EXPECT_TRUE(
        Printed("play: not a command: no such command: jump (show, press, tap, tap-object, drag, type, back, "
                "wait, wait-for, frames, guide, auto, console, restart, quit)"));
    printed.clear();
    EXPECT_EQ(driver.RunScript({"show", "quit", "press Shop/Nope"}), 0);
    EXPECT_FALSE(Printed("play> press Shop/Nope"));

    // Typed lines as they come through a pipe: a failure and a line that is no command do not end
    // the play; the last line needs no end.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string typed = "press Shop/Nope\r\njump\npress Shop/ButtonBuy";
    ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(fds[1]);
    printed.clear();
    EXPECT_EQ(driver.RunInteractive(fds[0]), 0);
    ::close(fds[0]);
    EXPECT_TRUE(Printed("play: failed: no object at \"Shop/Nope\""));
    EXPECT_TRUE(Printed("play> jump"));
    EXPECT_TRUE(Printed("play> press Shop/ButtonBuy"));
    EXPECT_EQ(buys, 2);
}

}  // namespace
