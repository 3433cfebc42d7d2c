/*
 * Counts button clicks against a free-running timer and, once enough fall in one window, shows a
 * text field whose content is checked against a list read at start. Update only restarts the
 * count; the two click handlers do the rest, and a match starts the scene load as a coroutine.
 */
#include "devtools/scenes/TestFun.h"

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "devtools/scenes/DeveloperSettings.h"
#include "devtools/scenes/LauncherScenes.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

void TestFun::Start() {
    if (base::Result<devscenes::DeveloperSettings> settings = devscenes::LoadDeveloperSettings())
        m_codes = std::move(settings).Value().accessCodes;
    if (Button_Change) Button_Change->onClick.AddListener([this] { OnClickButton(); }, Life());
    if (Confirm) Confirm->onClick.AddListener([this] { OnClickConfirm(); }, Life());
}

void TestFun::Update() {
    closeTime -= engine::Time::deltaTime();
    // Five clicks just before the cut and five just after it count as 5 and 5, so the field stays
    // hidden.
    if (closeTime < 0) {
        Index = 0;
        closeTime = kWindowSeconds;
    }
}

void TestFun::OnClickButton() {
    base::LogInfo("yeah!!");
    ++Index;
    // Tested for equality, so further clicks in the same window do not activate the field again.
    if (Index == kClicksToOpen && Field_Sec) Field_Sec->gameObject()->SetActive(true);
}

void TestFun::OnClickConfirm() {
    if (!Field_Sec) return;
    const std::string typed = Field_Sec->text();
    if (std::find(m_codes.begin(), m_codes.end(), typed) != m_codes.end()) {
        base::LogInfo("IN");
        Field_Sec->gameObject()->SetActive(false);
        StartCoroutine(LoadLaunch());
        return;
    }
    base::LogInfo("SecError");
    Field_Sec->SetText("Error");
}

engine::Routine TestFun::LoadLaunch() {
    std::shared_ptr<engine::AsyncOperation> loading = engine::SceneManager::LoadSceneAsync(devscenes::kLaunchScene);
    // The load replaces the gate's scene, and this routine with it: the operation itself reports
    // the end.
    loading->completed().Add([](engine::AsyncOperation&) { base::LogInfo("Loading complete"); });
    co_await *loading;
}
