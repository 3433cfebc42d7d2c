// The campaign world map on a whole client booted against the local test server: its build at the
// entry into the game, the icons, the held invasion, the camera's limits and gestures, the window
// blur, the fog records, the preview's camera and the invasion window driven by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/sim/map/MapInfo.h"
#include "battle/view/render/MapPveUILoader.h"
#include "battle/view/render/RtsCamera.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/ImageEffects.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/map/CheckPointIcon.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/map/PveMapCloud.h"
#include "modes/map/PveMapEnter.h"
#include "modes/map/PveMapTouch.h"
#include "modes/map/PveMapUITouch.h"
#include "modes/windows/PveInvadeController.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/invasion.h"
#include "protocol/player/personal.h"
#include "screens/pokedex/PokedexInfoButton.h"
#include "server/InvadeAnswers.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/modes/map/BootedMap.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

struct BootedCampaign : maptest::BootedMap {
    // The invaded level's icon (102) in the middle of the view, an hour before the invasion
    // resets; nullptr when the invasion's map never arrives.
    CheckPointIcon* InvadedIconInView() {
        if (!kit.StepUntil([&] { return pve->m_invade_map != nullptr; })) return nullptr;
        PlayerSystem::Instance->m_player->m_invade_reset_time = GameTime::GameSystemTime() + 3600;
        auto* icon = dynamic_cast<CheckPointIcon*>(pve->GetIconByPveLevel(102));
        if (!icon) return nullptr;
        pve->m_touch_view.Set(touch);
        touch->LookAt(icon->Anchor(), 0);
        Settle();
        return icon;
    }
};

TEST(CampaignMap, TheEntryAwaitsTheBuildWhoseIconsStandForTheSampleLevelsWithTheHeldInvasionApplied) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    EXPECT_TRUE(pve.InitedMap);
    EXPECT_TRUE(pve.m_loaded_map);
    ASSERT_NE(b.touch, nullptr);
    EXPECT_EQ(pve.MapTouchView(), b.touch);
    EXPECT_TRUE(pve.HasMapTouch());
    // Chapter 0 and the endless level get no icon; the campaign levels each get theirs.
    for (int32_t level : {101, 102, 103, 104, 105, 106, 108, 201, 202, 301})
        EXPECT_NE(pve.GetIconByPveLevel(level), nullptr) << level;
    for (int32_t level : {1, 107, 10108}) EXPECT_EQ(pve.GetIconByPveLevel(level), nullptr) << level;
    EXPECT_EQ(pve.GetIconByPveLevel(101)->Anchor().Find("checkpoint") != nullptr, true);
    // The sample record's invasion of 1012 waited for the build and is in force.
    EXPECT_EQ(pve.invadeInfo, nullptr);
    EXPECT_EQ(pve.m_invade_pve_id, 1012);
    EXPECT_TRUE(b.kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    // A second entry builds no second map.
    engine::GameObject* root = pve.m_map_root;
    engine::Routine again = pve.LoadMap();
    pve.StartCoroutine(std::move(again));
    EXPECT_EQ(pve.m_map_root, root);
    // Visibility follows the battles.
    pve.SetMapVisible(false);
    EXPECT_FALSE(root->activeSelf());
    pve.SetMapVisible(true);
    EXPECT_TRUE(root->activeSelf());
}

bool RedTipShown(const std::string& text);

