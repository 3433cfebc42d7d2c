#pragma once
// The rename dialog (Rename): the price of the next rename, the player's head and frame, the name
// input and a line for refusals and replies. OK checks the name (spaces and line breaks removed,
// 2 to 12 UTF-16 units, no illegal words) and the price, then hands it to the player manager with
// the waiting overlay up until the reply.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

namespace playerpanels {
// The length of a UTF-8 text in UTF-16 units (a character outside the basic plane counts 2);
// nothing for a text that is not well-formed UTF-8.
std::optional<size_t> Utf16Units(std::string_view text);
}  // namespace playerpanels

class RenameController : public UIController {
public:
    static constexpr size_t kMinUnits = 2;
    static constexpr size_t kMaxUnits = 12;

    RenameController() = default;
    RenameController(const RenameController&) = default;

    engine::Slot<engine::Button> m_button_background{this, "Bg"};
    engine::Slot<engine::Button> m_button_cancel{this, "Window/ButtonCancel"};
    engine::Slot<engine::Button> m_button_ok{this, "Window/ButtonOk"};
    engine::Slot<engine::Image> m_image_cost{this, "Window/ButtonOk/CostIcon"};
    engine::Slot<engine::Text> m_text_cost{this, "Window/ButtonOk/Cost"};
    engine::Slot<engine::InputField> m_input{this, "Window/Input"};
    engine::Slot<engine::Text> m_tips{this, "Window/Tips"};
    engine::Slot<engine::Image> Image_Head{this, "Window/ButtonHead/Head"};
    engine::Slot<engine::Image> Image_Frame{this, "Window/ButtonHead/Frame"};
    engine::Slot<engine::Button> Button_Head{this, "Window/ButtonHead"};

    void Open() override;
    void OnClickOk();
    // The player manager's answer to the rename.
    void OnRenameReply(int32_t code);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void ShowHeadFrame();

    // Kept after the dialog closes: the images follow every change.
    WidgetSubscription m_headFrameChange;
};
