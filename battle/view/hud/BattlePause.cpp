/*
 * Drives the pause panel of a battle: resume, restart, exit, save-and-exit and the sound and music
 * switches. Awake wires the buttons, and Init ties the panel to one battle screen and picks the
 * buttons that suit its battle type. The handlers that leave the panel hide it first, then pass
 * control to the screen, the shared HUD hub or the simulation. The screen and battle pointers are
 * borrowed from the last Init, so the handlers check them before use.
 */
#include "battle/view/hud/BattlePause.h"

#include <optional>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/HudParts.h"
#include "core/AudioManager.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"

namespace {

using battlehud::Show;

void MusicBack() {
    if (AudioManager::Instance) AudioManager::Instance->SetMusicBack();
}

}  // namespace

void BattlePause::Awake() {
    // Each button is optional, and Life() ties its listener to this component, since the lambdas
    // capture this.
    if (ButtonRestart) ButtonRestart->onClick.AddListener([this] { OnClickRestart(); }, Life());
    if (ButtonExit) ButtonExit->onClick.AddListener([this] { OnClickExit(); }, Life());
    if (ButtonResume) ButtonResume->onClick.AddListener([this] { OnClickResume(); }, Life());
    if (MusicButton) MusicButton->onClick.AddListener([this] { OnClickMusic(); }, Life());
    if (SoundButton) SoundButton->onClick.AddListener([this] { OnClickSound(); }, Life());
    if (saveAndExitBtn) saveAndExitBtn->onClick.AddListener([this] { OnClickSaveAndExit(); }, Life());
}

void BattlePause::Init(BattleController& battleScreen) {
    screen = &battleScreen;
    battle = battleScreen.battle;
    const BattleInfo* info = battleScreen.battleInfo;
    // Without battle info the buttons keep the visibility they had before.
    if (!info) return;
    using table::BattleType;
    const BattleType type = info->BattleType;
    // A live Dungen battle hides restart but offers save-and-exit; an Endless replay does the
    // opposite.
    if (ButtonRestart) ButtonRestart->gameObject()->SetActive(!info->IsPvp() && type != BattleType::Dungen);
    if (saveAndExitBtn)
        saveAndExitBtn->gameObject()->SetActive(
            !info->IsReplay &&
            (type == BattleType::Endless || type == BattleType::EndlessLadder || type == BattleType::Dungen));
}

void BattlePause::RefreshSoundMusic() {
    const AudioManager* audio = AudioManager::Instance;
    // With no audio manager both flags are false, so the two off icons show.
    const bool sound = audio && audio->m_battle_sound_on();
    const bool music = audio && audio->m_battle_music_on();
    Show(SoundOn.get(), sound);
    Show(SoundOff.get(), !sound);
    Show(MusicOn.get(), music);
    Show(MusicOff.get(), !music);
}

void BattlePause::OnClickResume() {
    gameObject()->SetActive(false);
    if (screen && screen->BattleCommonUI) screen->BattleCommonUI->OnResume();
    MusicBack();
}

void BattlePause::OnClickRestart() {
    gameObject()->SetActive(false);
    if (screen) screen->Restart();
    MusicBack();
}

void BattlePause::OnClickExit() {
    gameObject()->SetActive(false);
    const BattleInfo* info = screen ? screen->battleInfo : nullptr;
    // A replay is left directly, with no Quit recorded; its battle type goes along to the scene
    // load.
    if (info && info->IsReplay) {
        UIManager::CloseAll();
        UIManager::Open(ScenesLoadArgs{.type = info->BattleType});
    } else if (battle && battle->BattleInfo) {
        // Ends the battle through the simulation: it is lost and the end flow follows. The battle
        // stands paused behind the panel, so the forced step applies it at once (live PvP runs on
        // and applies it at its key frame).
        battle->BattleInfo->BattleRecord->Record(InputType::Quit, {});
        battle->ForceUpdate();
    }
    MusicBack();
}

void BattlePause::OnClickSaveAndExit() {
    gameObject()->SetActive(false);
    const BattleInfo* info = screen ? screen->battleInfo : nullptr;
    // The type is passed as nullopt when the screen or its info is absent.
    BattleController::SaveAndLeave(info ? std::optional(info->BattleType) : std::nullopt);
}

void BattlePause::OnClickSound() {
    // The overload without an argument reads the setting and the other writes it, so this flips it
    // before the icons are redrawn from the stored value.
    if (AudioManager* audio = AudioManager::Instance) audio->m_battle_sound_on(!audio->m_battle_sound_on());
    RefreshSoundMusic();
}

void BattlePause::OnClickMusic() {
    if (AudioManager* audio = AudioManager::Instance) audio->m_battle_music_on(!audio->m_battle_music_on());
    RefreshSoundMusic();
}
