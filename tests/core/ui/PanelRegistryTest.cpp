// The registration pass over hand-made trees, the panel table, the open arguments, the list-item
// helpers, the delayed callbacks and the overlays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/gen/TableEnums.h"
#include "core/Common.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "tests/core/CoreFixture.h"

namespace {

using engine::GameObject;

// Builds small UIRoot trees by hand and checks what UIManager makes of them. Registry gives each
// test its own UIManager, and Node adds children in call order, so the order of the calls fixes
// the sibling order that later checks read. A tree must be complete before LoadPanel, because that
// pass decides what GetUI and the overlay calls find. Items extends Registry with a row list kept
// in parent: ListOf builds it, the static UIManager helpers change it and Active reads the result
// back. PanelTable needs no objects at all and checks the enum values and names directly.
struct PanelA : UIController {};
// A second controller type, so that a typed lookup can meet a panel whose controller is of another
// type.
struct PanelB : UIController {};

class Registry : public CoreTest {
protected:
    Registry() { ui = Add<UIManager>(); }
    // A null parent leaves the new object at the top level. SetParent gets false so that the child
    // keeps its local position and scale instead of its place in the world.
    GameObject* Node(GameObject* parent, const std::string& name) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    UIManager* ui = nullptr;
};

// Shop has a controller under both roots. The one under "UIpanel" is registered although
// "SortedPanel" comes first among the siblings. Mail has a controller only under "SortedPanel", so
// that one is taken and IsAutoSort stays false.
TEST_F(Registry, TheAutoSortedRootWinsAndTheFirstRegistrationStays) {
    GameObject* uiRoot = Node(nullptr, "UIRoot");
    GameObject* sorted = Node(uiRoot, "SortedPanel");
    GameObject* panels = Node(uiRoot, "UIpanel");
    Node(uiRoot, "Other");
    auto* shopSorted = Node(sorted, "Shop")->AddComponent<PanelA>();
    auto* shop = Node(panels, "Shop")->AddComponent<PanelA>();
    shop->gameObject()->AddComponent<engine::Animator>();
    Node(panels, "Mail");  // no controller
    auto* mail = Node(sorted, "Mail")->AddComponent<PanelB>();

    ui->LoadPanel();
    // Panels can be looked up before the roots are complete: Loaded is still false here while Shop
    // and Mail are already registered.
    EXPECT_FALSE(ui->Loaded());  // no "Guide" yet
    EXPECT_EQ(ui->GetUI(UIPanel::Shop), shop);
    EXPECT_TRUE(shop->IsAutoSort);
    EXPECT_EQ(ui->GetUI(UIPanel::Mail), mail);
    EXPECT_FALSE(mail->IsAutoSort);
    // LoadPanel switches the panel's animator to unscaled time, so its animations go on while the
    // time scale is 0.
    EXPECT_EQ(shop->gameObject()->GetComponent<engine::Animator>()->updateMode,
              engine::AnimatorUpdateMode::UnscaledTime);
    (void)shopSorted;

    // A later pass: the new "Guide" makes the roots complete; a new "Main" is registered, a new
    // object named "Shop" is not.
    Node(uiRoot, "Guide");
    auto* shop2 = Node(panels, "Shop")->AddComponent<PanelA>();
    auto* main = Node(panels, "Main")->AddComponent<PanelA>();
    ui->LoadPanel();
    EXPECT_TRUE(ui->Loaded());
    EXPECT_EQ(ui->GetUI(UIPanel::Shop), shop);
    EXPECT_EQ(ui->GetUI(UIPanel::Main), main);
    (void)shop2;
    // Each root found goes to the last place when it is found: "SortedPanel" in the first pass,
    // "Guide" in this one.
    const auto* t = uiRoot->transform();
    EXPECT_EQ(t->GetChild(t->childCount() - 1)->gameObject()->name(), "Guide");
    EXPECT_EQ(t->GetChild(t->childCount() - 2)->gameObject()->name(), "SortedPanel");

    // The capture starts here so that it counts just the look-ups below. Rank was never registered
    // and Shop holds a PanelA, which gives one line apiece; the matching Mail look-up adds none,
    // hence 2.
    base::LogCapture log;
    EXPECT_EQ(ui->GetUI(UIPanel::Rank), nullptr);
    EXPECT_EQ(ui->GetUI<PanelB>(UIPanel::Shop), nullptr);
    EXPECT_EQ(ui->GetUI<PanelB>(UIPanel::Mail), mail);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Tips and Waiting start inactive so that the change can be seen: LoadPanel itself turns Tips on,
// while Waiting is turned on through SetActiveWaiting.
TEST_F(Registry, TheOverlaysAndTheTutorialLayer) {
    GameObject* uiRoot = Node(nullptr, "UIRoot");
    Node(uiRoot, "UIpanel");
    GameObject* guide = Node(uiRoot, "Guide");
    GameObject* effect = Node(guide, "TipsEffect");
    effect->SetActive(false);
    GameObject* sorted = Node(uiRoot, "SortedPanel");
    GameObject* tips = Node(sorted, "Tips");
    tips->SetActive(false);
    GameObject* waiting = Node(sorted, "Waiting");
    waiting->SetActive(false);
    ui->LoadPanel();
    EXPECT_TRUE(tips->activeSelf());
    ui->SetActiveWaiting(true);
    EXPECT_TRUE(waiting->activeSelf());
    ui->SetActiveMasks(true);  // absent: nothing happens
    ui->LoadGuide();
    EXPECT_TRUE(effect->activeSelf());
    // The number after each name matches the node's place among its siblings: Tips is child 0 of
    // "SortedPanel" and Waiting is child 1. A semicolon closes a group, and the empty first group
    // fits "UIpanel", which has no children.
    EXPECT_EQ(ui->ShowUIIndex(), ";TipsEffect-0,;Tips-0,Waiting-1,;");
}

TEST(PanelTable, ValuesAndNames) {
    EXPECT_EQ(kAllPanels.size(), 73u);
    EXPECT_EQ(static_cast<int32_t>(UIPanel::Corvane), 10);
    EXPECT_EQ(UIPanelName(UIPanel::Corvane), "Corvane");
    // The values have gaps. A number in a gap, such as 38 or 59, gives an empty name rather than a
    // failure.
    EXPECT_EQ(UIPanelName(static_cast<UIPanel>(38)), "");
    EXPECT_EQ(UIPanelName(static_cast<UIPanel>(59)), "");
    EXPECT_EQ(static_cast<int32_t>(UIPanel::ShopInfo2), 75);
    // Strictly rising order also rules out duplicates. The loop starts at 1 because each value is
    // compared with the one before it.
    for (size_t i = 1; i < kAllPanels.size(); ++i) EXPECT_LT(kAllPanels[i - 1], kAllPanels[i]);
}

class Items : public Registry {
protected:
    // A parent with the template and n - 1 copies, each named by its index.
    GameObject* ListOf(int n) {
        parent = Node(nullptr, "List");
        for (int i = 0; i < n; ++i) Node(parent, "Row" + std::to_string(i));
        return parent->transform()->GetChild(0)->gameObject();
    }
    // One flag per child in sibling order, hidden rows included. ListOf must have run first, as
    // parent is null until then.
    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (int i = 0; i < parent->transform()->childCount(); ++i)
            out.push_back(parent->transform()->GetChild(i)->gameObject()->activeSelf());
        return out;
    }
    GameObject* parent = nullptr;
};

// Asking for 3 from a single row adds two copies beside it. Asking for 0 afterwards hides all
// three but keeps them as children.
TEST_F(Items, ClonePrefabShowsTheFirstItemsOrAWindow) {
    GameObject* model = ListOf(1);
    UIManager::ClonePrefab(model, 3);
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(parent->transform()->GetChild(2)->gameObject()->name(), "Row0(Clone)");
    UIManager::ClonePrefab(model, 0);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));

    model = ListOf(5);
    // Children before the window are left as they are, so row 0 is switched off by hand to give a
    // known state.
    parent->transform()->GetChild(0)->gameObject()->SetActive(false);
    auto window = UIManager::ClonePrefab(model, 2, 1);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0]->name(), "Row1");
    EXPECT_EQ(window[1]->name(), "Row2");
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, true, false, false}));
    // Three items from index 4 need indices 4 to 6, so two copies join the five rows and make 7.
    // Rows 1 and 2 lie before the window and stay on from the previous call.
    window = UIManager::ClonePrefab(model, 3, 4);
    EXPECT_EQ(parent->transform()->childCount(), 7);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, true, false, true, true, true}));
}

