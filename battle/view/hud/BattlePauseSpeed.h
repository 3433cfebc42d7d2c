#pragma once
// The pause and speed controls on the active HUD page: a pause button, a speed button cycling
// through the speeds the battle allows (the engine's global time scale) and, on pages that have
// it, the fight-now button that calls the next wave at once. The battle stepper turns scaled
// frame time into logic frames, so the time scale is the battle's pace and 0 stops it.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Battle;
class BattleController;

class BattlePauseSpeed : public engine::MonoBehaviour {
public:
    BattlePauseSpeed() = default;
    BattlePauseSpeed(const BattlePauseSpeed&) = default;

    engine::Slot<engine::Button> StartButton{this, "ButtonStart", engine::SlotKind::Optional};
    engine::Slot<engine::Button> PauseButton{this, "ButtonStop", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> PauseButtonPlay{this, "ButtonStop/Play", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> PauseButtonStop{this, "ButtonStop/Stop", engine::SlotKind::Optional};
    engine::Slot<engine::Button> SpeedButton{this, "ButtonSpeed", engine::SlotKind::Optional};
    engine::Slot<engine::Text> SpeedText{this, "ButtonSpeed/SpeedText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SpeedImage{this, "ButtonSpeed/SpeedImage", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> PauseTips{this, "PauseTips", engine::SlotKind::Optional};

    // The allowed speeds in cycling order and the index of the current one (taken modulo the
    // list's length); rebuilt by Init for each battle.
    std::vector<float> Spds;
    int32_t spd = 0;
    BattleController* battleController = nullptr;
    Battle* battle = nullptr;
    // Whether Init ran since the component was made (the console's speed command needs a list).
    bool setUp = false;

    // Paused by the pause button; setting it sets the screen's too.
    bool IsPause() const { return isPause; }
    void IsPause(bool paused);

    // 1 and 2; 4 in a replay or with the museum's speed facility; 8 in a replay.
    void Init(BattleController& screen);
    // Applies the current speed (not while the pause button holds a live battle) and labels it.
    void RefeshSpd();
    // The speed the current step gives.
    float CurrentSpeed() const;
    // The console's speed command: the current step gets the value, which is applied.
    void SetCurrentSpeed(float value);

    void OnClickSpeed();
    void OnClickPause();
    // After the pause panel or an encyclopedia tip: resumes unless the pause button holds the
    // pause, so that pause survives the panel.
    void OnResume();
    // Nothing while the battle plays back recorded inputs; otherwise the next wave is called at
    // the next logic frame (no forced step).
    void OnClickFightNow();
    void OnWaveStart(int32_t wave);

    // The speeds a battle offers.
    static std::vector<float> SpeedsFor(bool replay, int32_t museumBattleSpeed);

protected:
    void Awake() override;

private:
    bool isPause = false;
};
