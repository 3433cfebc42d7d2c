#pragma once
// The replay loading (BattleReplayLoad, 39): the battle screen opens it when a resumed battle or a
// replay starts, with the own battle side and the battle stepper. Behind a black cover the battle
// runs at time scale 32, every side stepped even while paused, with the battle sound off, up to
// the target frame: a replay's first recorded input frame, else the server's last frame
// (`LastFrameID`). Under five seconds before it the speed drops (4 for PvP and replays, 0.5 for a
// resumed battle), the sound comes back and the cover fades; once it has faded the speed tweens
// back to 1 in real time and the battle camera is set on the hero. Reaching the target, or the
// battle's end, closes the panel: time scale 1 and the stepper skips paused sides again. Closing
// does not stop the fades nor the speed's tween, which ends at 1.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "battle/session/BattlePanelArgs.h"
#include "core/ui/PanelArgs.h"
#include "engine/Slot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine
class Battle;
class BattleUpdate;

class BattleReplayLoadController : public ArgsPanel<BattleReplayLoadArgs> {
public:
    // The time scales: the run ahead, the slow-down of a PvP battle or a replay, of a resumed
    // battle, and where the real-time tween starts.
    static constexpr float kFastScale = 32.0f;
    static constexpr float kReplaySlowScale = 4.0f;
    static constexpr float kResumeSlowScale = 0.5f;
    // The slow-down begins with less than this left (as a fixed-point raw value: 5.0 s).
    static constexpr int64_t kSlowDownRaw = 5 * 4096;

    engine::Slot<engine::Slider> Slider{this, "progressCanvas/Slider", engine::SlotKind::Optional};
    engine::Slot<engine::Text> ProgressText{this, "progressCanvas/ProgressText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> TipsText{this, "progressCanvas/TipsText", engine::SlotKind::Optional};
    engine::Slot<engine::Image> BlackImg{this, "BlackImg", engine::SlotKind::Optional};
    engine::Slot<engine::CanvasGroup> progressCanvas{this, "progressCanvas", engine::SlotKind::Optional};

    Battle* battle = nullptr;
    BattleUpdate* battleUpdate = nullptr;
    // 0 while running ahead, 1 once the slow-down has begun.
    int32_t step = 0;
    // The battle sound switch as it was at the open.
    bool soundOn = true;
    // The target frame.
    int32_t lastFrame = 0;
    // The tip key shown last ("" before the first).
    std::string tipKey;

    void Open() override;
    void Close() override;
    // The back key does nothing while the battle runs ahead.
    void OnClickEscape() override {}
    // The tip of a progress from 0 to 1: "Battle_reload_Tips0" (0) to "Battle_reload_Tips6".
    void SetTips(float progress);
    // The progress shown for a frame: frame / target in single floats, clamped to 0 .. 1; a
    // target of 0 counts as reached (1).
    static float Progress(int32_t frame, int32_t target);
    // The tip number of a progress, or -1 when it would be past 6 (the tip is then left as it is).
    static int32_t TipIndex(float progress);

    static void Build(engine::UINode& root);

    // The cover is open, or its fade and the speed's climb back to 1 still run: they outlast the
    // close at the target frame when that comes first (a match's first frames).
    bool HandingBack() const { return m_open || m_handingBack; }

protected:
    void Update() override;

private:
    // The battle camera on the own map's bounds, looking at the hero, in its middle rotation.
    void SetUpCamera() const;
    // The stepper is still there.
    bool StepperAlive() const { return battleUpdate && !m_stepperLife.expired(); }

    std::weak_ptr<const int> m_stepperLife;
    bool m_open = false;
    bool m_handingBack = false;
};