TEST(CampaignMap, ATapOnTheInvadedIconOpensItsWindowWhoseRemovalAndFightReachTheServer) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    CheckPointIcon* icon = b.InvadedIconInView();
    ASSERT_NE(icon, nullptr);

    // A "PveIcon" collider whose grandparent bears no icon takes the tap and nothing opens.
    engine::GameObject* stray = engine::GameObject::Create("Stray");
    engine::GameObject* strayChild = engine::GameObject::Create("Child");
    strayChild->transform()->SetParent(stray->transform(), false);
    engine::GameObject* strayCollider = engine::GameObject::Create("Collider");
    strayCollider->transform()->SetParent(strayChild->transform(), false);
    strayCollider->AddComponent<engine::BoxCollider>()->size = engine::Vector3{4, 4, 4};
    strayCollider->SetLayerByName(PveMapTouch::kIconLayer);
    const engine::Vector3 eye = b.touch->m_camera->transform()->position();
    stray->transform()->SetPosition(eye + (icon->Anchor().position() - eye) * 0.5f);
    b.kit.ClickAt(b.ScreenOf(icon->Anchor()));
    b.kit.Step(3);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveInvade));
    engine::Object::DestroyImmediate(stray);

    // In the zoomed-out view (a pinch still under way: a finger's release returns to the normal
    // view) a tap does nothing; in the normal view the finger's tap opens the window.
    b.touch->SetViewState(ViewState::Small);
    engine::Gesture tap;
    tap.position = b.ScreenOf(icon->Anchor());
    b.touch->On_SimpleTap(tap);
    b.kit.Step(3);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveInvade));
    b.touch->SetViewState(ViewState::Mid);
    b.Settle();
    b.kit.ClickAt(b.ScreenOf(icon->Anchor()));
    ASSERT_TRUE(b.kit.StepUntil([] { return UIManager::IsOpened(UIPanel::PveInvade); }));
    auto* window = UIManager::Instance->GetUI<PveInvadeController>(UIPanel::PveInvade);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pveId, 1012);
    EXPECT_FALSE(window->m_limits.empty());
    // The record's invasion brings a boss: both marks. Monsters sharing an icon appear once, in
    // first-seen order.
    EXPECT_TRUE(window->BossFlag->gameObject()->activeSelf());
    EXPECT_TRUE(window->BossFlag1->gameObject()->activeSelf());
    std::vector<std::string> icons;
    std::vector<int32_t> entries;
    const auto& monsters = pve.m_invade_map->MapEnemyInfos->GetAllMonsters(*ResManager::Config);
    for (const table::MonsterDefine* m : monsters)
        if (m && std::find(icons.begin(), icons.end(), m->Icon) == icons.end()) {
            icons.push_back(m->Icon);
            entries.push_back(static_cast<int32_t>(m->PokexdexId));
        }
    EXPECT_LT(icons.size(), monsters.size()) << "the sample invasion repeats monsters";
    ASSERT_EQ(window->m_enemies.size(), icons.size());
    ASSERT_FALSE(entries.empty());
    // Each shown monster opens its encyclopedia entry, as before a battle, from this window.
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* pokedex = window->m_enemies[i]->GetComponent<PokedexInfoButton>();
        ASSERT_NE(pokedex, nullptr);
        EXPECT_EQ(pokedex->PokedexId, entries[i]);
        EXPECT_TRUE(pokedex->BeforeBattle);
        EXPECT_EQ(pokedex->BeforePanel, UIPanel::PveInvade);
    }
    // Before a battle on this screen a press only says how to get an entry not collected yet; it
    // never opens the encyclopedia.
    auto* press = window->m_enemies.front()->GetComponent<engine::Button>();
    ASSERT_NE(press, nullptr);
    press->Press();
    b.kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pokedex));
    PlayerSystem::Instance->PokedexDic[entries.front()] = 0;
    press->Press();
    b.kit.Step();
    EXPECT_TRUE(RedTipShown(Corvane::UILocalize::Get("UI_IllustrationsGet")));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pokedex));
    b.kit.Step();
    EXPECT_FALSE(window->FightGrayButton->gameObject()->activeSelf());
    EXPECT_FALSE(window->ResetTimeText->text().empty());

    // The removal: the dialog shows the price, its OK pays it and sends 164.
    ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Crystal), 100000, false);
    const size_t removals = b.kit.RequestsOf(S::InvadeRemoveLimit::Tag).size();
    const int32_t removed = window->m_limits.front()->GetComponent<PveInvadeLimit>()->mapLimit->ID;
    const std::string row = "PveInvade/Window/LimitNodes/" + window->m_limits.front()->name();
    // A later invasion number makes the removal cost something.
    pve.m_invade_count += 2;
    const int64_t shownCost = *pve.InvadeRemoveLimitCost();
    ASSERT_GT(shownCost, 0);
    const int32_t crystals = ItemSystem::Instance->GetItemCount(ItemId::Crystal);
    ASSERT_TRUE(b.kit.Click(row + "/ButtonRemove"));
    b.kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // The invasion changes under the dialog: the price shown is still the one charged.
    pve.m_invade_count += 3;
    ASSERT_NE(*pve.InvadeRemoveLimitCost(), shownCost);
    ASSERT_TRUE(b.kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(ItemId::Crystal), crystals - shownCost);
    pve.m_invade_count -= 5;
    ASSERT_TRUE(b.kit.StepUntil([&] { return b.kit.RequestsOf(S::InvadeRemoveLimit::Tag).size() > removals; }));
    EXPECT_EQ(std::count(pve.m_limits.begin(), pve.m_limits.end(), removed), 0);
    for (engine::GameObject* shown : window->m_limits)
        if (shown->activeSelf()) {
            EXPECT_NE(shown->GetComponent<PveInvadeLimit>()->mapLimit->ID, removed);
        }

    // The fight starts the invasion of the invaded row (158).
    ASSERT_TRUE(b.kit.Click("PveInvade/Window/ButtonFight"));
    ASSERT_TRUE(b.kit.StepUntil([&] { return !b.kit.RequestsOf(S::InvadeBattleStart::Tag).empty(); },
                                std::chrono::seconds(10)));
    EXPECT_NE(b.kit.RequestsOf(S::InvadeBattleStart::Tag).front().text.find("1012"), std::string::npos);
}

