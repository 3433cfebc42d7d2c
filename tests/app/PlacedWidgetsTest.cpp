// Widgets that the screens of a client booted against the local test server with the sample player
// place: the side modes' entrances on the main screen, each over its marker on the campaign map,
// whose red dot lights by the mode's own rule while a closed mode's stays dark; the monthly cards'
// badge; the leaders of the rank panel's ladder and dungeon lists; the arena's energy bar and grade
// badge; the main screen's assistant; the invasion window's level map in the screens' preview, with
// its treasure box.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <utility>

#include "battle/view/render/FacePath.h"
#include "battle/view/render/MapPveUILoader.h"
#include "battle/view/render/ViewMarkers.h"
#include "commerce/panels/MonthlyCard.h"
#include "config/Config.h"
#include "core/ClientRoot.h"
#include "core/Common.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ImageEffects.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/map/PveMapEnter.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/MedalGradeIcon.h"
#include "pvp/panels/PvpPanelParts.h"
#include "pvp/panels/RankController.h"
#include "pvp/panels/RankTop.h"
#include "screens/main/MainController.h"
#include "screens/widgets/ModeWidgets.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

// Notes whether an object was shown on some frame while it watched.
class SeenShown : public engine::MonoBehaviour {
public:
    SeenShown() = default;
    SeenShown(const SeenShown&) = default;
    engine::GameObject* watched = nullptr;
    bool seen = false;

protected:
    void Update() override {
        if (watched && watched->activeSelf()) seen = true;
    }
};

engine::GameObject* Dot(MainController& main, const std::string& button) {
    engine::Transform* dot = main.transform()->Find(button + "/TipsRed/New");
    return dot ? dot->gameObject() : nullptr;
}

TEST(PlacedWidgets, AnOpenModesEntranceLightsItsDotByItsRuleAndAClosedModesStaysDark) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    auto* enter = main->GetComponent<PveMapEnter>();
    ASSERT_NE(enter, nullptr) << "the main screen carries the entrances";
    // The sample player has passed level 103 (PvP and the daily zones open), not 104 (the dungeon).
    ASSERT_TRUE(DailyInstanceZoneSystem::Instance->CanFight()) << "the sample's zone has plays left";
    ASSERT_GT(PveSystem::Instance->DungenAttackRemain, 0) << "the sample's dungeon has fights left";
    ASSERT_TRUE(kit.StepUntil([&] {
        const engine::GameObject* zone = Dot(*main, "Center1");
        return zone && zone->activeSelf();
    })) << "the open daily zone with plays left lights its dot";
    engine::GameObject* pvp = Dot(*main, "Center0");
    ASSERT_NE(pvp, nullptr);
    EXPECT_TRUE(pvp->activeSelf()) << "an empty PvP chest groove lights the arena's dot";
    engine::GameObject* dungeon = Dot(*main, "Center3");
    ASSERT_NE(dungeon, nullptr);
    EXPECT_FALSE(dungeon->activeSelf()) << "a closed mode shows no dot, whatever it has left";
    EXPECT_FALSE(main->transform()->Find("Center3/TipsRed")->gameObject()->GetComponent<TipsRed>()->enabled());

    // No empty groove left: the arena's dot goes dark within the widget's 20 frames.
    for (auto& [number, groove] : *PvpSystem::Instance->TreasureBoxDic)
        if (groove && groove->status() == 0) groove->status(1);
    EXPECT_TRUE(kit.StepUntil([&] { return !pvp->activeSelf(); }));

    // The PvP centre button opens the arena.
    const int32_t pvpIndex = enter->BattleType2Index(PveMapEnter::kPvp);
    ASSERT_EQ(pvpIndex, 0);
    enter->OnClickButton(PveMapEnter::kPvp);
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Pvp); }));
}

