// A restart in play (a network error, a long pause, a language or account switch) frees every
// object of the game scene while the UI root and its panels stay: a booted client restarted at a
// moment of play leaves nothing of the old scene in use, and the next entry plays again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/CampaignBattleRoad.h"
#include "app/HeadlessClient.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/session/panels/BattleLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/RtsCamera.h"
#include "commerce/ShopToggle.h"
#include "commerce/SignSystem.h"
#include "commerce/panels/EventController.h"
#include "core/ClientRoot.h"
#include "core/LoadingStage.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "modes/PveSystem.h"
#include "modes/map/PveMapTouch.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/PvpController.h"
#include "screens/main/MainController.h"
#include "screens/main/SocialRewardsBlock.h"
#include "support/screens/ScreenKit.h"
#include "tests/app/PanelLinkChecks.h"

using testsupport::ScreenKit;

namespace restartinplay {

// Restarts the client and runs its start-up to the main screen again.
bool RestartAndEnter(ScreenKit& kit) { return kit.RestartInPlay(); }

// Plays the first check point from its start until `reached`, with the automatic player.
bool PlayUntil(ScreenKit& kit, clientapp::CampaignBattleRoad& road, const std::function<bool()>& reached) {
    std::string why;
    if (!road.Start(why)) {
        ADD_FAILURE() << why;
        return false;
    }
    return kit.StepUntil(
        [&] {
            road.AfterFrame();
            return reached();
        },
        std::chrono::seconds(120));
}

BattleLoadController* Loader() {
    return UIManager::Instance ? UIManager::Instance->GetUI<BattleLoadController>(UIPanel::BattleLoad) : nullptr;
}

TEST(RestartInPlay, ARestartDuringABattleLeavesNothingOfItAndTheNextBattlePlaysToItsResult) {
    const std::pair<const char*, std::function<bool()>> moments[] = {
        {"while the loading builds the map",
         [] {
             const BattleLoadController* load = Loader();
             return UIManager::IsOpened(UIPanel::BattleLoad) && load && load->scene && !load->scene->Builders.empty() &&
                    load->progress < 10;
         }},
        {"while the loading pools the units",
         [] {
             const BattleLoadController* load = Loader();
             return UIManager::IsOpened(UIPanel::BattleLoad) && load && load->progress >= 20 && load->progress < 100;
         }},
        {"while the battle runs",
         [] {
             const Battle* side = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
             return UIManager::IsOpened(UIPanel::Battle) && side && side->Frame() > 200;
         }},
    };
    for (const auto& [moment, reached] : moments) {
        SCOPED_TRACE(moment);
        ScreenKit kit;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        clientapp::CampaignBattleRoad road;
        ASSERT_TRUE(PlayUntil(kit, road, reached));
        ASSERT_TRUE(RestartAndEnter(kit));
        clientapp::CampaignBattleRoad next;
        ASSERT_TRUE(PlayUntil(kit, next, [&] { return next.Ended(); }));
        // The result screen's quit: the scene switch back to the main screen, whose fade-in
        // clears once the map's camera has zoomed.
        ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEnd); }, std::chrono::seconds(20)));
        UIManager::CloseAll();
        ASSERT_NE(kit.Open(UIPanel::ScenesLoad, {table::BattleType::Pve}), nullptr);
        ASSERT_TRUE(kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::ScenesLoad); }));
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::Main));
        const MainController* main = UIManager::Panel<MainController>();
        ASSERT_TRUE(main && main->Image_Black);
        EXPECT_TRUE(kit.StepUntil([&] { return !main->Image_Black->raycastTarget; }));
    }
}

// The campaign map is kept across scene loads while the system that built it is not: a restart
// takes the old map, the entry builds one map, and the main screen's fade-in (after a scene
// switch) zooms that map's camera.
TEST(RestartInPlay, ARestartLeavesOneCampaignMapWhoseCameraTheMainScreensFadeInZooms) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(PveSystem::Instance->m_map_root, nullptr);
    const engine::Ref<engine::GameObject> old(PveSystem::Instance->m_map_root);
    ASSERT_TRUE(RestartAndEnter(kit));
    EXPECT_EQ(old.Get(), nullptr) << "the old map stands beside the new one";
    engine::GameObject* map = PveSystem::Instance->m_map_root;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(engine::GameObject::Find("PveMap(Clone)"), map);
    ASSERT_NE(kit.Open(UIPanel::ScenesLoad, {table::BattleType::Pve}), nullptr);
    ASSERT_TRUE(kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::ScenesLoad); }));
    const MainController* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    engine::GameObject* camera = engine::GameObject::Find("PveMap(Clone)/Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(main->PveRtsCamera.Get(), camera->GetComponent<RtsCamera>());
    EXPECT_TRUE(kit.StepUntil(
        [&] { return std::abs(main->PveRtsCamera->Distance - MainController::kFadeToDistance) < 0.01f; }));
}