TEST(CampaignMap, ATapOverAnyUIElementNeverReachesTheIconBehindIt) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    CheckPointIcon* icon = b.InvadedIconInView();
    ASSERT_NE(icon, nullptr);
    const engine::Vector2 at = b.ScreenOf(icon->Anchor());
    const std::vector<UIPanel> before = b.kit.Stack();

    // A window over the map: its picture takes the tap.
    engine::UINode over = engine::MakeCanvas("Over");
    over.Image("Cover").Stretch();
    b.kit.ClickAt(at);
    b.kit.Step(3);
    EXPECT_EQ(b.kit.Stack(), before);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveInvade));

    // A button that takes its window away when pressed leaves nothing under the finger by the
    // time the tap is recognised; it still went down on the button.
    over.Find("Cover").gameObject()->SetActive(false);
    engine::UINode close = over.Button("Close").Stretch();
    engine::GameObject* closeGo = close.gameObject();
    close.Get<engine::Button>()->onClick.AddListener([closeGo] { closeGo->SetActive(false); });
    b.kit.ClickAt(at);
    b.kit.Step(3);
    EXPECT_FALSE(closeGo->activeSelf()) << "the button took the press";
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveInvade));

    // With the window gone the same tap reaches the icon.
    b.kit.ClickAt(at);
    EXPECT_TRUE(b.kit.StepUntil([] { return UIManager::IsOpened(UIPanel::PveInvade); }));
    engine::Object::DestroyImmediate(over.gameObject());
}

TEST(CampaignMap, AnInvasionPushedLaterReplacesTheOneOfTheRecord) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    ASSERT_TRUE(b.kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    auto invasion = S::player::InvadeBattleInfo(S::player::InvadeBattleInfo::Values{
        .cur_count = 2, .map_level_id = 1011, .invade_id = 1, .boss_id = 0, .path_idx = 1});
    ASSERT_TRUE(server::SetInvasion(b.kit.game(), AccountSystem::Instance->m_user_id, invasion));
    ASSERT_TRUE(b.kit.StepUntil([&] { return pve.m_invade_pve_id == 1011 && pve.m_invade_map != nullptr; }));
    EXPECT_TRUE(pve.IsInvade(101));
    EXPECT_FALSE(pve.IsInvade(102));
    // Without a boss the window hides both marks.
    ASSERT_NE(b.kit.Open(UIPanel::PveInvade), nullptr);
    b.kit.Step();
    auto* window = UIManager::Instance->GetUI<PveInvadeController>(UIPanel::PveInvade);
    EXPECT_EQ(window->pveId, 1011);
    EXPECT_FALSE(window->BossFlag->gameObject()->activeSelf());
    EXPECT_FALSE(window->BossFlag1->gameObject()->activeSelf());
}

TEST(CampaignMap, PinchesReleasesAndTheLockKeepTheZoomAsTheFingersAndTheTutorialSay) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveMapTouch& touch = *b.touch;
    RtsCamera& camera = *touch.rtsCamera;
    struct Case {
        float delta;
        ViewState expected;
    };
    for (const Case& c : {Case{-10, ViewState::Mid}, Case{10, ViewState::Mid}, Case{-10.5f, ViewState::Small},
                          Case{10.5f, ViewState::Big}}) {
        engine::Gesture pinch;
        pinch.deltaPinch = c.delta;
        touch.On_Pinch(pinch);
        EXPECT_EQ(touch.GetViewState(), c.expected) << c.delta;
        touch.On_TouchUp(engine::Gesture{});
        EXPECT_EQ(touch.GetViewState(), ViewState::Mid);
    }
    engine::Gesture out;
    out.deltaPinch = -20;
    touch.On_Pinch(out);
    const float zoomedOut = camera.Distance;
    touch.SetMovable(false);
    touch.On_TouchUp(engine::Gesture{});
    EXPECT_EQ(touch.GetViewState(), ViewState::Small) << "the release is refused too";
    EXPECT_EQ(camera.Distance, zoomedOut);
    touch.SetMovable(true);
    touch.LockOverview = true;
    touch.On_TouchUp(engine::Gesture{});
    touch.On_Pinch(out);
    EXPECT_EQ(touch.GetViewState(), ViewState::Mid);
}

