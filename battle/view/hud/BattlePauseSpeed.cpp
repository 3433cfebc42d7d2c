/*
 * Sets a battle's pace through two separate controls, the engine's time scale and the battle's own
 * pause flag. Init picks the speed list and binds the battle; speed clicks then move the index
 * through that list, and RefeshSpd turns the current entry into the time scale and the label. The
 * pause button flips the battle's flag, copies it to the widget and the screen, and sets the scale
 * to 0 or restores it through RefeshSpd. OnResume lifts a pause made elsewhere but leaves the
 * button's own pause standing.
 */
#include "battle/view/hud/BattlePauseSpeed.h"

#include "base/Format.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/view/hud/HudParts.h"
#include "core/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "museum/MuseumSystem.h"

namespace {

using battlehud::Show;

}  // namespace

void BattlePauseSpeed::Awake() {
    if (SpeedButton) SpeedButton->onClick.AddListener([this] { OnClickSpeed(); }, Life());
    if (PauseButton) PauseButton->onClick.AddListener([this] { OnClickPause(); }, Life());
    if (StartButton) StartButton->onClick.AddListener([this] { OnClickFightNow(); }, Life());
}

// A live battle without the museum bonus gets {1, 2}, with it {1, 2, 4}, and a replay {1, 2, 4,
// 8}.
std::vector<float> BattlePauseSpeed::SpeedsFor(bool replay, int32_t museumBattleSpeed) {
    std::vector<float> speeds{1, 2};
    if (replay || museumBattleSpeed != 0) speeds.push_back(4);
    if (replay) speeds.push_back(8);
    return speeds;
}

void BattlePauseSpeed::IsPause(bool paused) {
    isPause = paused;
    if (battleController) battleController->IsPause = paused;
}

void BattlePauseSpeed::Init(BattleController& screen) {
    spd = 0;
    // The screen's flag is reset by its opening; only the widget's own is reset here.
    isPause = false;
    const bool replay = screen.battleInfo && screen.battleInfo->IsReplay;
    const int32_t museumSpeed = MuseumSystem::Instance ? MuseumSystem::Instance->GetBattleSpeed() : 0;
    Spds = SpeedsFor(replay, museumSpeed);
    battleController = &screen;
    // The battle and the list must be in place before RefeshSpd below, which reads both.
    battle = screen.battle;
    setUp = true;
    RefeshSpd();
    Show(PauseButtonPlay.get(), false);
    Show(PauseButtonStop.get(), true);
    if (StartButton) StartButton->gameObject()->SetActive(true);
    Show(PauseTips.get(), false);
}

float BattlePauseSpeed::CurrentSpeed() const {
    // Before Init the list is empty, and the modulo below would divide by zero.
    if (Spds.empty()) return 1;
    return Spds[static_cast<size_t>(spd) % Spds.size()];
}

void BattlePauseSpeed::RefeshSpd() {
    const float value = CurrentSpeed();
    const bool replay = battle && battle->BattleInfo && battle->BattleInfo->IsReplay;
    // A replay's speed applies even while the pause button holds it; the battle's pause flag
    // still stops its logic frames.
    if (!isPause || replay) engine::Time::SetTimeScale(value);
    // At speed 1 the picture replaces the text; other speeds show a label such as "x2".
    if (SpeedText) SpeedText->SetText(base::Format("x{0}", value));
    Show(SpeedText ? SpeedText->gameObject() : nullptr, value != 1);
    Show(SpeedImage.get(), value == 1);
}

void BattlePauseSpeed::SetCurrentSpeed(float value) {
    if (Spds.empty()) return;
    // Overwrites the entry itself, so {1, 2} at step 1 with value 3 becomes {1, 3} and keeps
    // cycling that way until Init rebuilds the list.
    Spds[static_cast<size_t>(spd) % Spds.size()] = value;
    RefeshSpd();
}

void BattlePauseSpeed::OnClickSpeed() {
    if (Spds.empty()) return;
    spd = (spd + 1) % static_cast<int32_t>(Spds.size());
    RefeshSpd();
}

void BattlePauseSpeed::OnClickPause() {
    if (!battle) return;
    const bool paused = !battle->Pause();
    battle->Pause(paused);
    // Must precede RefeshSpd: with the old flag still set, a live battle would stay at time scale
    // 0 after unpausing.
    IsPause(paused);
    Show(PauseButtonPlay.get(), paused);
    Show(PauseButtonStop.get(), !paused);
    if (paused)
        engine::Time::SetTimeScale(0);
    else
        RefeshSpd();
    Show(PauseTips.get(), paused);
}

void BattlePauseSpeed::OnResume() {
    // The widget's own flag: a page hidden behind the door card must not keep the battle paused.
    if (!gameObject()->activeSelf()) return;
    // The Play picture is visible while OnClickPause holds the battle, so it serves as the mark of
    // that pause.
    if (PauseButtonPlay && PauseButtonPlay->activeSelf()) return;
    if (battle) battle->Pause(false);
    RefeshSpd();
}

void BattlePauseSpeed::OnClickFightNow() {
    if (!battle || !battle->BattleInfo) return;
    if (battle->BattleInfo->IsAutoPlay()) return;
    // The call goes in as a recorded input rather than a direct spawn, so playback can repeat it.
    battle->BattleInfo->BattleRecord->Record(InputType::SpawnWave, {});
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("start_war");
    if (StartButton) StartButton->gameObject()->SetActive(false);
}

void BattlePauseSpeed::OnWaveStart(int32_t /*wave*/) {
    if (StartButton) StartButton->gameObject()->SetActive(false);
}
