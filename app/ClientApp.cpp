#include "app/ClientApp.h"

#include <string>

#include "app/GameApp.h"
#include "app/PanelRegistry.h"
#include "battle/session/panels/ReplayVideo.h"
#include "battle/view/BattleAssets.h"
#include "battle/view/render/MapPveUILoader.h"
#include "core/MainLoad.h"
#include "core/SaveManager.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/WidgetRegistry.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "modes/map/CampaignMapAssets.h"
#include "museum/map/MuseumMapAssets.h"
#include "museum/panels/MuseumPopups.h"
#include "player/panels/PlayerExpBar.h"
#include "screens/common/MailTo.h"
#include "screens/help/HelpController.h"
#include "screens/heroes/MapUILoader.h"
#include "screens/pokedex/PokedexAssets.h"
#include "services/ServicesApp.h"
#include "tutorial/GuideLayer.h"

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
    // The guide's dialogue boxes, highlight layer and movie, once with the root.
    tutorial::BuildGuideLayer();
    // Hidden once the game was entered, and kept: only the first start builds it.
    if (sorted && !sorted->transform()->Find("Loading")) {
        // The loading panel is there before the "uipanel" scene, which the stage machine loads.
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
    // The tower screens' backdrop stage, found by the panel manager when it registers the panels.
    MapUILoader::PlaceInScene();
    // The screens' map preview (the invasion window's), found by the panel manager the same way.
    MapPveUILoader::PlaceInScene();
    // The help page's holder; the canvas it makes once is kept across restarts.
    HelpObj::PlaceInScene();
    // The replay-video overlay's holder; its canvas too is made once and kept.
    ReplayVideoObj::PlaceInScene();
    // The client log's host with the engine-log capture: once per process, before the root logs
    // its first line, and kept across restarts, so "templogs.txt" holds the whole run.
    if (!engine::GameObject::Find("AliyunOssController")) {
        engine::GameObject* logs = engine::GameObject::Create("AliyunOssController");
        engine::Object::DontDestroyOnLoad(logs);
        engine::ComponentRegistry::Add(*logs, "AliyunOssController");
    }
    engine::GameObject::Create("GameApp")->AddComponent<GameApp>();
    // The SDKs' listeners, once per process: a restart's scene finds the ones kept.
    servicesapp::AddSceneListeners();
}

}  // namespace

void RegisterComponents() {
    GameApp::RegisterManagerTypes();
    servicesapp::RegisterComponents();
    RegisterWidgetComponents();
    RegisterPanelTemplates();
    MapUILoader::RegisterTemplate();
    HelpObj::RegisterTemplate();
    ReplayVideoObj::RegisterTemplates();
    MailTo::RegisterType();
    tutorial::RegisterGuideAssets();
    RegisterPlayerExpBarAssets();
    RegisterMuseumPanelAssets();
    battleview::RegisterBattleAssets();
    campaignmap::RegisterCampaignMap();
    museummap::RegisterMuseumMapAssets();
    pokedex::RegisterPokedexAssets();
}

void RegisterScenes() {
    engine::SceneManager::RegisterScene("main", BuildMainScene);
    engine::SceneManager::RegisterScene("game", BuildGameScene);
}

}  // namespace clientapp
