#pragma once
// Small test-scene components: CheckEnable logs when its object is enabled or disabled;
// LoadExamples loads a scene by name in place of the current one (bound to a scene's controls);
// TestPoolManager sets up the resource and panel managers on its own bare object; TestLocalSave
// logs two text searches and draws a "save" button on the overlay, which does nothing.
#include <string>

#include "core/SaveRecords.h"
#include "engine/Component.h"

namespace engine {
class Slider;
}  // namespace engine

class BattleLoadController;
class ResManager;
class UIManager;

class CheckEnable : public engine::MonoBehaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

class LoadExamples : public engine::MonoBehaviour {
public:
    void LoadExample(const std::string& level);
};

class TestPoolManager : public engine::MonoBehaviour {
public:
    // Set by the scene; nothing reads them.
    engine::Slider* slider = nullptr;
    BattleLoadController* battleLoad = nullptr;
    // Added when it starts, each becoming its manager's instance.
    ResManager* resManager = nullptr;
    UIManager* uimanager = nullptr;

protected:
    void Start() override;
};

class TestLocalSave : public engine::MonoBehaviour {
public:
    static constexpr const char* kSaveButton = "save";

    // Neither is read or filled.
    std::string saved_file_name = "LocalSavedTest.data";
    SettingSave m_setting;

protected:
    void Start() override;
    void OnGUI() override;
};