TEST(CampaignMap, DragsStayInsideTheFirstChapterUnderCloudUntilItsFogLifts) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveMapTouch& touch = *b.touch;
    auto* cloud = b.pve->m_map_root->GetComponent<PveMapCloud>();
    ASSERT_NE(cloud, nullptr);
    ASSERT_FALSE(cloud->IsUnlockedByChapterId(2));
    EXPECT_EQ(touch.ChapterBoundary(), -11);
    // The map's set-up leaves the controller's own margin and turning pace, and holds its box as set.
    RtsCamera& camera = *touch.rtsCamera;
    EXPECT_EQ(camera.BoundMargin, 5);
    EXPECT_EQ(camera.RotationDampening, 8);
    EXPECT_FALSE(camera.BoundsWithEdge);
    // Far drags toward lower x (the camera looks along -z, so the screen's right is the map's -x):
    // the finger moves left and the ground under it follows.
    auto dragFar = [&] {
        touch.On_SwipeStart(engine::Gesture{});
        for (int i = 0; i < 40; ++i) {
            engine::Gesture g;
            g.position = engine::Vector2{500, 360};
            g.deltaPosition = engine::Vector2{-200, 0};
            touch.On_Swipe(g);
            EXPECT_GE(camera.LookAt.x, touch.ChapterBoundary() - camera.BoundMargin);
        }
        touch.On_SwipeEnd(engine::Gesture{});
    };
    dragFar();
    EXPECT_FLOAT_EQ(camera.LookAt.x, -11);
    cloud->UnlockBigLevel(2);
    dragFar();
    EXPECT_FLOAT_EQ(camera.LookAt.x, -23) << "the drag took the next chapter's boundary";
    // While the map may not move, a drag changes nothing.
    touch.SetMovable(false);
    const engine::Vector3 kept = camera.LookAt;
    engine::Gesture g;
    g.position = engine::Vector2{100, 360};
    g.deltaPosition = engine::Vector2{-300, 0};
    touch.On_Swipe(g);
    EXPECT_EQ(camera.LookAt.x, kept.x);
    // The fog records: chapter 1 has none and is always open.
    EXPECT_TRUE(cloud->IsUnlocked(1));
    EXPECT_FALSE(cloud->IsUnlockedByChapterId(1));
}

TEST(CampaignMap, OnlyTheWindowThatSwitchedTheBlurOnSwitchesItOff) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    engine::BlurEffect* blur = b.pve->m_camera_blur;
    ASSERT_NE(blur, nullptr);
    engine::GameObject* first = engine::GameObject::Create("First");
    first->SetActive(false);
    first->AddComponent<PveCameraBlur>();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->SetActive(false);
    second->AddComponent<PveCameraBlur>();
    first->SetActive(true);
    EXPECT_TRUE(blur->enabled());
    second->SetActive(true);
    second->SetActive(false);
    EXPECT_TRUE(blur->enabled()) << "the window over the first leaves the blur on";
    first->SetActive(false);
    EXPECT_FALSE(blur->enabled());
}

TEST(CampaignMap, ThePreviewCameraMovesAwayOnlyForMapsLargerThanTheDefaultView) {
    engine::Engine engine;
    engine::GameObject* map = engine::GameObject::Create("Map");
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition(engine::Vector3{0, 0, -20});
    auto* touch = map->AddComponent<PveMapUITouch>();
    touch->m_camera = camera->GetComponent<engine::Camera>();
    touch->m_obj_rotate = map;
    touch->m_default_pos = camera->transform()->localPosition();
    struct Case {
        float x, y, distance;
    };
    for (const Case& c : {Case{5.5f, 5.5f, 20}, Case{3, 5, 20}, Case{8, 6, 27.5f}, Case{6, 9.5f, 32}}) {
        touch->InitCameraPos(c.x, c.y);
        EXPECT_NEAR(engine::Vector3::Distance(camera->transform()->position(), map->transform()->position()),
                    c.distance, 1e-4)
            << c.x << "," << c.y;
    }
}

