// The panel test kit itself: presses go through the UI ray cast (a covered widget takes none),
// holds and drags reach pointer handlers, typing reaches an input field.
#include <string>

#include <gtest/gtest.h>

#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using testsupport::PanelKit;

// Each test registers panels on a kit as small builder functions, loads them and then reaches
// widgets by path strings. What arrived is read back from the counters Pad keeps, from a click
// listener and from the input field's text. Form adds nothing to UIController; it gives each root
// a controller that can be looked up by type. The first test drives input on one open panel, the
// second loads the panel scene through the scene manager and calls LoadPanel by hand.
class Pad : public engine::MonoBehaviour,
            public engine::IPointerDownHandler,
            public engine::IPointerUpHandler,
            public engine::IBeginDragHandler,
            public engine::IDragHandler {
public:
    int downs = 0, ups = 0, drags = 0;
    float dragged = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(engine::PointerEventData&) override { ++ups; }
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override {
        ++drags;
        // Summed over the steps, so the total does not depend on how many steps a drag is split
        // into.
        dragged += e.delta.x;
    }
};

class Form : public UIController {};

TEST(PanelKitTest, PressesGoThroughTheRayCast) {
    PanelKit kit;
    int clicks = 0;
    kit.Register(UIPanel::Rename, PanelRootKind::Sorted, [&](engine::UINode& root) {
        root.Add<Form>();
        root.Button("ButtonOK", "", "OK").Size(200, 80).Pos(0, -100);
        // Same position as the button, larger both ways (300 by 120 against 200 by 80) and added
        // after it, so once active it lies over the whole button. It starts inactive to let the
        // first click through.
        root.Image("Cover").Size(300, 120).Pos(0, -100).Active(false);
        root.Image("Pad").Size(300, 300).Pos(0, 150).Add<Pad>();
        root.Input("Name", "name").Size(300, 60).Pos(0, 0);
    });
    kit.LoadPanels();
    kit.Open(UIPanel::Rename);
    kit.Find("Rename/ButtonOK")->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(kit.Click("Rename/ButtonOK"));
    EXPECT_EQ(clicks, 1);
    kit.Find("Rename/Cover")->SetActive(true);
    EXPECT_FALSE(kit.Click("Rename/ButtonOK"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(kit.TopAt(kit.ScreenCenter("Rename/ButtonOK")), kit.Find("Rename/Cover"));

    auto* pad = kit.Find("Rename/Pad")->GetComponent<Pad>();
    EXPECT_TRUE(kit.Hold("Rename/Pad", 1));
    EXPECT_EQ(pad->downs, 1);
    EXPECT_EQ(pad->ups, 1);
    EXPECT_TRUE(kit.Drag("Rename/Pad", {100, 0}, 4));
    EXPECT_GT(pad->drags, 0);
    // Half of the 100 units asked for, so the check does not rest on the exact share that arrives
    // as drag steps.
    EXPECT_GT(pad->dragged, 50);

    EXPECT_EQ(kit.Type("Rename/Name", "Ann"), 3);
    EXPECT_EQ(kit.Find("Rename/Name")->GetComponent<engine::InputField>()->text(), "Ann");
}

TEST(PanelKitTest, TheUipanelSceneAndTheUIRootTemplateMakeTheTreeTheRegistryExpects) {
    PanelKit kit;
    kit.Register(UIPanel::Main, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<Form>(); });
    kit.Register(UIPanel::WinOops, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<Form>(); });
    auto op = engine::SceneManager::LoadScene(PanelTemplates::kPanelScene, engine::LoadSceneMode::Additive);
    // One step completes the additive load; LoadPanel is called after the scene is in.
    kit.Step();
    ASSERT_TRUE(op->isDone());
    kit.ui().LoadPanel();
    EXPECT_TRUE(kit.ui().Loaded());
    EXPECT_FALSE(kit.IsActive("Main"));
    EXPECT_NE(kit.ui().GetUI<Form>(UIPanel::Main), nullptr);
    EXPECT_FALSE(kit.ui().GetUI(UIPanel::WinOops)->IsAutoSort);
    // The overlays stay above the sorted panels.
    EXPECT_GT(kit.SiblingIndex("UIRoot/SortedPanel/Masks"), kit.SiblingIndex("WinOops"));

    // The template built alone, without the scene; the paths below are relative to its root.
    engine::GameObject* copy = engine::TemplateBuilders::Build(PanelTemplates::kUIRootTemplate, "UIRoot");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<engine::Canvas>(), nullptr);
    for (const char* path :
         {"UIpanel", "Guide/TipsEffect", "Guide/HighLight", "SortedPanel/Tips", "SortedPanel/Waiting",
          "SortedPanel/Waiting2", "SortedPanel/Masks", "SortedPanel/SwitchScene"})
        EXPECT_NE(copy->transform()->Find(path), nullptr) << path;
}

}  // namespace
