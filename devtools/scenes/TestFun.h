#pragma once
// The hidden access-code gate in front of the launcher scene "launch": ten clicks of the trigger
// button within one 3-second window show the code field; a right code (one of the developer
// settings' access codes, compared exactly) loads "launch" in place of the gate's scene. The
// window runs freely, without waiting for a first click. Without the developer settings file no
// code is accepted. The fields are set by the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

class TestFun : public engine::MonoBehaviour {
public:
    static constexpr int32_t kClicksToOpen = 10;
    static constexpr float kWindowSeconds = 3.0f;

    engine::Button* Button_Change = nullptr;
    engine::InputField* Field_Sec = nullptr;
    engine::Button* Confirm = nullptr;
    // Clicks of the current window and the seconds left in it.
    int32_t Index = 0;
    float closeTime = kWindowSeconds;

    void OnClickButton();
    void OnClickConfirm();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine LoadLaunch();

    // The accepted codes, from the developer settings file; none without it.
    std::vector<std::string> m_codes;
};
