/*
 * Passes battle events on to the HUD widgets and writes the gold, move point and life texts of
 * both sides. The slots have to be filled before Init, which hands the screen and the sides to the
 * widgets and ends with InitRes for the start values. After that the On... methods carry each
 * change to a widget, a text or both. The own side and the opponent run through separate slots, so
 * one can be absent without disturbing the other.
 */
#include "battle/view/hud/BattleCommonUI.h"

#include "base/Format.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/units/Hero.h"
#include "engine/Time.h"

namespace {

// Gives 0 when the side, its hero or the hero's properties are missing, so InitRes can still write
// a text for a side without a hero.
int32_t MovePointsOf(const Battle* side) {
    return side && side->Hero && side->Hero->Prop ? side->Hero->Prop->MovePoint() : 0;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string LifeOf(int32_t life, int32_t maxLife) { return base::Format("{0}/{1}", life, maxLife); }

}  // namespace

// Dividing as a double keeps the tenth: 15 gives "1.5".
std::string BattleCommonUI::MovePointsText(int32_t tenths) {
    return base::Format("{0}", static_cast<double>(tenths) / 10.0);
}

// Leaves the screen and battle pointers alone. Init replaces those, and it must run after the page
// has filled the slots again, since it skips whatever is empty at that moment.
void BattleCommonUI::Reset() {
    BattleMapLimitNode = nullptr;
    BattleWavePlate = nullptr;
    BattlePauseSpeed = nullptr;
    BattleUnitSkill = nullptr;
    OpponentBattleUnitSkill = nullptr;
    PropBattle = nullptr;
    OpponentPropBattle = nullptr;
    BattlePvpPlayer = nullptr;
    OpponentBattlePvpPlayer = nullptr;
    GoldText = nullptr;
    MovePointText = nullptr;
    LifeText = nullptr;
    OpponentGoldText = nullptr;
    OpponentMovePointText = nullptr;
    OpponentLifeText = nullptr;
    TipsNoMP = nullptr;
    BattleWaveInfo = nullptr;
}

void BattleCommonUI::Init(BattleController& battleScreen) {
    battleController = &battleScreen;
    battle = battleScreen.battle;
    opponentBattle = battleScreen.opponentBattle;
    // The limits come from the logical map, so the widget stays uninitialised for a side that has
    // no map or no logical one yet.
    if (BattleMapLimitNode && battle && battle->Map && battle->Map->Logical())
        BattleMapLimitNode->Init(*battle, battle->Map->Logical()->mapInfo->MapLimitInfos);
    if (BattleUnitSkill && battle) BattleUnitSkill->Init(battleScreen, *battle);
    if (OpponentBattleUnitSkill && opponentBattle) OpponentBattleUnitSkill->Init(battleScreen, *opponentBattle);
    // The pause and wave widgets need only the screen, so unlike the others they are initialised
    // even when there is no own side.
    if (BattlePauseSpeed) BattlePauseSpeed->Init(battleScreen);
    if (BattleWavePlate) BattleWavePlate->Init(battleScreen);
    if (BattlePvpPlayer && battle) BattlePvpPlayer->Init(*battle);
    if (OpponentBattlePvpPlayer && opponentBattle) OpponentBattlePvpPlayer->Init(*opponentBattle);
    if (PropBattle && battle) PropBattle->Init(battleScreen, *battle);
    if (OpponentPropBattle && opponentBattle) OpponentPropBattle->Init(battleScreen, *opponentBattle);
    if (BattleWaveInfo && battle && battle->SpawnManager) BattleWaveInfo->Init(*battle, *battle->SpawnManager);
    InitRes();
}

void BattleCommonUI::InitRes() {
    if (battle) {
        SetText(GoldText.get(), battle->Gold().ToString());
        SetText(MovePointText.get(), MovePointsText(MovePointsOf(battle)));
        // Without a hero the life text keeps what it had, while gold and move points are written
        // in any case.
        if (battle->Hero && battle->Hero->Prop)
            SetText(LifeText.get(), LifeOf(battle->Hero->Prop->Life, battle->Hero->Prop->MaxLife));
        // In points here, in tenths on every change (0.5 points: hidden now, shown at the first change).
        if (TipsNoMP) TipsNoMP->SetActive(static_cast<double>(MovePointsOf(battle)) / 10.0 >= 1);
    }
    if (opponentBattle) {
        SetText(OpponentGoldText.get(), opponentBattle->Gold().ToString());
        SetText(OpponentMovePointText.get(), MovePointsText(MovePointsOf(opponentBattle)));
        if (opponentBattle->Hero && opponentBattle->Hero->Prop)
            SetText(OpponentLifeText.get(),
                    LifeOf(opponentBattle->Hero->Prop->Life, opponentBattle->Hero->Prop->MaxLife));
    }
}

void BattleCommonUI::OnResume() {
    if (BattlePauseSpeed) {
        // The pause widget decides by itself whether to resume, so none of the checks below apply
        // when it is present.
        BattlePauseSpeed->OnResume();
        return;
    }
    // A page without pause controls (the test and dungeon pages so far) resumes at normal speed.
    if (!battleController || !battleController->battle || battleController->IsPause) return;
    // Both steps are needed: the battle has its own pause flag, and the engine's time scale is a
    // separate setting.
    battleController->battle->Pause(false);
    engine::Time::SetTimeScale(1);
}

void BattleCommonUI::OnWavePreStart(int32_t wave) {
    if (BattleWavePlate) BattleWavePlate->OnWavePreStart(wave);
}

void BattleCommonUI::OnWaveStart(int32_t wave) {
    if (BattleWavePlate) BattleWavePlate->OnWaveStart(wave);
    if (BattlePauseSpeed) BattlePauseSpeed->OnWaveStart(wave);
}

void BattleCommonUI::OnGoldChanged(Fix64 gold) {
    if (BattleUnitSkill) BattleUnitSkill->OnGoldChanged(gold);
    // The cast gives a whole number, while InitRes writes the decimal text of the same amount.
    SetText(GoldText.get(), std::to_string(static_cast<int64_t>(gold)));
}

void BattleCommonUI::OnOpponentGoldChanged(Fix64 gold) {
    if (OpponentBattleUnitSkill) OpponentBattleUnitSkill->OnGoldChanged(gold);
    SetText(OpponentGoldText.get(), std::to_string(static_cast<int64_t>(gold)));
}

void BattleCommonUI::OnTowerBuild(Tower* tower) {
    if (BattleUnitSkill) BattleUnitSkill->OnTowerBuild(tower);
}

void BattleCommonUI::OnOpponentTowerBuild(Tower* tower) {
    if (OpponentBattleUnitSkill) OpponentBattleUnitSkill->OnTowerBuild(tower);
}

void BattleCommonUI::OnHeroLifeChange(int32_t life, int32_t maxLife) {
    if (BattlePvpPlayer) BattlePvpPlayer->RefreshHP(life, maxLife);
    SetText(LifeText.get(), LifeOf(life, maxLife));
}

void BattleCommonUI::OnOpponentHeroLifeChange(int32_t life, int32_t maxLife) {
    if (OpponentBattlePvpPlayer) OpponentBattlePvpPlayer->RefreshHP(life, maxLife);
    SetText(OpponentLifeText.get(), LifeOf(life, maxLife));
}

void BattleCommonUI::OnMovePointChanged(int32_t movePoints) {
    SetText(MovePointText.get(), MovePointsText(movePoints));
    if (TipsNoMP) TipsNoMP->SetActive(movePoints > 1);
    // The card bar receives the raw tenths, not the points shown in the text.
    if (BattleUnitSkill) BattleUnitSkill->OnMovePointChanged(movePoints);
}

// The earlier amount is not used. The opponent has no tip object, so only the text and the card
// bar follow.
void BattleCommonUI::OnOpponentMovePointChanged(int32_t /*before*/, int32_t after) {
    SetText(OpponentMovePointText.get(), MovePointsText(after));
    if (OpponentBattleUnitSkill) OpponentBattleUnitSkill->OnMovePointChanged(after);
}

void BattleCommonUI::EndDragUnitSkill() {
    if (BattleUnitSkill) BattleUnitSkill->ClearUnitToggle();
}

void BattleCommonUI::ClearPropToggle() {
    // Counts each call, even when the item bar's slot is empty.
    ++propTogglesCleared;
    if (PropBattle) PropBattle->ClearUnitToggle();
}