bool RedTipShown(const std::string& text) {
    return std::ranges::count(testsupport::RootRedTips(testsupport::TipLines::Made), text) > 0;
}

TEST(CampaignMap, EntranceButtonsFollowTheirMarkersAndOpenOnlyWhatIsOpen) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    // The main screen's own entrances.
    engine::GameObject* main = engine::GameObject::Find("UIRoot/UIpanel/Main");
    ASSERT_NE(main, nullptr);
    auto* enter = main->GetComponent<PveMapEnter>();
    ASSERT_NE(enter, nullptr);
    ASSERT_EQ(pve.MapEnterView(), enter);
    pve.UpdateGamePlayEnterIcon();
    // The sample player has passed 103: the arena's entrance is placed and open.
    ASSERT_TRUE(pve.OpenedGamePlayEnter.contains(PveMapEnter::kPvp));
    engine::GameObject* arena = pve.OpenedGamePlayEnter.at(PveMapEnter::kPvp);
    EXPECT_TRUE(arena->transform()->Find("fx")->gameObject()->activeSelf());

    // A closed mode: grey, no red dot, no edge buttons; its tap tells why.
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    enter->SetupFlow(PveMapEnter::kDungen, marker, false);
    const size_t dungeon = static_cast<size_t>(enter->BattleType2Index(PveMapEnter::kDungen));
    engine::Button* centre = enter->CenterButtons[dungeon];
    EXPECT_NE(centre->GetComponent<engine::Image>()->material, nullptr);
    engine::Transform* dot = centre->transform()->Find("TipsRed");
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->Find("New")->gameObject()->activeSelf());
    auto* widget = dynamic_cast<engine::Component*>(dot->gameObject()->GetComponent<PveMapRedDotView>());
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->enabled()) << "the closed mode's widget is switched off";
    EXPECT_FALSE(enter->LeftButtons[dungeon]->gameObject()->activeSelf());
    EXPECT_FALSE(enter->RightButtons[dungeon]->gameObject()->activeSelf());
    enter->OnClickCenterButtons(centre);
    EXPECT_TRUE(RedTipShown(Corvane::UILocalize::Get("enter_dungen_tips")));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pve));

    // An open mode whose marker lies left of the screen: only its left button; its tap brings the
    // camera there and the centre button back.
    engine::GameObject* tower = engine::GameObject::Create("TowerMarker");
    enter->SetupFlow(PveMapEnter::kClimbingTower, tower, true);
    const size_t climb = static_cast<size_t>(enter->BattleType2Index(PveMapEnter::kClimbingTower));
    tower->transform()->SetPosition(b.touch->m_camera->ScreenToWorldPoint(engine::Vector3{-400, 360, 90}));
    // The camera holds its look-at point inside its bounds every frame; this marker lies off them.
    b.touch->rtsCamera->BoundMargin = 1000;
    b.kit.Step();
    EXPECT_TRUE(enter->LeftButtons[climb]->gameObject()->activeSelf());
    EXPECT_FALSE(enter->RightButtons[climb]->gameObject()->activeSelf());
    EXPECT_FALSE(enter->CenterButtons[climb]->gameObject()->activeSelf());
    enter->LeftButtons[climb]->onClick.Invoke();
    b.Settle();
    EXPECT_TRUE(enter->CenterButtons[climb]->gameObject()->activeSelf());
    EXPECT_FALSE(enter->LeftButtons[climb]->gameObject()->activeSelf());

    // The museum's entry does nothing even when open.
    const std::vector<UIPanel> before = b.kit.Stack();
    enter->OnClickButton(PveMapEnter::kMuseum);
    b.kit.Step();
    EXPECT_EQ(b.kit.Stack(), before);

    // After the map stood still, a marker that moves and a button hidden by hand are placed again.
    b.kit.Step(3);
    const float right = static_cast<float>(engine::Screen::width()) + 400;
    tower->transform()->SetPosition(b.touch->m_camera->ScreenToWorldPoint(engine::Vector3{right, 360, 90}));
    b.kit.Step();
    EXPECT_TRUE(enter->RightButtons[climb]->gameObject()->activeSelf());
    EXPECT_FALSE(enter->CenterButtons[climb]->gameObject()->activeSelf());
    b.kit.Step(3);
    enter->RightButtons[climb]->gameObject()->SetActive(false);
    b.kit.Step();
    EXPECT_TRUE(enter->RightButtons[climb]->gameObject()->activeSelf());
}

