/*
 * Builds the two launch scenes in code, registers them and the developer components by name, and
 * carries out the move to the main scene. Each builder creates the controls, hands their pointers
 * to the controller and then activates the canvas. The controller later starts LoadMainScene with
 * its own scene's name, which loads the main scene beside the launch scene and then unloads the
 * latter.
 */
#include "devtools/scenes/LauncherScenes.h"

#include <string>

#include "core/ChannelType.h"
#include "devtools/scenes/LaunchController.h"
#include "devtools/scenes/LaunchIdController.h"
#include "devtools/scenes/SmallTestComponents.h"
#include "devtools/scenes/TestFly.h"
#include "devtools/scenes/TestFun.h"
#include "devtools/scenes/TestLoadTemplate.h"
#include "devtools/scenes/TestSimulation.h"
#include "devtools/scenes/UITest.h"
#include "engine/AsyncOperation.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Waits.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"

namespace devscenes {
namespace {

void BuildLaunchScene() {
    engine::UINode canvas = engine::MakeCanvas("Launch");
    // Asleep while it is built, so that the controller wakes with its fields set.
    canvas.gameObject()->SetActive(false);
    // LaunchController stores the position in this list and turns the option's text back into a
    // channel.
    engine::UINode ip = canvas.Dropdown("IPInput", LauncherChannelOptions()).Size(400, 60).Pos(0, 250);
    engine::UINode version = canvas.Input("VersionInput").Size(400, 60).Pos(0, 170);
    engine::UINode offline = canvas.Toggle("OfflineToggle").Size(60, 60).Pos(-300, 80);
    engine::UINode local = canvas.Toggle("LocalConfigToggle").Size(60, 60).Pos(-100, 80);
    engine::UINode guide = canvas.Toggle("GuideToggle", true).Size(60, 60).Pos(100, 80);
    engine::UINode bundle = canvas.Toggle("BundleToggle").Size(60, 60).Pos(300, 80);
    engine::UINode start = canvas.Button("StartButton", "", "Start").Size(300, 80).Pos(0, -100);
    auto* launcher = canvas.Add<LaunchController>();
    launcher->IPInput = ip.Get<engine::Dropdown>();
    launcher->VersionInput = version.Get<engine::InputField>();
    launcher->OfflineToggle = offline.Get<engine::Toggle>();
    launcher->LocalConfigToggle = local.Get<engine::Toggle>();
    launcher->GuideToggle = guide.Get<engine::Toggle>();
    launcher->BundleToggle = bundle.Get<engine::Toggle>();
    launcher->StartButton = start.Get<engine::Button>();
    // LaunchController::Awake runs from here on. It passes over a null control without a message,
    // so a pointer forgotten above would show only as a control that does nothing.
    canvas.gameObject()->SetActive(true);
}

void BuildLaunchIdScene() {
    engine::UINode canvas = engine::MakeCanvas("LaunchId");
    // Inactive until the fields are set, as in BuildLaunchScene: LaunchIdController::Start binds
    // the buttons once, and a button assigned after that would get no handler.
    canvas.gameObject()->SetActive(false);
    engine::UINode input = canvas.Input("m_input").Size(400, 60).Pos(0, 250);
    engine::UINode tips = canvas.Text("m_text_tips").Size(600, 40).Pos(0, 190).Raycast(false);
    engine::UINode enter = canvas.Button("m_button_enter", "", "Enter").Size(300, 80).Pos(0, 100);
    // The captions 1, 2 and 3 repeat the ids that LaunchIdController::Start binds to these
    // buttons, so the two places have to change together.
    engine::UINode basic = canvas.Button("m_button_basic", "", "1").Size(200, 80).Pos(-250, -50);
    engine::UINode intermediate = canvas.Button("m_button_intermediate", "", "2").Size(200, 80).Pos(0, -50);
    engine::UINode high = canvas.Button("m_button_high", "", "3").Size(200, 80).Pos(250, -50);
    auto* launcher = canvas.Add<LaunchIdController>();
    launcher->m_input = input.Get<engine::InputField>();
    launcher->m_text_tips = tips.Get<engine::Text>();
    launcher->m_button_enter = enter.Get<engine::Button>();
    launcher->m_button_basic = basic.Get<engine::Button>();
    launcher->m_button_intermediate = intermediate.Get<engine::Button>();
    launcher->m_button_high = high.Get<engine::Button>();
    canvas.gameObject()->SetActive(true);
}

}  // namespace

const std::vector<std::string>& LauncherChannelOptions() {
    // The order matters beyond display, because LaunchController remembers an index and not a
    // name. Lan is at index 2; with a new entry put at the front it would move to 3, and a
    // remembered 2 would select the entry before it. Adding at the end keeps remembered choices
    // right.
    static const std::vector<std::string> options = [] {
        std::vector<std::string> names;
        for (ChannelType channel :
             {ChannelType::Tavro_Android, ChannelType::Tavro_Ios, ChannelType::Lan, ChannelType::HXLA,
              ChannelType::Kelpra_Android, ChannelType::KelpraHTM_Android, ChannelType::Kelpra_Ios,
              ChannelType::KelpraHTM_Ios, ChannelType::Japan_Android, ChannelType::Japan_Ios})
            names.push_back(ChannelTypeName(channel));
        return names;
    }();
    return options;
}

// These names have to be the ones the controllers pass to LoadMainScene, which unloads the launch
// scene by name.
void RegisterLauncherScenes() {
    engine::SceneManager::RegisterScene(std::string(kLaunchScene), BuildLaunchScene);
    engine::SceneManager::RegisterScene(std::string(kLaunchIdScene), BuildLaunchIdScene);
}

void RegisterDeveloperScenes() {
    RegisterLauncherScenes();
    engine::ComponentRegistry::Register<TestFun>("TestFun");
    engine::ComponentRegistry::Register<CheckEnable>("CheckEnable");
    engine::ComponentRegistry::Register<TestFly>("TestFly");
    engine::ComponentRegistry::Register<LoadExamples>("LoadExamples");
    // GmController finds this component under the same name, through kKeyboardTestComponent;
    // renaming it only here would leave the component running while the panel is open, without an
    // error.
    engine::ComponentRegistry::Register<TestSimulation>("TestSimulation");
    engine::ComponentRegistry::Register<TestLoadTemplate>("TestLoadTemplate");
    engine::ComponentRegistry::Register<TestPoolManager>("TestPoolManager");
    engine::ComponentRegistry::Register<TestLocalSave>("TestLocalSave");
    engine::ComponentRegistry::Register<UITest>("UITest");
}

engine::Routine LoadMainScene(std::string_view ownScene) {
    // The routine goes on after the call that started it, so the name is copied into its own frame
    // and not kept as a view of the caller's text.
    const std::string own(ownScene);
    // Additive loading keeps the launch scene in place meanwhile. The component that runs this
    // routine belongs to that scene and has to last until the load is done.
    std::shared_ptr<engine::AsyncOperation> loading =
        engine::SceneManager::LoadSceneAsync(kMainScene, engine::LoadSceneMode::Additive);
    while (!loading->isDone()) co_await engine::NextFrame();
    // Keep this as the last step: it removes the scene whose component runs this routine, so code
    // placed after it could not count on being run.
    engine::SceneManager::UnloadSceneAsync(own);
}

}  // namespace devscenes
