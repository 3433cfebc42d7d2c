#pragma once
// The HUD pages of the battle kinds: one shows per battle (campaign-like, live PvP, campaign
// replay, PvP replay), hides itself otherwise and hands its widgets to the shared hub
// (BattleCommonUI), which keeps them up to date. Each page adds its own extras: the campaign
// page its score, door card and auto-play switch; the PvP page emoji, the look at the opponent,
// item flights, the monster spawn timer and the auto-play switch; the replay pages the time left.
#include <cstdint>
#include <string>

#include "battle/view/hud/BattleMapLimitNode.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/BattlePvpPlayer.h"
#include "battle/view/hud/BattleUnitSkill.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "battle/view/hud/PropBattle.h"
#include "battle/view/hud/TalkBubbles.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class Battle;
class BattleController;
class BattleInfo;
class VideoReport;

class BattleModePage : public engine::MonoBehaviour {
public:
    BattleModePage() = default;
    BattleModePage(const BattleModePage&) = default;

    BattleController* battleController = nullptr;
    Battle* battle = nullptr;

    // The remaining replay time as "00:01:05": the frames left to the log's last one, in whole
    // seconds of logic time.
    static std::string ReplayTimeLeft(int32_t lastFrameId, int32_t frame);
    // Item flights so far: the clone of the fly template and the last kind and item started.
    int32_t lastFlyKind = 0;
    int32_t lastFlyItem = 0;

protected:
    // The page's side while the screen still holds it: a later load frees the side before the
    // pages are set up again, and a page keeps running its frames in between.
    Battle* LiveBattle() const;
    // Clones the fly template beside itself, inactive, for one item flight.
    void StartFlight(engine::GameObject* model, int32_t flyKind, int32_t itemId);
};

// Auto-play switch shared by the campaign and the PvP page: OFF switches it on, ON off.
class AutoPlaySwitch {
public:
    // Switches the automatic player on unless the hero walks or another input state is active
    // ("AI_Open_Error"); `campaign` adds the diagnostic line and the special-action restart.
    static bool SwitchOn(BattleController& screen, Battle& side, bool campaign);
    static void SwitchOff(Battle& side);
};

