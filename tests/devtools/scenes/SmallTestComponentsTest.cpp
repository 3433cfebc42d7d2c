// CheckEnable and LoadExamples, placed by name as a scene places them.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/SmallTestComponents.h"
#include "engine/ComponentRegistry.h"
#include "engine/GUI.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "support/ui/PanelKit.h"

namespace {

TEST(SmallTestComponents, CheckEnableLogsEachChangeOfItsObjectOnce) {
    testsupport::PanelKit kit;
    devscenes::RegisterDeveloperScenes();
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    // Switched off before the component is added. On an active object, adding it could log an
    // enable line before the capture begins.
    probe->SetActive(false);
    ASSERT_NE(engine::ComponentRegistry::Add(*probe, "CheckEnable"), nullptr);
    base::LogCapture log;
    probe->SetActive(true);
    probe->SetActive(false);
    // The object is already inactive, so this call changes nothing and must not log a second
    // disable line.
    probe->SetActive(false);
    std::vector<std::string> lines;
    // Keeps the lines that begin with the object's name. Other messages logged meanwhile can't
    // upset the exact comparison below.
    for (const auto& line : log.Lines())
        if (line.text.starts_with("Probe ")) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Probe enable!!", "Probe disable!!"}));
}

TEST(SmallTestComponents, LoadExamplesLoadsTheNamedSceneInPlaceOfTheCurrent) {
    testsupport::PanelKit kit;
    devscenes::RegisterDeveloperScenes();
    int32_t loads = 0;
    engine::SceneManager::RegisterScene("example", [&] { ++loads; });
    engine::GameObject* host = engine::GameObject::Create("Examples");
    auto* examples = dynamic_cast<LoadExamples*>(engine::ComponentRegistry::Add(*host, "LoadExamples"));
    ASSERT_NE(examples, nullptr);
    // Called directly, as a button's handler would do it. The scene change is given one step
    // before the load is counted.
    examples->LoadExample("example");
    kit.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_NE(engine::SceneManager::GetSceneByName("example"), nullptr);
    // Exactly one scene is left, so the example took the place of the kit's scene and was not
    // added beside it.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

TEST(SmallTestComponents, PoolManagerSetsUpBothManagersOnItsOwnObject) {
    testsupport::PanelKit kit;
    devscenes::RegisterDeveloperScenes();
    engine::GameObject* bare = engine::GameObject::Create("Pool");
    auto* pool = dynamic_cast<TestPoolManager*>(engine::ComponentRegistry::Add(*bare, "TestPoolManager"));
    ASSERT_NE(pool, nullptr);
    // The managers are looked for after one step, which gives the component its first frame to
    // make them.
    kit.Step();
    ASSERT_NE(pool->resManager, nullptr);
    ASSERT_NE(pool->uimanager, nullptr);
    // Both must sit on the object that carries the component, not on new ones, so they live and
    // die with it.
    EXPECT_EQ(pool->resManager->gameObject(), bare);
    EXPECT_EQ(pool->uimanager->gameObject(), bare);
    // The rest of the client reaches the managers through Instance, so these must be the same two
    // objects and not a second pair.
    EXPECT_EQ(ResManager::Instance, pool->resManager);
    EXPECT_EQ(UIManager::Instance, pool->uimanager);
}

TEST(SmallTestComponents, LocalSaveLogsBothSearchesAndItsSaveButtonDoesNothing) {
    testsupport::PanelKit kit;
    devscenes::RegisterDeveloperScenes();
    // Begins before the component is added, so its first lines are caught whether they come on
    // adding or in the first step.
    base::LogCapture log;
    engine::GameObject* host = engine::GameObject::Create("LocalSave");
    auto* save = dynamic_cast<TestLocalSave*>(engine::ComponentRegistry::Add(*host, "TestLocalSave"));
    ASSERT_NE(save, nullptr);
    kit.Step();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    // The whole log is compared: these two lines, in this order. Any other message in the first
    // frame fails the test.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "-1"}));
    ASSERT_EQ(engine::GUI::Buttons().size(), 1u);
    EXPECT_EQ(engine::GUI::Buttons()[0].text, "save");

    // Pressed: no line, and the button is drawn again in the next pass.
    log.Clear();
    // The press is taken up when the GUI is next drawn, hence the step after it. The log was
    // cleared first, so an empty one proves that the press logged nothing.
    engine::GUI::PressButton("save");
    kit.Step();
    EXPECT_TRUE(log.Lines().empty());
    // The list holds the buttons of the latest pass. A size of 1 and not 2 shows that passes do
    // not pile up.
    ASSERT_EQ(engine::GUI::Buttons().size(), 1u);
    EXPECT_EQ(save->saved_file_name, "LocalSavedTest.data");
}

}  // namespace
