#pragma once
// The rune screen (Rune): the player's runes, each with its picture, name and level, and the way
// to the rune weapon screen. Every open tells the guide engine (GuideManager::OnClickSymbol).
#include <cstdint>
#include <vector>

#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

// One rune cell: picture, name and level; named after the rune's id.
class RuneCell : public engine::MonoBehaviour {
public:
    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Button> m_button{this, "Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_level{this, "Level"};
    int32_t m_rune_id = 0;

    void Init(int32_t runeId);
    // "Icon" (a button), "Name", "Level".
    static void Build(engine::UINode& cell);
};

class RuneController : public UIController {
public:
    RuneController() = default;
    RuneController(const RuneController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<engine::Button> m_button_weapon{this, "Window/ButtonWeapon"};
    engine::Slot<RuneCell> m_rune_template{this, "Window/Mask/Grid/Rune"};
    std::vector<RuneCell*> m_runes;

    void Open() override;
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};