TEST(PlacedWidgets, TheMainScreenShowsTheMonthlyCardsBadgeAndTheTaskTip) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    engine::Transform* badge = main->transform()->Find("TopRight/MonthlyCardStatus");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->gameObject()->activeInHierarchy());
    ASSERT_NE(badge->gameObject()->GetComponent<MonthlyCardStatus>(), nullptr);
    // The task tip beside the task buttons shows an unfinished main task of the sample player.
    engine::Transform* taskTip = main->transform()->Find("TopLeft/TaskTips/Body");
    ASSERT_NE(taskTip, nullptr);
    EXPECT_TRUE(taskTip->gameObject()->activeInHierarchy());
    const std::string progress = taskTip->Find("Progress")->gameObject()->GetComponent<engine::Text>()->text();
    EXPECT_NE(progress.find('/'), std::string::npos) << progress;
    engine::GameObject* dot = badge->Find("TipsRed/New")->gameObject();
    const bool collectable = PlayerSystem::Instance->CanMonthlyCardReceive();
    EXPECT_TRUE(kit.StepUntil([&] { return dot->activeSelf() == collectable; })) << "collectable: " << collectable;
}

TEST(PlacedWidgets, TheRankPanelsLadderAndDungeonPagesShowTheirListsLeaders) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    for (const auto& [tab, page] :
         {std::pair{RankToggle::EndlessLader, "Pages/EndlessLadder"}, std::pair{RankToggle::Dungen, "Pages/Dungen"}}) {
        SCOPED_TRACE(page);
        UIController* panel = kit.Open(UIPanel::Rank, UIObjects{std::any(tab)});
        ASSERT_NE(panel, nullptr);
        engine::Transform* top = panel->transform()->Find(std::string(page) + "/RankTop");
        ASSERT_NE(top, nullptr);
        auto* name = top->Find("View/Name")->gameObject()->GetComponent<engine::Text>();
        // The sample server's first row of both boards.
        EXPECT_TRUE(kit.StepUntil([&] { return top->Find("View")->gameObject()->activeInHierarchy(); }));
        EXPECT_EQ(name->text(), "Amber Fox");
        UIManager::Close(UIPanel::Rank);
        kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::Rank); });
    }
}

TEST(PlacedWidgets, TheInvasionWindowBlursTheMapAndShowsItsLevelsMapInTheScreensPreview) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_invade_map != nullptr; })) << "the sample player's invasion";
    const PveMapTouchView* touch = pve.MapTouchView();
    ASSERT_NE(touch, nullptr);
    auto* blur = touch->MapCamera()->gameObject()->GetComponent<engine::BlurEffect>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->enabled());
    engine::GameObject* lookAt = engine::GameObject::Find("MapPVEUIRoot/LookAt");
    ASSERT_NE(lookAt, nullptr) << "the client places the screens' map preview";
    auto* loader = engine::GameObject::Find(MapPveUILoader::kObjectName)->GetComponent<MapPveUILoader>();
    ASSERT_NE(loader, nullptr);
    auto* camera = engine::GameObject::Find("MapPVEUIRoot/Camera")->GetComponent<engine::Camera>();
    const table::CheckPointDefine* level = accessors::Tables()->GetCheckPointByid(pve.m_invade_pve_id);
    ASSERT_NE(level, nullptr);

    engine::GameObject* built = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first open" : "open again");
        ASSERT_NE(kit.Open(UIPanel::PveInvade), nullptr);
        EXPECT_TRUE(blur->enabled()) << "a window over the map blurs it";
        // The preview loader builds the level's own map file, not the invasion's merged map.
        EXPECT_EQ(loader->m_map_name, level->MapInfo);
        ASSERT_TRUE(kit.StepUntil([&] { return !loader->m_loading_map && lookAt->transform()->childCount() == 1; }));
        engine::GameObject* rotate = lookAt->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(rotate->name(), "RoateRoot");
        engine::Transform* pieces = rotate->transform()->Find("MapRoot");
        ASSERT_NE(pieces, nullptr);
        EXPECT_GT(pieces->childCount(), 0) << "the map's pieces are built";
        // The level's statue turned its figure toward the road when it was shown (upright: 270
        // about x).
        const FacePath* statue = nullptr;
        for (int32_t i = 0; i < pieces->childCount() && !statue; ++i)
            statue = pieces->GetChild(i)->gameObject()->GetComponent<FacePath>();
        ASSERT_NE(statue, nullptr) << "the level's map has a statue";
        ASSERT_NE(statue->rotateTr(), statue->transform()) << "the figure turns, not its plinth";
        EXPECT_EQ(statue->rotateTr()->gameObject()->name(), "Rotate");
        const float pitch = statue->rotateTr()->eulerAngles().x;
        EXPECT_TRUE(std::abs(pitch - 270) < 0.5f || std::abs(pitch + 90) < 0.5f) << pitch;
        // The level's treasure box is its own model, out of the mesh combining, so that it can hide.
        const SkipCombine* box = nullptr;
        for (int32_t i = 0; i < pieces->childCount() && !box; ++i)
            box = pieces->GetChild(i)->gameObject()->GetComponent<SkipCombine>();
        ASSERT_NE(box, nullptr) << "the level's map has a treasure box";
        EXPECT_EQ(box->gameObject()->name(), "treasurebox^treasurebox2(Clone)");
        EXPECT_TRUE(camera->enabled());
        // Opened again for the same map, the loader shows what it built instead of building anew.
        if (round == 1) {
            EXPECT_EQ(rotate, built);
        }
        built = rotate;
        UIManager::Close(UIPanel::PveInvade);
        kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::PveInvade); });
        EXPECT_FALSE(blur->enabled()) << "the window that blurred the map clears it";
        EXPECT_FALSE(camera->enabled()) << "the closed window clears the preview";
    }
}

