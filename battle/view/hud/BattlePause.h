#pragma once
// The battle's pause panel, opened by the screen's option button or the back key: resume,
// restart (not in PvP or dungeon battles), exit (a lost battle through the end flow, or leaving
// a replay), save and exit (endless, ladder and dungeon battles outside replays: the server keeps
// the battle for a later resume) and the battle sound and music switches.
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"

class Battle;
class BattleController;

class BattlePause : public engine::MonoBehaviour {
public:
    BattlePause() = default;
    BattlePause(const BattlePause&) = default;

    engine::Slot<engine::Button> ButtonRestart{this, "ButtonRestart", engine::SlotKind::Optional};
    engine::Slot<engine::Button> ButtonExit{this, "ButtonExit", engine::SlotKind::Optional};
    engine::Slot<engine::Button> ButtonResume{this, "ButtonResume", engine::SlotKind::Optional};
    engine::Slot<engine::Button> MusicButton{this, "MusicButton", engine::SlotKind::Optional};
    engine::Slot<engine::Button> SoundButton{this, "SoundButton", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> MusicOn{this, "MusicButton/MusicOn", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> MusicOff{this, "MusicButton/MusicOff", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SoundOn{this, "SoundButton/SoundOn", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> SoundOff{this, "SoundButton/SoundOff", engine::SlotKind::Optional};
    engine::Slot<engine::Button> saveAndExitBtn{this, "ButtonSaveAndExit", engine::SlotKind::Optional};

    BattleController* screen = nullptr;
    Battle* battle = nullptr;

    // The screen and its own battle; what the battle's kind offers.
    void Init(BattleController& battleScreen);
    void RefreshSoundMusic();
    // Each hides the panel first.
    void OnClickResume();
    void OnClickRestart();
    void OnClickExit();
    void OnClickSaveAndExit();
    void OnClickSound();
    void OnClickMusic();

protected:
    void Awake() override;
};