TEST(CampaignMap, AnEntranceWhoseLevelLiesUnderCloudIsPlacedOnceItsChapterOpensAndGlowsOnceItIsPassed) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    auto* cloud = pve.m_map_root->GetComponent<PveMapCloud>();
    ASSERT_FALSE(cloud->IsUnlockedByChapterId(2));
    // The dungeon's entrance asks for 201, in the second chapter, instead of 104.
    table::Config& tables = const_cast<table::Config&>(*ResManager::Config);
    table::GamePlayEnterDefine* dungeon = nullptr;
    for (table::GamePlayEnterDefine& row : tables.GamePlayEnter)
        if (row.BattleType == table::BattleType::Dungen) dungeon = &row;
    ASSERT_NE(dungeon, nullptr);
    const int32_t condition = dungeon->PveCondition;
    dungeon->PveCondition = 201;
    const int32_t type = static_cast<int32_t>(table::BattleType::Dungen);
    if (auto placed = pve.OpenedGamePlayEnter.find(type); placed != pve.OpenedGamePlayEnter.end()) {
        engine::Object::DestroyImmediate(placed->second);
        pve.OpenedGamePlayEnter.erase(type);
    }
    pve.UpdateGamePlayEnterIcon();
    EXPECT_FALSE(pve.OpenedGamePlayEnter.contains(type)) << "under cloud";

    cloud->UnlockBigLevel(2);
    pve.UpdateGamePlayEnterIcon();
    ASSERT_TRUE(pve.OpenedGamePlayEnter.contains(type));
    engine::Transform* fx = pve.OpenedGamePlayEnter.at(type)->transform()->Find("fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->gameObject()->activeSelf()) << "201 is not passed";

    const int32_t passed = tables.GetBaseCheckPointDefine(201)->id;
    pve.PveStars[passed] = 1;
    pve.UpdateGamePlayEnterIcon();
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    pve.PveStars.erase(passed);
    dungeon->PveCondition = condition;
}

struct MainScreen : PveMainMapView {
    std::vector<bool> blocks;
    std::vector<int32_t> unlocks;
    void BlockBg(bool show) override { blocks.push_back(show); }
    engine::Routine BigLevelUnlock(int32_t chapter) override {
        unlocks.push_back(chapter);
        co_return;
    }
};

TEST(CampaignMap, AFirstWinOnTheFirstDifficultyMovesTheCameraOnAndLevelsWithoutIconsPlayNothing) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    MainScreen main;
    pve.m_main_map_view.Set(&main);
    RtsCamera& camera = *b.touch->rtsCamera;
    // Chapter 0 and the endless level have no icon: their progress plays nothing.
    for (int32_t level : {1, 107}) pve.OnPveChanged(level);
    b.kit.Step(5);
    EXPECT_TRUE(main.blocks.empty());

    // 103 was passed with its best difficulty 1: the camera goes on to 104.
    camera.LookAt = engine::Vector3{};
    pve.OnPveChanged(103);
    b.kit.StepSeconds(1.5);
    EXPECT_EQ(camera.LookAt, pve.GetIconByPveLevel(104)->Anchor().position());
    EXPECT_EQ(main.blocks, (std::vector<bool>{true, false}));
    // 102's best is difficulty 2: the camera stays.
    camera.LookAt = engine::Vector3{};
    pve.OnPveChanged(102);
    b.kit.StepSeconds(1.5);
    EXPECT_EQ(camera.LookAt, engine::Vector3{});
    EXPECT_TRUE(main.unlocks.empty());
    pve.m_main_map_view.Set(nullptr);
}