// The battle screen and the main screen stay across a restart while the managers they serve are
// made anew: after a restart and the next entry, the phone going to the background pauses the
// next battle, and the main screen shows a reward's crystals and blocks taps while a won star plays.
TEST(RestartInPlay, AfterARestartTheBackgroundPausesTheNextBattleAndTheMainScreenFollowsItsManagers) {
    const auto battleRuns = [] {
        const Battle* side = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
        return UIManager::IsOpened(UIPanel::Battle) && side && side->Frame() > 100;
    };
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Both screens have woken before the restart.
    clientapp::CampaignBattleRoad first;
    ASSERT_TRUE(PlayUntil(kit, first, battleRuns));
    ASSERT_TRUE(RestartAndEnter(kit));
    MainController* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    if (!UIManager::IsOpened(UIPanel::Main)) {
        ASSERT_NE(kit.Open(UIPanel::Main), nullptr);
    }
    ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Crystal), 7, false);
    ASSERT_TRUE(main->m_text_crystal);
    EXPECT_EQ(main->m_text_crystal->text(), std::to_string(ItemSystem::Instance->GetItemCount(ItemId::Crystal)));
    // A won star plays on the map behind the main screen's tap blocker.
    ASSERT_TRUE(main->BlockBgGo);
    PveSystem::Instance->DispatchPveChanged(PveSystem::Instance->LastPassLevel());
    EXPECT_TRUE(main->BlockBgGo->activeSelf()) << "the star plays without the main screen's tap blocker";
    EXPECT_TRUE(kit.StepUntil([&] { return !main->BlockBgGo->activeSelf(); }));

    clientapp::CampaignBattleRoad next;
    ASSERT_TRUE(PlayUntil(kit, next, battleRuns));
    const Battle* side = BattleSystem::Instance->m_battle;
    auto* screen = UIManager::Instance->GetUI<BattleController>(UIPanel::Battle);
    ASSERT_TRUE(screen && screen->BattlePause);
    kit.client().Engine().NotifyPause(true);
    EXPECT_TRUE(side->Pause());
    EXPECT_TRUE(screen->BattlePause->gameObject()->activeSelf());
    kit.client().Engine().NotifyPause(false);
}

// The other panels that tell the managers about themselves or follow their events stay across a
// restart too: each one woken before it, once reopened after it, follows the new managers (an item
// change reaches it, or the manager that calls it back knows it).
TEST(RestartInPlay, AfterARestartTheReopenedPanelsFollowTheNewManagers) {
    struct Tie {
        const char* what;
        UIPanel panel;
        UIObjects args;
        // Makes a change through the current managers; what the opened panel misses of it (empty
        // when it follows).
        std::function<std::string(ScreenKit&, UIController&)> misses;
    };
    const auto add = [](ItemId id, int32_t count) {
        ItemSystem::Instance->AddItem(static_cast<int32_t>(id), count, false);
        return std::to_string(ItemSystem::Instance->GetItemCount(id));
    };
    const std::string keyGoods = "Shop/Pages/Chest/Group1/Goods/Goods5/Price/Value";
    const Tie ties[] = {
        {"the arena shows a reward's crystals and is the arena manager's view",
         UIPanel::Pvp,
         {},
         [&](ScreenKit&, UIController& panel) {
             auto& arena = static_cast<PvpController&>(panel);
             const std::string crystals = add(ItemId::Crystal, 7);
             if (arena.CrystalNumber->text() != crystals)
                 return "shows " + arena.CrystalNumber->text() + " crystals of " + crystals;
             return PvpSystem::Instance->ArenaView() == &arena ? std::string() : "not the arena manager's view";
         }},
        {"the shop's key goods show the key price once a key is held",
         UIPanel::Shop,
         {ShopToggle::Chest},
         [&](ScreenKit& kit, UIController&) {
             const std::string before = kit.TextOf(keyGoods);
             if (before != "300") return "priced " + before + " before the key";
             add(ItemId::Key, 1);
             const std::string after = kit.TextOf(keyGoods);
             return after == "1" ? std::string() : "priced " + after + " with a key";
         }},
        {"the settings are the account manager's binding view",
         UIPanel::Setting,
         {},
         [](ScreenKit&, UIController& panel) {
             const auto* view = dynamic_cast<AccountBindView*>(&panel);
             return view && AccountSystem::Instance->bindView() == view ? std::string() : "not the view";
         }},
        {"the events' sign-in tab is the sign-in manager's view",
         UIPanel::Event,
         {},
         [](ScreenKit&, UIController& panel) {
             const auto& events = static_cast<EventController&>(panel);
             return events.SignView && SignSystem::Instance->View() == events.SignView.get() ? std::string()
                                                                                             : "not the view";
         }},
        {"the main screen's social block is the player manager's view",
         UIPanel::Main,
         {},
         [](ScreenKit&, UIController& panel) {
             const auto* block = panel.gameObject()->GetComponent<SocialRewardsBlock>();
             return block && PlayerSystem::Instance->SocialBlock(UIPanel::Main) == block ? std::string()
                                                                                         : "not the view";
         }},
    };
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Every panel wakes before the restart.
    for (const Tie& tie : ties) {
        SCOPED_TRACE(tie.what);
        ASSERT_NE(kit.Open(tie.panel, tie.args), nullptr);
        kit.Step();
        if (tie.panel != UIPanel::Main) UIManager::Close(tie.panel);
    }
    ASSERT_TRUE(RestartAndEnter(kit));
    for (const Tie& tie : ties) {
        SCOPED_TRACE(tie.what);
        UIController* panel = UIManager::IsOpened(tie.panel) ? UIManager::Instance->GetUI(tie.panel) : nullptr;
        if (!panel) panel = kit.Open(tie.panel, tie.args);
        ASSERT_NE(panel, nullptr);
        kit.Step();
        EXPECT_EQ(tie.misses(kit, *panel), "");
        if (tie.panel != UIPanel::Main) UIManager::Close(tie.panel);
    }
}

