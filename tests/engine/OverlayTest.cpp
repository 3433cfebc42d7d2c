// The frame loop's immediate-mode overlay pass: after LateUpdate, on every started, enabled and
// active component, its labels readable until the next pass; nothing drawn outside a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/GUI.h"

namespace {

struct Painter : engine::MonoBehaviour {
    std::vector<std::string>* order = nullptr;
    std::string text;
    void LateUpdate() override { order->push_back("late " + text); }
    void OnGUI() override {
        order->push_back("gui " + text);
        engine::GUI::Label(engine::Rect(300, 0, 120, 100), text);
    }
};

TEST_F(EngineTest, TheOverlayPassDrawsAfterLateUpdateAndKeepsOnlyTheLatestPassesLabels) {
    std::vector<std::string> order;
    auto* a = engine::GameObject::Create("A")->AddComponent<Painter>();
    a->order = &order;
    a->text = "a";
    auto* b = engine::GameObject::Create("B")->AddComponent<Painter>();
    b->order = &order;
    b->text = "b";
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"late a", "late b", "gui a", "gui b"}));
    EXPECT_EQ(engine::GUI::Labels(), (std::vector<engine::GUILabel>{{engine::Rect(300, 0, 120, 100), "a"},
                                                                    {engine::Rect(300, 0, 120, 100), "b"}}));

    // A disabled component and an inactive object draw nothing; the labels are the new pass's.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    order.clear();
    Tick();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(engine::GUI::Labels().empty());

    // Outside a pass a label is refused.
    engine::GUI::Label(engine::Rect(0, 0, 1, 1), "outside");
    EXPECT_TRUE(engine::GUI::Labels().empty());
}

TEST_F(EngineTest, OverlayButtonsStackFromTheTopLeftAndADriversPressCountsForTheNextPassOnly) {
    struct Buttons : engine::MonoBehaviour {
        std::vector<std::string> pressed;
        void OnGUI() override {
            for (const char* text : {"save", "load", "save"})
                if (engine::GUI::Button(text)) pressed.push_back(text);
        }
    };
    auto* b = engine::GameObject::Create("B")->AddComponent<Buttons>();
    Tick();
    const float h = engine::GUI::kButtonHeight, w = engine::GUI::kButtonCharWidth * 4;
    EXPECT_EQ(engine::GUI::Buttons(), (std::vector<engine::GUILabel>{{engine::Rect(0, 0, w, h), "save"},
                                                                     {engine::Rect(0, h, w, h), "load"},
                                                                     {engine::Rect(0, 2 * h, w, h), "save"}}));
    EXPECT_TRUE(b->pressed.empty());

    // One press: the first "save" of the next pass takes it; an unknown text is dropped.
    engine::GUI::PressButton("save");
    engine::GUI::PressButton("none");
    Tick();
    EXPECT_EQ(b->pressed, (std::vector<std::string>{"save"}));
    Tick();
    EXPECT_EQ(b->pressed.size(), 1u);
    EXPECT_FALSE(engine::GUI::Button("save"));
}

}  // namespace