TEST(CampaignMap, ACupWinPlaysTheStarsButNeitherOpensAChapterNorRedrawsTheCrystalLevels) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    MainScreen main;
    pve.m_main_map_view.Set(&main);
    // 104's only row stands for a cup level, then for a third difficulty.
    auto& row = const_cast<table::CheckPointDefine&>(*ResManager::Config->GetBaseCheckPointDefine(104));
    const int32_t difficulty = row.Difficult;
    auto* icon = dynamic_cast<CheckPointIcon*>(pve.GetIconByPveLevel(104));
    auto* crystal = dynamic_cast<CheckPointIcon*>(pve.GetIconByPveLevel(108));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(crystal, nullptr);
    struct Case {
        int32_t difficult;
        bool crystalsRedrawn;
    };
    for (const Case& c : {Case{4, false}, Case{3, true}}) {
        SCOPED_TRACE(c.difficult);
        row.Difficult = c.difficult;
        const int32_t plays = icon->m_star_plays;
        const int32_t redraws = crystal->m_refreshes;
        pve.OnPveChanged(104);
        b.kit.StepSeconds(2);
        EXPECT_EQ(icon->m_star_plays, plays + 1);
        EXPECT_EQ(crystal->m_refreshes > redraws, c.crystalsRedrawn);
    }
    EXPECT_TRUE(main.unlocks.empty());
    row.Difficult = difficulty;
    pve.m_main_map_view.Set(nullptr);
}

TEST(CampaignMap, TheInvasionWindowShowsTheResetTimeAndFightsOnlyWhileTheInvasionHoldsAndItsMapIsReady) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    ASSERT_TRUE(b.kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    PlayerModel& player = *PlayerSystem::Instance->m_player;
    const int32_t now = GameTime::GameSystemTime();
    struct Case {
        const char* what;
        int32_t reset;
        bool mapReady;
        bool grey;
        bool emptyText;
        bool fights;
    };
    // The one that fights comes last: its battle begins.
    for (const Case& c : {Case{"past the reset", now - 1, true, true, false, false},
                          Case{"the merged map not ready", now + 3600, false, false, false, false},
                          Case{"no reset time", 0, true, false, true, true}}) {
        SCOPED_TRACE(c.what);
        player.m_invade_reset_time = c.reset;
        std::shared_ptr<MapInfo> map = pve.m_invade_map;
        if (!c.mapReady) pve.m_invade_map = nullptr;
        ASSERT_NE(b.kit.Open(UIPanel::PveInvade), nullptr);
        b.kit.Step();
        auto* window = UIManager::Instance->GetUI<PveInvadeController>(UIPanel::PveInvade);
        EXPECT_EQ(window->FightGrayButton->gameObject()->activeSelf(), c.grey);
        EXPECT_EQ(window->ResetTimeText->gameObject()->activeSelf(), !c.grey);
        if (!c.grey) {
            EXPECT_EQ(window->ResetTimeText->text().empty(), c.emptyText);
        }
        // Without the merged map the window shows the level only, its loading marker kept.
        EXPECT_EQ(window->m_obj_loading->gameObject()->activeSelf(), !c.mapReady);
        EXPECT_EQ(window->m_enemies.empty(), !c.mapReady);
        const size_t starts = b.kit.RequestsOf(S::InvadeBattleStart::Tag).size();
        window->OnClickFight();
        // A fight's request reaches the server through the connection's and the server's threads.
        const auto started = [&] { return b.kit.RequestsOf(S::InvadeBattleStart::Tag).size() > starts; };
        if (c.fights) {
            EXPECT_TRUE(b.kit.StepUntil(started, std::chrono::seconds(10)));
        } else {
            b.kit.Step(20);
        }
        EXPECT_EQ(started(), c.fights);
        pve.m_invade_map = map;
        if (c.fights) return;  // the battle has begun: the window's part ends here
        ASSERT_TRUE(b.kit.Click("PveInvade/Window/ButtonClose"));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveInvade));
    }
}

