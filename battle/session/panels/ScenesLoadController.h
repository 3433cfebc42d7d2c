#pragma once
// The scene-switch panel (ScenesLoad): the cover shown while the client leaves a battle. It waits
// a second, cleans the finished battle away, shows the campaign map and the main screen, waits two
// more seconds, closes and opens the screen the player returns to (the hero or tower screen by
// jump, else the battle type's own screen). Its tip comes from the battle-tips picker
// (TipsImage::Load). Opened with the museum's type it is the museum map's loading cover: a random
// museum tip, no routine, closed by the museum map. Every close lets the main screen fade in.
//
// Its open arguments are ScenesLoadArgs (battle/session/BattlePanelArgs.h).
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "battle/session/BattlePanelArgs.h"
#include "config/gen/TableEnums.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/Tips.h"
#include "core/ui/UIArgs.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}

class ScenesLoadController : public ArgsPanel<ScenesLoadArgs> {
public:
    // Seconds before the battle is cleaned away, and from the main screen to the close.
    static constexpr float kUnloadWait = 1.0f;
    static constexpr float kMainWait = 2.0f;
    // The jump targets of "jumpId"; other non-zero values jump nowhere.
    static constexpr int32_t kJumpHero = 1, kJumpTech = 2;

    ScenesLoadController() = default;
    ScenesLoadController(const ScenesLoadController&) = delete;

    // The cover; it takes the touches while a battle is left. As the museum map's loading cover
    // it lets them through to the museum screen, whose own mask covers the loading.
    engine::Slot<engine::Image> Bg{this, "Bg"};
    engine::Slot<engine::Text> Text_Tips{this, "Text_Tips"};
    engine::Slot<::TipsImage> TipsImage{this, "TipsImage"};
    table::BattleType Type = table::BattleType::None;
    int32_t JumpId = 0;
    int32_t pveId = 0;
    int32_t heroId = 0;
    int32_t climbId = 0;
    bool nextLevel = false;

    void Open() override;
    void Close() override;
    // The back key does nothing while the cover shows.
    void OnClickEscape() override {}

    // "Text_Tips" and the tip widget "TipsImage" with its text and picture.
    static void Build(engine::UINode& root);

private:
    engine::Routine WaitForResUnLoad();
    // The screen of the battle being left, after the close.
    void Jump() const;
};
