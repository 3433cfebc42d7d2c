#pragma once
// The console panel (Gm). The local half: the command input runs through the console
// (GMSystem::DoString) when submitted and is then echoed into the output text, and one button per
// history line runs that line again; a help text lists the local commands. The server half: the
// server input is echoed under the server help text and sent as a debug command (GmDebug, 1020);
// "add_item ID COUNT" is also added to the local items at once. The output text only grows, also
// while the panel is closed (the console prints into it through ConsoleOutput).
//
// No control of the client opens it: the scene's does, by its value.
#include <string>
#include <string_view>

#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "devtools/console/GMSystem.h"
#include "engine/Slot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class GmController : public UIController, public ConsoleOutput {
public:
    // The name under which the keyboard test component of the root object is registered.
    static constexpr std::string_view kKeyboardTestComponent = "TestSimulation";

    GmController() = default;
    GmController(const GmController&) = default;

    engine::Slot<engine::Button> CloseButton{this, "CloseButton"};
    engine::Slot<engine::Button> SubmitButton{this, "SubmitButton"};
    engine::Slot<engine::InputField> InputField{this, "InputField"};
    engine::Slot<engine::Text> Info{this, "Info"};
    engine::Slot<engine::Text> HelpInfo{this, "HelpInfo"};
    engine::Slot<engine::Text> m_text_server_info{this, "m_text_server_info"};
    engine::Slot<engine::InputField> m_input_server{this, "m_input_server"};
    engine::Slot<engine::Button> m_button_to_server{this, "m_button_to_server"};
    engine::Slot<engine::GameObject> RecordParent{this, "RecordParent"};
    engine::Slot<engine::Button> RecordButton{this, "RecordButton"};

    // The two help texts, set once when the panel is made.
    static const std::string& LocalHelp();
    static const std::string& ServerHelp();

    // Replace the base's: no one-shot callbacks, no backdrop; the keyboard test component is
    // switched off while the panel is open.
    void Open() override;
    void Close() override;

    void OnClickClose();
    // Runs the input; only a line that ran is echoed, and the history buttons follow it.
    void OnClickSubmit();
    void OnclickToServer();
    // One button per history line, oldest first, each running its own line.
    void InitRecordButtons();

    // ConsoleOutput
    void AppendOutput(std::string_view text) override;
    // The output text so far.
    std::string OutputText() const;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    // The output text, also before the panel first woke (its slots are bound then).
    engine::Text* OutputTextWidget() const;
    void SetKeyboardTestEnabled(bool enabled);
    void RunRecord(const std::string& line);

    OffersView<&GMSystem::m_output> m_offersOutput{this};
};
