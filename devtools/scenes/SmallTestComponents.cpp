#include "devtools/scenes/SmallTestComponents.h"

#include <string_view>

#include "base/Log.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GUI.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void CheckEnable::OnEnable() { base::LogInfo(gameObject()->name() + " enable!!"); }

void CheckEnable::OnDisable() { base::LogInfo(gameObject()->name() + " disable!!"); }

void LoadExamples::LoadExample(const std::string& level) { engine::SceneManager::LoadSceneAsync(level); }

void TestPoolManager::Start() {
    resManager = gameObject()->AddComponent<ResManager>();
    uimanager = gameObject()->AddComponent<UIManager>();
}

void TestLocalSave::Start() {
    // The positions of a prefix in two texts, -1 where it is not found.
    for (std::string_view text : {std::string_view("localize_en"), std::string_view("data_version")}) {
        const size_t at = text.find("localize_");
        base::LogInfo(std::to_string(at == std::string_view::npos ? -1 : static_cast<int64_t>(at)));
    }
}

void TestLocalSave::OnGUI() {
    // A press does nothing: the button only shows that the overlay draws.
    (void)engine::GUI::Button(kSaveButton);
}
