#include "devtools/scenes/SmallTestComponents.h"

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void CheckEnable::OnEnable() { base::LogInfo(gameObject()->name() + " enable!!"); }

void CheckEnable::OnDisable() { base::LogInfo(gameObject()->name() + " disable!!"); }

void LoadExamples::LoadExample(const std::string& level) { engine::SceneManager::LoadSceneAsync(level); }
