#pragma once
// The records box inside the settings panel ("WinRec", the settings controller's `m_win_rec`): a
// record id typed, pasted or handed over from a share opens a stored battle. Watching sends the
// request the id names (117 a shared battle, 212 a PvP match, 1022 a flagged log) without
// waiting, or shows the red tip of an id that names no battle; the box stays open and the replies
// belong to their managers. The cancel button hides the box.
#include <string>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
class UINode;
}

class MainRecPanel : public engine::MonoBehaviour {
public:
    MainRecPanel() = default;
    MainRecPanel(const MainRecPanel&) = default;

    engine::Slot<engine::InputField> m_input_rid{this, "Input"};
    engine::Slot<engine::Button> m_button_cancel{this, "ButtonCancel"};
    engine::Slot<engine::Button> m_button_watch{this, "ButtonWatch"};

    // Shows the box holding the id (empty from the settings' own button).
    void Open(const std::string& rid);
    void OnclickWatch();
    // The box's id input, cancel and watch buttons under `rec`, which gets the component.
    static void Build(engine::UINode& rec);

protected:
    void Awake() override;
};
