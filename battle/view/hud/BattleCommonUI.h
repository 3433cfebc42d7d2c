#pragma once
// The battle screen's shared HUD hub: the active mode page hands it its widgets (each slot may
// stay empty, and every operation skips an empty one), the hub initialises them in a fixed order
// and keeps gold, life and move points, the card bars, the item bars and the PvP player panels
// up to date from the battle events the screen forwards.
//
#include <cstdint>

#include "base/Fix64.h"
#include "battle/view/hud/BattleMapLimitNode.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/hud/BattlePvpPlayer.h"
#include "battle/view/hud/BattleUnitSkill.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "battle/view/hud/PropBattle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Text.h"

class Battle;
class BattleController;
class Tower;

class BattleCommonUI : public engine::MonoBehaviour {
public:
    BattleCommonUI() = default;
    BattleCommonUI(const BattleCommonUI&) = default;

    // ---- the 17 widget slots, filled by the active page ----
    engine::Slot<::BattleMapLimitNode> BattleMapLimitNode{this};
    engine::Slot<::BattleWavePlate> BattleWavePlate{this};
    engine::Slot<::BattlePauseSpeed> BattlePauseSpeed{this};
    engine::Slot<::BattleUnitSkill> BattleUnitSkill{this};
    engine::Slot<::BattleUnitSkill> OpponentBattleUnitSkill{this};
    engine::Slot<::PropBattle> PropBattle{this};
    engine::Slot<::PropBattle> OpponentPropBattle{this};
    engine::Slot<::BattlePvpPlayer> BattlePvpPlayer{this};
    engine::Slot<::BattlePvpPlayer> OpponentBattlePvpPlayer{this};
    engine::Slot<engine::Text> GoldText{this};
    engine::Slot<engine::Text> MovePointText{this};
    engine::Slot<engine::Text> LifeText{this};
    engine::Slot<engine::Text> OpponentGoldText{this};
    engine::Slot<engine::Text> OpponentMovePointText{this};
    engine::Slot<engine::Text> OpponentLifeText{this};
    engine::Slot<engine::GameObject> TipsNoMP{this};
    engine::Slot<::BattleWaveInfo> BattleWaveInfo{this};

    BattleController* battleController = nullptr;
    Battle* battle = nullptr;
    Battle* opponentBattle = nullptr;

    // Empties the widget slots (before the pages' Init), so a page that does not serve the new
    // battle leaves nothing behind.
    void Reset();
    // The one-sided pages' widgets (the campaign page, the test page: the same slot names).
    template <class Page>
    void TakeOneSidedWidgets(const Page& page) {
        BattleMapLimitNode = page.BattleMapLimitNode.get();
        BattleWavePlate = page.BattleWavePlate.get();
        BattlePauseSpeed = page.BattlePauseSpeed.get();
        BattleUnitSkill = page.BattleUnitSkill.get();
        GoldText = page.GoldText.get();
        LifeText = page.LifeText.get();
        MovePointText = page.MovePointText.get();
        TipsNoMP = page.TipsNoMP.get();
        BattleWaveInfo = page.BattleWaveInfo.get();
    }
    // The screen and its sides; the filled slots' widgets in their order; the start values.
    void Init(BattleController& battleScreen);
    // Gold as its exact decimal, move points in tenths shown as points, life as "{0}/{1}".
    void InitRes();

    // Resumes the battle unless the pause button holds the pause (after the pause panel or an
    // encyclopedia tip); without pause controls the battle resumes at normal speed.
    void OnResume();
    void OnWavePreStart(int32_t wave);
    void OnWaveStart(int32_t wave);
    // Whole gold from here on.
    void OnGoldChanged(Fix64 gold);
    void OnOpponentGoldChanged(Fix64 gold);
    void OnTowerBuild(Tower* tower);
    void OnOpponentTowerBuild(Tower* tower);
    void OnHeroLifeChange(int32_t life, int32_t maxLife);
    void OnOpponentHeroLifeChange(int32_t life, int32_t maxLife);
    void OnMovePointChanged(int32_t movePoints);
    void OnOpponentMovePointChanged(int32_t before, int32_t after);

    // The card bar's toggles go off when a skill or unit drag ends.
    void EndDragUnitSkill();
    // The battle item bar's toggles go off when an item drag ends.
    void ClearPropToggle();
    int32_t propTogglesCleared = 0;

    // Move points (tenths) in the short decimal form of points.
    static std::string MovePointsText(int32_t tenths);
};