TEST_F(Items, CloneAndClearChildren) {
    GameObject* model = ListOf(1);
    model->transform()->SetLocalScale({2, 2, 2});
    // The model is inactive, yet CloneChildren returns an active copy; CloneChildrenActive takes
    // the wanted state as its argument.
    model->SetActive(false);
    GameObject* copy = UIManager::CloneChildren(model);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_FALSE(UIManager::CloneChildrenActive(model, false)->activeSelf());
    std::vector<GameObject*> rows{copy};
    UIManager::ClearChildren(rows);
    EXPECT_TRUE(rows.empty());
    // The count falls before the next Tick, so ClearChildren takes the row out of the parent at
    // once. The two left are the model and the inactive second copy.
    EXPECT_EQ(parent->transform()->childCount(), 2);
    Tick();
    EXPECT_EQ(GameObject::Find("List/Row0(Clone)"), nullptr);
}

TEST_F(Registry, ALaterDelayedCallbackReplacesTheEarlierOne) {
    std::vector<std::string> ran;
    ui->WaitByTime(1, [&] { ran.push_back("a"); });
    ui->WaitByTime(2, [&] { ran.push_back("b"); });
    // 22 steps of 0.05 make 1.1 seconds, past the first wait but short of the second. "b" is
    // expected already: the later call replaces the callback, while the earlier wait still ends at
    // its own time. At 2.2 seconds nothing more has run.
    for (int i = 0; i < 22; ++i) Tick(0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
    for (int i = 0; i < 22; ++i) Tick(0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
    // Scaled seconds: nothing runs at time scale 0; the second slot is its own.
    engine::Time::SetTimeScale(0);
    ui->WaitByTime2(0.5f, [&] { ran.push_back("c"); });
    // A full second of steps passes at scale 0 without using up the 0.5 second wait. Back at scale
    // 1, 12 steps make 0.6 seconds and "c" runs.
    for (int i = 0; i < 20; ++i) Tick(0.05);
    EXPECT_EQ(ran.size(), 1u);
    engine::Time::SetTimeScale(1);
    for (int i = 0; i < 12; ++i) Tick(0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "c"}));
}

