// CheckEnable and LoadExamples, placed by name as a scene places them.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/SmallTestComponents.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "support/ui/PanelKit.h"

namespace {

TEST(SmallTestComponents, CheckEnableLogsEachChangeOfItsObjectOnce) {
    testsupport::PanelKit kit;
    devscenes::RegisterDeveloperScenes();
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    probe->SetActive(false);
    ASSERT_NE(engine::ComponentRegistry::Add(*probe, "CheckEnable"), nullptr);
    base::LogCapture log;
    probe->SetActive(true);
    probe->SetActive(false);
    probe->SetActive(false);
    std::vector<std::string> lines;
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
    examples->LoadExample("example");
    kit.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_NE(engine::SceneManager::GetSceneByName("example"), nullptr);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

}  // namespace