TEST(PlacedWidgets, TheArenaShowsTheEnergyLeftWithItsPurchaseAndThePlayersGradeBadge) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    UIController* arena = kit.Open(UIPanel::Pvp);
    ASSERT_NE(arena, nullptr);
    engine::Transform* bar = arena->transform()->Find("Window/Header/EnergyBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->gameObject()->GetComponent<EnergyBar>(), nullptr);
    const int32_t cap = accessors::Tables()->GetCommon()->PowerMax;
    const auto text = [&] { return bar->Find("Energy")->gameObject()->GetComponent<engine::Text>()->text(); };
    const auto slider = [&] { return bar->Find("Slider")->gameObject()->GetComponent<engine::Slider>()->value(); };
    engine::GameObject* countdown = bar->Find("Time")->gameObject();
    const int32_t held = accessors::Held(ItemId::Energy);
    ASSERT_LT(held, cap) << "the sample player is below the cap";
    EXPECT_EQ(text(), std::to_string(held) + "/" + std::to_string(cap));
    EXPECT_FLOAT_EQ(slider(), static_cast<float>(held) / static_cast<float>(cap));
    EXPECT_TRUE(countdown->activeSelf());
    // Within a second the countdown shows the client's regeneration time.
    ASSERT_TRUE(kit.StepUntil([&] { return !countdown->GetComponent<engine::Text>()->text().empty(); }));
    const std::string shown = countdown->GetComponent<engine::Text>()->text();
    const int32_t left = static_cast<int32_t>(ClientRoot::Instance->CdTime);
    EXPECT_TRUE(shown == Common::TimeShow(left) || shown == Common::TimeShow(left + 1)) << shown;

    // Energy over the cap, from a reward: the count against the cap, a full bar, no countdown.
    ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Energy), cap + 15 - held, false);
    EXPECT_EQ(text(), std::to_string(cap + 15) + "/" + std::to_string(cap));
    EXPECT_FLOAT_EQ(slider(), 1.f);
    EXPECT_FALSE(countdown->activeSelf());

    // The arena opens with its rank view over it.
    ASSERT_TRUE(kit.Click("Pvp/RankView/ButtonClose"));
    EXPECT_TRUE(kit.Click("Pvp/Window/Header/EnergyBar/ButtonBuy"));
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::WinBuyEnergy); }));
    UIManager::Close(UIPanel::WinBuyEnergy);
    kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::WinBuyEnergy); });

    // The badge of the grade the player's medals reach, its tip while it is held.
    const table::ArenaDefine* grade = pvppanels::Grade(accessors::LoadedPlayer()->m_medal);
    ASSERT_NE(grade, nullptr);
    auto* badge = arena->transform()->Find("Window/Board/MedalGrade")->gameObject()->GetComponent<MedalGradeIcon>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->m_image_grade->spriteName(), grade->ArenaIcon);
    EXPECT_EQ(badge->m_text_name_grade->text(), grade->Name) << "the name label keeps the key";
    EXPECT_EQ(badge->m_text_medal_grade->text(), std::to_string(grade->LimitMedalNumber));
    EXPECT_FALSE(badge->m_obj_tips->activeSelf());
    EXPECT_TRUE(kit.Reaches(*badge->m_image_grade->gameObject())) << "a finger reaches the badge";
    auto* watch = arena->gameObject()->AddComponent<SeenShown>();
    watch->watched = badge->m_obj_tips.get();
    EXPECT_TRUE(kit.Hold("Pvp/Window/Board/MedalGrade/Grade", 0.3f));
    EXPECT_TRUE(watch->seen) << "held, the badge shows its tip";
    EXPECT_FALSE(badge->m_obj_tips->activeSelf()) << "let go, the tip hides";
    engine::Object::Destroy(watch);
}