TEST_F(Registry, LookupsWarnOfMissingPicturesAndGreyImagesTakeTheSharedMaterial) {
    engine::Resources::Add("UI/Sprite/icon_gold", std::make_shared<engine::Sprite>("icon_gold"));
    engine::Resources::Add("UI/Texture/pvp/prop1", std::make_shared<engine::Texture2D>("prop1"));
    base::LogCapture log;
    ASSERT_NE(ui->GetSprite("icon_gold"), nullptr);
    EXPECT_EQ(ui->GetSprite("icon_none"), nullptr);
    EXPECT_TRUE(log.Contains("没有找到Sprite: icon_none"));
    // Names around the length whose path still fits the look-up's own buffer, and far beyond it.
    for (size_t length : {117u, 118u, 119u, 300u}) {
        const std::string name(length, 'n');
        EXPECT_EQ(ui->GetSprite(name), nullptr) << length;
        EXPECT_TRUE(log.Contains("没有找到Sprite: " + name)) << length;
        // The same name is found once its sprite is added, so the earlier miss must not be
        // remembered.
        engine::Resources::Add("UI/Sprite/" + name, std::make_shared<engine::Sprite>(name));
        ASSERT_NE(ui->GetSprite(name), nullptr) << length;
        EXPECT_EQ(ui->GetSprite(name)->name(), name) << length;
    }
    ASSERT_NE(ui->GetTextureByPropName("prop1"), nullptr);
    EXPECT_EQ(ui->GetTextureByTowerSkillName("skill9"), nullptr);
    EXPECT_TRUE(log.Contains("没有找到texture: skill9"));
    EXPECT_EQ(ui->GetMeaterial("stone"), nullptr);
    engine::Resources::Add("UI/Sprite/cn", std::make_shared<engine::Sprite>("cn"));
    engine::Resources::Add("UI/Sprite/tw", std::make_shared<engine::Sprite>("tw"));
    ASSERT_NE(Common::GetFlagSprite(CountryCode::CN), nullptr);
    EXPECT_EQ(Common::GetFlagSprite(CountryCode::CN)->name(), "cn");
    EXPECT_EQ(static_cast<int32_t>(CountryCode::CN), 156);
    ASSERT_NE(Common::GetFlagSprite(CountryCode::AA), nullptr);
    EXPECT_EQ(Common::GetFlagSprite(CountryCode::AA)->name(), "tw") << "AA and TW share 158";
    EXPECT_EQ(Common::GetFlagSprite(static_cast<CountryCode>(999)), nullptr) << "a value without a name";
    EXPECT_EQ(CountryCodeName(0), "UN");
    EXPECT_EQ(CountryCodeName(840), "US");
    EXPECT_EQ(CountryCodeName(-1), std::nullopt);

    GameObject* go = Node(nullptr, "Icon");
    auto* image = go->AddComponent<engine::Image>();
    XUtility::SetGray(image, true);
    // Without this check, two null pointers would satisfy the comparison with the shared material
    // below.
    ASSERT_NE(image->material, nullptr);
    EXPECT_EQ(image->material, ui->m_material_gray);
    XUtility::SetGray(image, false);
    EXPECT_EQ(image->material, nullptr);
}

}  // namespace