// Every tie a woken panel declares to a manager (the list the declarations fill themselves) moves
// to the managers a restart makes: after it each one reaches the new instance (its view is the one
// the manager holds, its handler hears the manager's event) and none is held by a freed manager.
TEST(RestartInPlay, EveryDeclaredTieOfTheWokenPanelsReachesTheNewManagers) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The panels' own declarations: the scene components that declare ties (the campaign map's
    // parts, the museum map) go with the restart's scene load, and their new copies are checked below.
    std::set<const engine::Component*> panelParts;
    for (const PanelTemplates::Entry& entry : PanelTemplates::Entries())
        if (UIController* panel = WakePanel(entry.panel))
            for (engine::Component* part : panel->gameObject()->GetComponentsInChildren<engine::Component>(true))
                panelParts.insert(part);
    std::vector<PanelLink*> before;
    for (PanelLink* link : PanelLinks::Live())
        if (panelParts.count(link->Owner())) before.push_back(link);
    ASSERT_FALSE(before.empty());
    std::vector<engine::Ref<engine::Component>> oldManagers;
    for (PanelLink* link : before) {
        ASSERT_TRUE(link->Reaches() || testsupport::SupersededOffer(link, before))
            << link->Describe() << " before the restart";
        oldManagers.emplace_back(link->LiveManager());
    }
    ASSERT_TRUE(RestartAndEnter(kit));
    const std::vector<PanelLink*> after = PanelLinks::Live();
    for (size_t i = 0; i < before.size(); ++i) {
        PanelLink* link = before[i];
        SCOPED_TRACE(link->Describe());
        ASSERT_NE(std::find(after.begin(), after.end(), link), after.end()) << "the panel went with the restart";
        // A manager the restart keeps (the stage machine) is still the live one; any other is freed.
        if (engine::Component* old = oldManagers[i].Get()) {
            EXPECT_EQ(old, link->LiveManager()) << "the old manager was not freed";
        }
        EXPECT_FALSE(link->HeldByFreedManager());
        ASSERT_NE(link->LiveManager(), nullptr);
        EXPECT_TRUE(link->Reaches() || testsupport::SupersededOffer(link, after));
        const int64_t heard = link->Delivered();
        if (link->RaiseOnLive()) {
            EXPECT_EQ(link->Delivered(), heard + 1) << "the new manager's event misses it";
        }
    }
    // What the restart made anew declares its ties to the new managers as well.
    for (PanelLink* link : after) {
        if (std::find(before.begin(), before.end(), link) != before.end()) continue;
        SCOPED_TRACE(link->Describe());
        EXPECT_FALSE(link->HeldByFreedManager());
        EXPECT_TRUE(link->Reaches() || testsupport::SupersededOffer(link, after));
    }
}