TEST(PlacedWidgets, TheClimbingAndLadderWindowsShowTheEnergyLeftAndFollowItsChanges) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const std::string cap = std::to_string(accessors::Tables()->GetCommon()->PowerMax);
    for (const auto& [panel, name] :
         {std::pair{UIPanel::PrepareClimb, "PrepareClimb"}, std::pair{UIPanel::PrepareLadder, "PrepareLadder"}}) {
        SCOPED_TRACE(name);
        UIController* window = kit.Open(panel);
        ASSERT_NE(window, nullptr);
        engine::Transform* bar = window->transform()->Find("Window/EnergyBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(kit.Reaches(*bar->Find("ButtonBuy")->gameObject())) << "nothing covers the purchase";
        const auto text = [&] { return bar->Find("Energy")->gameObject()->GetComponent<engine::Text>()->text(); };
        EXPECT_EQ(text(), std::to_string(accessors::Held(ItemId::Energy)) + "/" + cap);
        // Spent elsewhere while the window is open: the bar follows at once.
        ItemSystem::Instance->UseItem(static_cast<int32_t>(ItemId::Energy), 1, false);
        EXPECT_EQ(text(), std::to_string(accessors::Held(ItemId::Energy)) + "/" + cap);
        UIManager::Close(panel);
        const UIPanel shown = panel;
        kit.StepUntil([shown] { return !UIManager::IsOpened(shown); });
    }
}

TEST(PlacedWidgets, TheMainScreensAssistantBeckonsEachTimeTheScreenIsShown) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    engine::Transform* figure = main->transform()->Find("BottomLeft/Assistant");
    ASSERT_NE(figure, nullptr);
    auto* assistant = figure->gameObject()->GetComponent<Assistant>();
    ASSERT_NE(assistant, nullptr);
    EXPECT_NE(assistant->anim, nullptr) << "the figure's own animation player";
    EXPECT_TRUE(figure->gameObject()->activeInHierarchy());
    EXPECT_FALSE(kit.Reaches(*figure->Find("Figure")->gameObject())) << "decoration takes no touches";
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(assistant->beckoning);
        EXPECT_GE(assistant->lastWait, 4);
        EXPECT_LE(assistant->lastWait, 7);
        kit.StepSeconds(assistant->lastWait + 0.5);
        EXPECT_FALSE(assistant->beckoning) << "the wait ends without a second one";
        UIManager::Close(UIPanel::Main);
        kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::Main); });
        UIManager::Open(UIPanel::Main);
        kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Main); });
    }
}

}  // namespace
