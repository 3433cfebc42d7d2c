/*
 * Builds widgets under the fixture's root, drives them through their setters or through clicks and
 * touches at screen points, and checks what they report. Listeners append to local vectors, so a
 * test sees the number and order of calls as well as the final state. Screen takes offsets from
 * the middle of a 1280 by 720 canvas, so a widget placed with Pos is hit at the same offsets.
 * Touches are followed by a Tick before the value is read, while setters are mostly read back at
 * once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/UIFixture.h"

using namespace engine;

TEST_F(UITest, ToggleRaisesValueChangedWhenSetFromCodeOnlyOnAChange) {
    auto* t = root.Toggle("T", false).Get<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    t->SetIsOn(true);
    t->SetIsOn(true);  // no change, no call
    // The silent setter still stores false, so the next SetIsOn(true) is a real change and gives
    // the second entry in seen.
    t->SetIsOnWithoutNotify(false);
    t->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    // The check mark follows the value.
    auto* check = t->graphic.Get();
    t->SetIsOn(false);
    EXPECT_EQ(check->color.a, 0.0f);
}

TEST_F(UITest, ToggleGroupKeepsOneOnAndTellsEveryToggleThatChanged) {
    auto* group = root.Child("G").Add<ToggleGroup>();
    std::vector<std::string> calls;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t = root.Toggle("T" + std::to_string(i), false).Get<Toggle>();
        t->SetGroup(group);
        // The index is captured by value because the loop goes on changing it; calls is shared by
        // reference so that the order across toggles is kept.
        t->onValueChanged.AddListener([&calls, i](bool v) { calls.push_back(std::to_string(i) + (v ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    // The toggle that loses its place reports "0-" before the new one reports "2+". Toggle 1 was
    // off throughout and says nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"0+", "0-", "2+"}));
    // Without switching off allowed a click on the one that is on leaves it on.
    calls.clear();
    const Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, toggles[2]->transform()->position());
    Click(at);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(UITest, SliderValueIsHeldToItsRangeAndWholeNumbersRound) {
    auto* s = root.Slider("S", 0, 10, 2).Get<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Held to the maximum, so listeners get 10 and not 25.
    s->SetValue(25);
    // The value is already the whole number 10, so this switch raises no call of its own; 3.4 then
    // rounds to 3.
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(seen, (std::vector<float>{10, 3}));
    // The silent 7 is missing from seen but has moved the slider: (7 - 0) / (10 - 0) = 0.7, and
    // the fill's anchor follows it.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    // The fill reaches the value.
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.7f);
}

TEST_F(UITest, SliderFollowsADragAlongIt) {
    UINode n = root.Slider("S", 0, 100, 0);
    auto* s = n.Get<Slider>();
    // 300 wide at the middle of the screen: from x 490 to 790.
    Touches::Down(Screen(-150, 0));
    // The middle of the screen is x 640, which gives (640 - 490) / 300 = 0.5 of the range, hence
    // 50.
    Touches::Move(Screen(0, 0));
    Tick();
    EXPECT_NEAR(s->value(), 50, 0.01);
    // The release is at the right end, x 790, which would read as 100 if it counted as a move.
    Touches::Up(Screen(150, 0));
    Tick();
    EXPECT_NEAR(s->value(), 50, 0.01);  // the release itself does not move it
}

TEST_F(UITest, InputFieldChecksWhatIsTyped) {
    auto* f = root.Input("I", "name...").Get<InputField>();
    f->characterLimit = 4;
    f->contentType = InputContentType::IntegerNumber;
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](const std::string& v) { changed.push_back(v); });
    f->onEndEdit.AddListener([&](const std::string& v) { ended.push_back(v); });
    // The return value counts the characters taken: "-", "1", "2" and "3". The "a" is refused by
    // the integer type and does not use up the limit; "456" is refused by the limit of 4.
    EXPECT_EQ(f->TypeText("-1a23456"), 4);
    EXPECT_EQ(f->text(), "-123");
    EXPECT_EQ(f->textComponent->text(), "-123");
    EXPECT_FALSE(f->placeholder->gameObject()->activeSelf());
    f->DeleteBackward();
    f->TypeText("\n");  // a single-line field ends its edit on a line break
    // The line break is neither added to the text nor reported as a change, so the last change is
    // still the deletion.
    EXPECT_EQ(changed.back(), "-12");
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    EXPECT_FALSE(f->isFocused());

    f->contentType = InputContentType::Password;
    f->characterLimit = 0;
    // The mask has one star per code point: two Chinese characters of three UTF-8 bytes each and
    // two letters are 8 bytes but 4 stars.
    f->SetText("秘密pw");
    EXPECT_EQ(f->textComponent->text(), "****");
}

TEST_F(UITest, DropdownShowsTheChosenOption) {
    auto* d = root.Dropdown("D", {"Low", "Mid", "High"}).Get<Dropdown>();
    std::vector<int32_t> seen;
    d->onValueChanged.AddListener([&](int32_t v) { seen.push_back(v); });
    d->SetValue(2);
    // Index 9 becomes 2, which is already chosen, so no second call is recorded.
    d->SetValue(9);  // held to the last option
    EXPECT_EQ(d->captionText->text(), "High");
    d->Show();
    // Choosing from the open list does three things: it closes the list, sets the caption and
    // tells the listeners.
    d->Choose(0);
    EXPECT_FALSE(d->isShown());
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(d->captionText->text(), "Low");
}

TEST_F(UITest, ButtonClicksOnlyWhenInteractable) {
    UINode b = root.Button("B", "btn", "OK");
    int clicks = 0;
    b.Get<Button>()->onClick.AddListener([&] { ++clicks; });
    Click(Screen(0, 0));
    b.Get<Button>()->SetInteractable(false);
    Click(Screen(0, 0));
    // The button's own flag is restored so that the group is the only thing that can stop the
    // third click.
    b.Get<Button>()->SetInteractable(true);
    root.Group(1, false, true);  // a group above that is not interactable
    Click(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, ListenersAddedDuringAClickRunFromTheNextOneAndAFailingOneDoesNotStopTheOthers) {
    auto* b = root.Button("B").Get<Button>();
    std::vector<int> order;
    b->onClick.AddListener([&] {
        order.push_back(1);
        // Each press adds one more listener while the event is being raised. The first press gives
        // 1, 2; the second gives 1, 2 and the 3 added by the first, while the 3 it adds itself
        // waits for another press.
        b->onClick.AddListener([&] { order.push_back(3); });
        // The exception must stay inside the event: listener 2 still runs and Press returns
        // normally.
        throw std::runtime_error("boom");
    });
    b->onClick.AddListener([&] { order.push_back(2); });
    b->Press();
    b->Press();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 3}));
}

TEST_F(UITest, InstantiatedWidgetsPointIntoTheirCopy) {
    UINode t = root.Toggle("T", true);
    GameObject* copy = Object::Instantiate(t.gameObject(), root.transform());
    auto* ct = copy->GetComponent<Toggle>();
    ASSERT_NE(ct->graphic.Get(), nullptr);
    // A reference still pointing at the source's check mark would also be non-null, so the target
    // is compared with the object found under the copy.
    EXPECT_EQ(ct->graphic->gameObject(), copy->transform()->Find("Background/Checkmark")->gameObject());
    EXPECT_TRUE(ct->isOn());
    EXPECT_EQ(ct->onValueChanged.listenerCount(), 0u);
}

TEST_F(UITest, APanelTemplateInAFewLinesBuildsClonesThatWork) {
    RegisterUITemplate("WinOneButtonTest", [](UINode& r) {
        r.Image("Bg", "common_bg").Stretch();
        r.Text("Title", "UI_Tips").Pos(0, 120);
        r.Button("ButtonOK", "btn_yellow", "UI_OK").Size(200, 80).Pos(0, -100);
    });
    // The first name picks the registered builder; the second names the object built, which is why
    // the copy is called "WinOneButton(Clone)".
    GameObject* tmpl = TemplateBuilders::Build("WinOneButtonTest", "WinOneButton");
    ASSERT_NE(tmpl, nullptr);
    GameObject* panel = Object::Instantiate(tmpl, root.transform());
    EXPECT_EQ(panel->name(), "WinOneButton(Clone)");
    EXPECT_EQ(panel->transform()->Find("ButtonOK/Text")->gameObject()->GetComponent<Text>()->text(), "UI_OK");
    int clicks = 0;
    panel->transform()->Find("ButtonOK")->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Click(Screen(0, -100));
    EXPECT_EQ(clicks, 1);
    // The panel fills the canvas.
    EXPECT_EQ(panel->GetComponent<RectTransform>()->rect().size(), (Vector2{1280, 720}));
}

TEST_F(UITest, GroupAlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    UINode outer = root.Child("Outer").Group(0.5f);
    UINode inner = outer.Child("Inner").Group(0.5f);
    UINode leaf = inner.Image("Leaf");
    // Both groups count: 0.5 * 0.5 = 0.25. Once the inner one ignores its parents, only its own
    // 0.5 is left.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.gameObject()), 0.25f);
    inner.Get<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.gameObject()), 0.5f);
    outer.Get<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leaf.gameObject()));  // the inner group stops the walk
}

TEST_F(UITest, FilledImageGeometryShrinksFromItsOrigin) {
    UINode n = root.Image("Bar").Size(200, 20);
    auto* img = n.Get<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(0.25f);
    UIVertex tr;
    // Vertex 1 is the top right corner. The geometry is read without a Tick, so the read itself
    // must bring it up to date.
    img->geometry().PopulateUIVertex(tr, 1);
    // The bar runs from x -100 to 100, and a quarter of its 200 width is 50.
    EXPECT_FLOAT_EQ(tr.position.x, -100 + 50);
    img->SetFillAmount(0);
    EXPECT_EQ(img->geometry().currentVertCount(), 0);
    // A radial sweep keeps its quad while any is left, and loses it when none is.
    img->fillMethod = FillMethod::Radial360;
    img->SetFillAmount(0.8f);
    Tick();
    EXPECT_EQ(img->geometry().currentVertCount(), 4);
    img->SetFillAmount(0.3f);
    // Going from 0.8 to 0.3 leaves the quad as it is, so no rebuild is asked for. This has to be
    // checked before a Tick or a geometry read, since either may rebuild and clear the flag.
    EXPECT_FALSE(img->verticesDirty());
    img->SetFillAmount(0);
    Tick();
    EXPECT_EQ(img->geometry().currentVertCount(), 0);
    img->SetFillAmount(0.1f);
    Tick();
    EXPECT_EQ(img->geometry().currentVertCount(), 4);
    // Back to a linear fill, the next amount shows.
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(0.5f);
    img->geometry().PopulateUIVertex(tr, 1);
    // Half of 200 from the left edge: -100 + 100 = 0.
    EXPECT_FLOAT_EQ(tr.position.x, 0);
    // A simple picture shows none of its fill, empty or not.
    img->type = ImageType::Simple;
    img->SetFillAmount(1);
    // Finishes the rebuild left over from the filled type, so that the flag checked in the loop
    // can only come from the new amounts.
    Tick();
    for (float amount : {0.2f, 0.0f}) {
        img->SetFillAmount(amount);
        EXPECT_FALSE(img->verticesDirty()) << amount;
        Tick();
        EXPECT_EQ(img->geometry().currentVertCount(), 4) << amount;
    }
}

TEST_F(UITest, HorizontalScrollViewReportsItsEnds) {
    UINode scroll = root.Scroll("H", false).Size(400, 100);
    auto* sr = scroll.Get<ScrollRect>();
    scroll.Find("Viewport/Content").rect()->SetSizeDelta({1200, 0});
    EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0);
    sr->SetHorizontalNormalizedPosition(1);
    // The content is 1200 wide in a 400 wide view, so it can travel 800; the far end is reached by
    // moving it left, hence the minus sign.
    EXPECT_FLOAT_EQ(scroll.Find("Viewport/Content").rect()->anchoredPosition().x, -800);
    EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 1);
    sr->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0.5f);
}
