#include "app/ClientApp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/session/AppRoot.h"
#include "commerce/AppRoot.h"
#include "core/AppComponents.h"
#include "core/GameApp.h"
#include "core/MainLoad.h"
#include "core/SaveManager.h"
#include "core/ui/PanelTemplates.h"
#include "devtools/AppRoot.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "net/LoadingState.h"
#include "modes/AppRoot.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "services/ChannelSdks.h"
#include "museum/AppRoot.h"
#include "net/AppRoot.h"
#include "player/AppRoot.h"
#include "pvp/AppRoot.h"
#include "services/AppRoot.h"
#include "tutorial/AppRoot.h"
#include "tutorial/GuideManager.h"

namespace clientapp {
namespace {

void BuildMainScene() {
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    engine::GameObject* splash = engine::GameObject::Create("Splash");
    auto* bg = splash->AddComponent<engine::RawImage>();
    // Built asleep so that its components see their fields set when they wake.
    engine::GameObject* loader = engine::GameObject::Create("MainLoad");
    loader->SetActive(false);
    loader->AddComponent<SaveManager>(true);
    loader->AddComponent<MainLoad>()->m_bg = bg;
    loader->SetActive(true);
}

void BuildGameScene() {
    // The UI root outlives scene loads: a restart finds the one made before.
    engine::GameObject* sorted = engine::GameObject::Find("UIRoot/SortedPanel");
    if (!sorted) {
        PanelTemplates::RegisterBuiltins();
        PanelTemplates::BuildUIRoot();
        sorted = engine::GameObject::Find("UIRoot/SortedPanel");
    }
    // Hidden once the game was entered, and kept: only the first start builds it.
    if (sorted && !sorted->transform()->Find("Loading")) {
        // The loading panel is there before the "uipanel" scene, which it loads itself.
        for (const PanelTemplates::Entry& entry : PanelTemplates::Entries()) {
            if (entry.panel != UIPanel::Loading) continue;
            // Built asleep, so that its controller wakes with its widgets set.
            engine::GameObject* loading = engine::GameObject::Create(std::string(UIPanelName(entry.panel)));
            loading->SetActive(false);
            loading->transform()->SetParent(sorted->transform(), false);
            engine::UINode node(*loading);
            node.Stretch();
            if (entry.build) entry.build(node);
            loading->SetActive(true);
        }
    }
    engine::GameObject::Create("GameApp")->AddComponent<GameApp>();
}

// The entry into the game reaches the campaign and guide managers through the start-up machine's
// hooks (net/ sits below them); each hook asks the live instance.
void InstallLoadingHooks() {
    LoadingHooks& hooks = LoadingState::Hooks;
    hooks.loadMap = [] { return PveSystem::Instance ? PveSystem::Instance->LoadMap() : engine::Routine{}; };
    hooks.loadGuide = [] {
        if (GuideManager::Instance) GuideManager::Instance->LoadGuide();
    };
    hooks.guideHeld = [](int64_t guide) {
        const PlayerSystem* players = PlayerSystem::Instance;
        if (!players || !players->m_player || !players->m_player->m_guide_progress) return false;
        const std::vector<int64_t>& done = players->m_player->m_guide_progress->excuted_ids();
        return std::find(done.begin(), done.end(), guide) != done.end();
    };
    hooks.tavroEnterGame = [] {
        const PlayerSystem* players = PlayerSystem::Instance;
        const PlayerModel* player = players ? players->m_player.get() : nullptr;
        const int64_t level = MuseumSystem::Instance && MuseumSystem::Instance->museum ? MuseumSystem::Instance->museum->level() : 0;
        const int32_t server = SaveManager::Instance ? SaveManager::Instance->m_device.ServerId : 0;
        Tavro::TavroSdk::GetInstance().EnterGame(AccountSystem::Bridges().TavroStoredAccount().uid, std::to_string(server),
                                                 std::to_string(player ? player->m_player_id : 0), std::to_string(level), "1",
                                                 player ? player->m_name : std::string());
    };
}

}  // namespace

void RegisterComponents() {
    coreapp::RegisterComponents();
    netapp::RegisterComponents();
    servicesapp::RegisterComponents();
    playerapp::RegisterComponents();
    modesapp::RegisterComponents();
    pvpapp::RegisterComponents();
    sessionapp::RegisterComponents();
    commerceapp::RegisterComponents();
    museumapp::RegisterComponents();
    tutorialapp::RegisterComponents();
    devtoolsapp::RegisterComponents();
    InstallLoadingHooks();
}

void RegisterScenes() {
    engine::SceneManager::RegisterScene("main", BuildMainScene);
    engine::SceneManager::RegisterScene("game", BuildGameScene);
}

}  // namespace clientapp