class BattlePve : public BattleModePage {
public:
    engine::Slot<::BattleMapLimitNode> BattleMapLimitNode{this, "MapLimit", engine::SlotKind::Optional};
    engine::Slot<::BattleWavePlate> BattleWavePlate{this, "BottomLeft/FightNowRoot", engine::SlotKind::Optional};
    engine::Slot<::BattlePauseSpeed> BattlePauseSpeed{this, "BottomLeft", engine::SlotKind::Optional};
    engine::Slot<::BattleUnitSkill> BattleUnitSkill{this, "BottomRight", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GoldText{this, "GoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LifeText{this, "LootBar/HP", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "LootBar/MP", engine::SlotKind::Optional};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this, "TopLeft/EnemyBarRoot", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_score{this, "Score", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsNoMP{this, "LootBar/TipsPower", engine::SlotKind::Optional};
    engine::Slot<engine::Button> Button_RobbitON{this, "TopRight/ButtonRobotON", engine::SlotKind::Optional};
    engine::Slot<engine::Button> Button_RobbitOFF{this, "TopRight/ButtonRobotOFF", engine::SlotKind::Optional};

    // Campaign, endless, invasion, daily zone, ladder and climbing battles that are neither
    // replays nor tests; until a door the map demands is placed only the door card shows.
    void Init(BattleController& screen);
    void InitDoor();
    void RobbitButtonShow();
    void OnClickRobbitON();
    void OnClickRobbitOFF();
    void OnDoorToggleChanged(bool on);
    // Whether the battle still waits for its door.
    bool DoorToPlace() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // The score's text, made again only for a new score.
    int32_t m_scoreShownFor = 0;
    bool m_scoreShownValid = false;
    std::string m_scoreShown;
};

class BattlePvp : public BattleModePage {
public:
    static constexpr float EmojiTime = 3.0f;
    // The request carrying the pressed emoji.
    static constexpr int32_t kSendEmoji = 213;

    engine::Slot<::BattlePvpPlayer> BattlePvpPlayer{this, "Player", engine::SlotKind::Optional};
    engine::Slot<::BattlePvpPlayer> OpponentBattlePvpPlayer{this, "OpponentPlayer", engine::SlotKind::Optional};
    engine::Slot<::BattleUnitSkill> BattleUnitSkill{this, "UnitSkill", engine::SlotKind::Optional};
    engine::Slot<engine::Button> CheckOpponentButton{this, "BottomLeft/ButtonCheck", engine::SlotKind::Optional};
    engine::Slot<::PropBattle> PropBattle{this, "BottomLeft/Layout", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GoldText{this, "GoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "MovePointText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsNoMP{this, "TipsNoMP", engine::SlotKind::Optional};
    engine::Slot<engine::Text> SpawnMonsterTime{this, "SpawnMonsterTime", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FlyObjModel{this, "FlyObjModel", engine::SlotKind::Optional};
    engine::Slot<::BattleTipsMeInPvp> BattleTipsMeInPvp{this, "BattleTipsMeInPvp", engine::SlotKind::Optional};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this, "WaveInfo", engine::SlotKind::Optional};
    engine::Slot<engine::Toggle> EmojiToggle{this, "BottomLeft/ButtonEmoji", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> EmojiList{this, "BottomLeft/EmojiList", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> Emoji{this, "Emoji", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> OpponentEmoji{this, "OpponentEmoji", engine::SlotKind::Optional};
    engine::Slot<engine::Image> EmojiImage{this, "Emoji/EmojiImage", engine::SlotKind::Optional};
    engine::Slot<engine::Image> OpponentEmojiImage{this, "OpponentEmoji/OpponentEmojiImage",
                                                   engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> PauseTips{this, "PauseTips", engine::SlotKind::Optional};
    engine::Slot<engine::Button> Button_RobbitON{this, "TopRight/ButtonRobotON", engine::SlotKind::Optional};
    engine::Slot<engine::Button> Button_RobbitOFF{this, "TopRight/ButtonRobotOFF", engine::SlotKind::Optional};

    float emojiTime = 0;
    float opponentEmojiTime = 0;
    // Which hero the look-at goes to next: set when the page is made, kept from match to match.
    bool IsSelf = true;

    void Init(BattleController& screen);
    void OnClickCheckOpponent();
    void OnEmojiToggleChanged(bool on);
    void OnClickOneEmoji(int32_t index);
    void ShowEmoji(int32_t index);
    // The opponent's emoji, pushed by the server: an index outside the list is ignored (logged).
    void OnEmojiNotify(int32_t index);
    void ShowOpponentEmoji(int32_t index);
    void ShowPropEffect(int32_t flyKind, int32_t itemId);
    void OnClickRobbitON();
    void OnClickRobbitOFF();

protected:
    void Awake() override;
    void Update() override;

private:
    // The sprite name of the index-th emoji button's image; "" outside the list.
    std::string EmojiSprite(int32_t index) const;
};

class BattleReplayPve : public BattleModePage {
public:
    engine::Slot<::BattleMapLimitNode> BattleMapLimitNode{this, "MapLimit", engine::SlotKind::Optional};
    engine::Slot<::BattleWavePlate> BattleWavePlate{this, "WavePlate", engine::SlotKind::Optional};
    engine::Slot<::BattlePauseSpeed> BattlePauseSpeed{this, "PauseSpeed", engine::SlotKind::Optional};
    engine::Slot<::BattleUnitSkill> BattleUnitSkill{this, "UnitSkill", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GoldText{this, "GoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> LifeText{this, "LifeText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "MovePointText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> ReplayTimeText{this, "ReplayTimeText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsNoMP{this, "TipsNoMP", engine::SlotKind::Optional};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this, "WaveInfo", engine::SlotKind::Optional};

    void Init(BattleController& screen);

protected:
    void Update() override;
};

class BattleReplayPvp : public BattleModePage {
public:
    engine::Slot<::BattlePvpPlayer> BattlePvpPlayer{this, "Player", engine::SlotKind::Optional};
    engine::Slot<::BattlePvpPlayer> OpponentBattlePvpPlayer{this, "OpponentPlayer", engine::SlotKind::Optional};
    engine::Slot<::BattleUnitSkill> BattleUnitSkill{this, "UnitSkill", engine::SlotKind::Optional};
    engine::Slot<::BattleUnitSkill> OpponentBattleUnitSkill{this, "OpponentUnitSkill", engine::SlotKind::Optional};
    engine::Slot<::BattlePauseSpeed> BattlePauseSpeed{this, "PauseSpeed", engine::SlotKind::Optional};
    engine::Slot<::PropBattle> PropBattle{this, "PropBattle", engine::SlotKind::Optional};
    engine::Slot<::PropBattle> OpponentPropBattle{this, "OpponentPropBattle", engine::SlotKind::Optional};
    engine::Slot<engine::Text> ReplayTimeText{this, "ReplayTimeText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> GoldText{this, "GoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePointText{this, "MovePointText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> OpponentGoldText{this, "OpponentGoldText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> OpponentMovePointText{this, "OpponentMovePointText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> SpawnMonsterTime{this, "SpawnMonsterTime", engine::SlotKind::Optional};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this, "WaveInfo", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> FlyObjModel{this, "FlyObjModel", engine::SlotKind::Optional};
    engine::Slot<::BattleTipsMeInPvp> BattleTipsMeInPvp{this, "BattleTipsMeInPvp", engine::SlotKind::Optional};
    engine::Slot<::BattleTipsMeInPvp> OpponentBattleTipsMeInPvp{this, "OpponentBattleTipsMeInPvp",
                                                                engine::SlotKind::Optional};
    engine::Slot<engine::Button> ReportButton{this, "ReportButton", engine::SlotKind::Optional};
    engine::Slot<engine::Button> OpponentReportButton{this, "OpponentReportButton", engine::SlotKind::Optional};
    Battle* opponentBattle = nullptr;

    void Init(BattleController& screen);
    void ShowPropEffect(int32_t flyKind, int32_t itemId);

protected:
    void Awake() override;
    void Update() override;
};

// The PvP spawn countdown: below 0 hides the timer for good, else its whole number.
void ShowSpawnCountdown(engine::Text* timer, const Battle& side);