TEST(CampaignMap, TheInvasionPreviewIsBuiltOnceOnItsLookAtAndItsCameraIsOffWhileTheWindowIsClosed) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    ASSERT_TRUE(b.kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    PlayerSystem::Instance->m_player->m_invade_reset_time = GameTime::GameSystemTime() + 3600;
    // The preview's scene objects, which the booted client placed for the window to find.
    engine::GameObject* preview = engine::GameObject::Find("MapPVEUIRoot");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(UIManager::Instance->MapPveLoader, preview) << "the panel manager offers it";
    engine::GameObject* eye = preview->transform()->Find("Camera")->gameObject();
    const engine::Vector3 home = eye->transform()->localPosition();
    auto* camera = eye->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->enabled()) << "off until a map is shown";
    engine::GameObject* lookAt = preview->transform()->Find("LookAt")->gameObject();

    ASSERT_NE(b.kit.Open(UIPanel::PveInvade), nullptr);
    auto* window = UIManager::Instance->GetUI<PveInvadeController>(UIPanel::PveInvade);
    // The preview's loader reads the level's map file and builds it over some frames.
    auto* loader = preview->GetComponent<MapPveUILoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(b.kit.StepUntil([&] { return !loader->m_loading_map; }));
    ASSERT_EQ(lookAt->transform()->childCount(), 1);
    engine::GameObject* rotate = lookAt->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(rotate->name(), "RoateRoot");
    EXPECT_EQ(window->m_map_touch->m_obj_rotate.Get(), rotate);
    EXPECT_TRUE(camera->enabled());
    // The map's centre on the look-at point (the merged map has the level map's bounds); the
    // camera placed for the map's size.
    const FloatPos centre = pve.m_invade_map->MapCenterPos();
    EXPECT_EQ(rotate->transform()->GetChild(0)->localPosition(), (engine::Vector3{-centre.x, 0, -centre.y}));
    b.kit.Step(30);
    if (centre.x > 5.5f || centre.y > 5.5f)
        EXPECT_NE(eye->transform()->localPosition(), home);
    else
        EXPECT_EQ(eye->transform()->localPosition(), home);

    ASSERT_TRUE(b.kit.Click("PveInvade/Window/ButtonClose"));
    EXPECT_FALSE(camera->enabled());
    ASSERT_EQ(lookAt->transform()->childCount(), 1) << "the preview stays for the next open";
    ASSERT_NE(b.kit.Open(UIPanel::PveInvade), nullptr);
    b.kit.Step();
    ASSERT_EQ(lookAt->transform()->childCount(), 1);
    EXPECT_EQ(lookAt->transform()->GetChild(0)->gameObject(), rotate);
    EXPECT_TRUE(camera->enabled());
    UIManager::Close(UIPanel::PveInvade);
    engine::Object::DestroyImmediate(preview);
}

class MainStandIn : public UIController {};

TEST(CampaignMap, TheInvasionWindowReopensTheMainScreenItClosedByItsButtonOrTheBackKey) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    // The main screen is not built yet: a stand-in panel takes its place.
    PanelTemplates::Register(UIPanel::Main, PanelRootKind::AutoSorted,
                             [](engine::UINode& root) { root.Add<MainStandIn>(); });
    PanelTemplates::PlacePanels();
    UIManager::Instance->LoadPanel();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        UIManager::Open(UIPanel::Main);
        ASSERT_TRUE(b.kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Main); }));
        ASSERT_NE(b.kit.Open(UIPanel::PveInvade), nullptr);
        b.kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Main));
        if (backKey)
            b.kit.BackKey();
        else
            ASSERT_TRUE(b.kit.Click("PveInvade/Window/ButtonClose"));
        b.kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveInvade));
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    }
}

TEST(CampaignMap, AChapterUnlockWaitsWhileABattleLoadsAndPlaysOnceTheMainScreenIsBack) {
    BootedCampaign b;
    ASSERT_TRUE(b.ok) << b.kit.BootError();
    PveSystem& pve = *b.pve;
    MainScreen main;
    pve.m_main_map_view.Set(&main);
    auto* cloud = pve.m_map_root->GetComponent<PveMapCloud>();
    ASSERT_FALSE(cloud->IsUnlockedByChapterId(2));
    // Neither screen is built yet: their places in the window stack stand for them.
    std::vector<UIPanel>& stack = UIManager::Instance->opentable;
    stack.push_back(UIPanel::Main);
    stack.push_back(UIPanel::ScenesLoad);
    engine::Routine unlock = pve.UnlockBigLevel(2);
    pve.StartCoroutine(std::move(unlock));
    b.kit.StepSeconds(2);
    EXPECT_FALSE(cloud->IsUnlockedByChapterId(2)) << "the battle's loading panel is open";
    stack.erase(std::find(stack.begin(), stack.end(), UIPanel::ScenesLoad));
    b.kit.StepSeconds(0.5);
    EXPECT_TRUE(cloud->IsUnlockedByChapterId(2));
    b.kit.StepSeconds(4);
    EXPECT_EQ(main.unlocks, std::vector<int32_t>{2});
    // The camera ends on the chapter's first level, and the next drag may reach the next bound.
    EXPECT_EQ(b.touch->rtsCamera->LookAt, pve.GetIconByPveLevel(201)->Anchor().position());
    EXPECT_EQ(b.touch->ChapterBoundary(), -23);
    stack.erase(std::find(stack.begin(), stack.end(), UIPanel::Main));
    pve.m_main_map_view.Set(nullptr);
}

}  // namespace