// The main screen's map markers stay across a restart while the map under them is built anew:
// after it, the marker over a chapter still under its cloud and the unlock mark over level 108
// (one, not the old map's beside it) stand over their places on the new map, before and after a
// finger drags the map.
TEST(RestartInPlay, AfterARestartTheMainScreensMapMarkersFollowTheNewMap) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_TRUE(RestartAndEnter(kit));
    MainController* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    if (!UIManager::IsOpened(UIPanel::Main)) {
        ASSERT_NE(kit.Open(UIPanel::Main), nullptr);
    }
    ASSERT_TRUE(kit.StepUntil([&] { return main->LoadedIcon(); }));
    kit.Step();
    auto* touch = dynamic_cast<PveMapTouch*>(PveSystem::Instance->MapTouchView());
    ASSERT_TRUE(touch && touch->MapCamera());
    PveCheckPointIconView* icon = PveSystem::Instance->GetIconByPveLevel(108);
    ASSERT_NE(icon, nullptr);
    std::vector<engine::GameObject*> marks;
    const engine::Transform& markers = *main->m_unlock_icon->transform()->parent();
    for (int32_t i = 0; i < markers.childCount(); ++i)
        if (markers.GetChild(i)->gameObject()->name() == "UnlockIcon108")
            marks.push_back(markers.GetChild(i)->gameObject());
    ASSERT_EQ(marks.size(), 1u) << "the old map's mark stays beside the new one";
    ASSERT_TRUE(main->m_unlock_biglevels.contains(2));
    const struct {
        const char* what;
        engine::GameObject* marker;
        engine::Transform* place;
    } placed[] = {
        {"the marker of chapter 2", main->m_unlock_biglevels.at(2)->gameObject(), touch->GetLandCenter(2)},
        {"the unlock mark of level 108", marks.front(), &icon->Anchor()},
    };
    const auto onScreen = [&](const engine::Transform& place) {
        const engine::Vector3 at = touch->MapCamera()->WorldToScreenPoint(place.position());
        return engine::Vector2{at.x, at.y};
    };
    const engine::Vector2 before = onScreen(*placed[0].place);
    for (const char* moment : {"before the drag", "after the drag"}) {
        SCOPED_TRACE(moment);
        for (const auto& [what, marker, place] : placed) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(marker && place && marker->activeInHierarchy());
            const engine::Vector2 shown = kit.ScreenCenter(*marker);
            const engine::Vector2 wanted = onScreen(*place);
            EXPECT_NEAR(shown.x, wanted.x, 1);
            EXPECT_NEAR(shown.y, wanted.y, 1);
        }
        kit.DragAt(before, {-200, -80});
        kit.StepSeconds(1);
    }
    const engine::Vector2 after = onScreen(*placed[0].place);
    EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 50) << "the drag moved no camera";
}

// The main screen stays in place through a restart: a press on it while the new entry is still
// under way must not leave a window that the entry's main screen then covers.
TEST(RestartInPlay, APressOnTheMainScreenBeforeTheEntryEndsLeavesNoWindowUnderIt) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    LoadingStageMachine& machine = kit.client().Machine();
    const int32_t starts = machine.m_startCount;
    ClientRoot::ReloadLevel();
    bool pressed = false;
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            kit.client().PressEnterIfShown();
            const bool entered = machine.m_startCount > starts && machine.m_current_stage == LoadingStage::Finished;
            // The arena opens from the player's record: the press comes once the new one is loaded.
            if (!entered && !pressed && machine.m_current_stage >= LoadingStage::LoadPlayer)
                pressed = kit.Click("Main/Center0");
            return entered;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(pressed) << "the main screen took no press during the entry";
    kit.StepSeconds(2);
    const std::vector<UIPanel>& opened = UIManager::Instance->PanelsOpened();
    const auto pvp = std::ranges::find(opened, UIPanel::Pvp);
    const auto main = std::ranges::find(opened, UIPanel::Main);
    EXPECT_FALSE(pvp != opened.end() && main != opened.end() && main > pvp)
        << "the entry's main screen lies over the arena the press opened";
    // Once the entry has ended the screen takes presses again.
    if (pvp != opened.end()) UIManager::Close(UIPanel::Pvp);
    EXPECT_TRUE(kit.StepUntil([&] { return kit.Click("Main/Center0") && UIManager::TopPanel() == UIPanel::Pvp; }));
}

}  // namespace restartinplay
