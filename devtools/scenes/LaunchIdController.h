#pragma once
// The "launch_id" scene's component: the tester types an account id or presses one of the three
// presets (accounts 1, 2 and 3); the account file "AccountInfo.data" is written with that id and
// the review check string (sealed, core/ProtectedText.h) and the game starts as that account.
// Only the first entry counts. Without the developer settings file nothing is written and the
// game is not started from here. The fields are set by the scene.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class LaunchIdController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view kInputError = "输入有误,请输入数字!";

    engine::InputField* m_input = nullptr;
    engine::Text* m_text_tips = nullptr;
    engine::Button* m_button_enter = nullptr;
    engine::Button* m_button_basic = nullptr;
    engine::Button* m_button_intermediate = nullptr;
    engine::Button* m_button_high = nullptr;

    // The typed id: blanks at both ends removed, then an optional sign and decimal digits that
    // fit a signed 32-bit integer; nothing else reads.
    static std::optional<int32_t> ReadAccountId(std::string_view typed);

    void EnterGame(int32_t account_id);

protected:
    void Start() override;

private:
    void OnClickEnter();

    bool m_entered = false;
};
