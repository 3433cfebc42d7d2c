#include "engine/Application.h"

#include "engine/Engine.h"

namespace engine {

int32_t Application::targetFrameRate() { return Engine::Get().m_app.targetFrameRate; }
void Application::SetTargetFrameRate(int32_t fps) { Engine::Get().m_app.targetFrameRate = fps > 0 ? fps : -1; }
bool Application::isFocused() { return Engine::Get().m_app.focused; }
bool Application::isPaused() { return Engine::Get().m_app.paused; }
bool Application::isPlaying() { return Engine::Current() != nullptr; }
void Application::Quit() { Engine::Get().m_app.quitRequested = true; }
bool Application::quitRequested() { return Engine::Get().m_app.quitRequested; }
Event<bool>& Application::pauseChanged() { return Engine::Get().m_app.pauseChanged; }
Event<bool>& Application::focusChanged() { return Engine::Get().m_app.focusChanged; }
Event<>& Application::quitting() { return Engine::Get().m_app.quitting; }

}  // namespace engine
