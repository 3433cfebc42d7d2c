/*
 * Drives the first scene from the frame loop. Waking may play a video and makes the background
 * transparent, and Update then raises the background's alpha until it reaches 1. On that frame
 * Update starts two coroutines, the resolution change and the scene load, and a flag stops later
 * frames from starting them again. The screen size is recorded in Start, before the resolution
 * change, because the new render size is worked out from it.
 */
#include "core/MainLoad.h"

#include <memory>
#include <string>

#include "core/ClientRoot.h"
#include "core/DeviceManager.h"
#include "core/SaveManager.h"
#include "core/ScreenResolution.h"
#include "core/Setting.h"
#include "engine/Debug.h"
#include "engine/Handheld.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"

void MainLoad::Awake() {
    if (Setting::ChannelType == ChannelType::Tavro_Android || Setting::ChannelType == ChannelType::Tavro_Ios) {
        engine::Handheld::PlayFullScreenMovie(kSplashVideo, engine::Color::black(),
                                              engine::FullScreenMovieControlMode::CancelOnInput,
                                              engine::FullScreenMovieScalingMode::AspectFill);
    }
    if (m_bg) m_bg->color = engine::Color(1, 1, 1, 0);
}

void MainLoad::Start() {
    engine::Debug::Log("分辨率是(" + std::to_string(engine::Screen::width()) + ":" +
                       std::to_string(engine::Screen::height()) + ")");
    DeviceController::s_ScreenWidth = engine::Screen::width();
    DeviceController::s_ScreenHeight = engine::Screen::height();
}

void MainLoad::Update() {
    if (m_bAlreadyLoadMainScene) return;
    // Alpha grows by elapsed seconds, so the fade lasts about one second at whatever frame rate:
    // 50 frames of 0.02 s, for instance.
    m_fBgAlpha += engine::Time::deltaTime();
    if (m_bg) m_bg->color = engine::Color(1, 1, 1, m_fBgAlpha);
    if (m_fBgAlpha < 1) return;
    // With no save manager alive the quality falls back to 0, which is Quality::None.
    const int32_t quality = SaveManager::Instance ? SaveManager::Instance->m_device.QualityLevel : 0;
    const RenderSize size =
        RenderSizeForQuality(quality, {DeviceController::s_ScreenWidth, DeviceController::s_ScreenHeight},
                             {engine::Screen::width(), engine::Screen::height()});
    StartCoroutine(setResolution(size.width, size.height, true));
    m_bAlreadyLoadMainScene = true;
    StartCoroutine(LoadMainScene());
}

engine::Routine MainLoad::setResolution(int32_t width, int32_t height, bool fullScreen) {
    return ScreenResolution::Shared().Change(width, height, fullScreen);
}

engine::Routine MainLoad::LoadMainScene() {
    // Additive keeps "main" loaded meanwhile, and with it the object that started this coroutine.
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync("game", engine::LoadSceneMode::Additive);
    while (!load->isDone()) co_await engine::NextFrame();
    if (engine::Scene* game = engine::SceneManager::GetSceneByName("game")) engine::SceneManager::SetActiveScene(game);
    // The UI event system is the engine's own service here: it outlives every scene by itself.
    engine::SceneManager::UnloadSceneAsync("main");
}
