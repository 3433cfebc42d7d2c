/*
 * Runs the battle pages for campaign-like battles, PvP and the replays of both. Each page's Init
 * checks the battle's type and replay flag against the shared BattleController and switches its
 * own object off if it does not serve that battle; otherwise it passes its widgets to
 * BattleCommonUI, the hub the common HUD works through. Init also stores the battle and controller
 * that the click handlers and Update methods read later. Those go through LiveBattle before
 * touching the simulation, because the stored battle pointer alone does not tell whether the
 * battle is still running. AutoPlaySwitch holds the auto-play rules shared by the campaign and PvP
 * pages.
 */
#include "battle/view/hud/BattleModePage.h"

#include <cstdio>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/ai/DefenseAI.h"
#include "battle/session/BattleScores.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleScreenParts.h"
#include "battle/view/hud/HudParts.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/InputState.h"
#include "battle/view/render/FlyObj.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/pvp_match.h"
#include "pvp/PvpSystem.h"

namespace {

using battlehud::Show;
using battlehud::ShowSprite;

using table::BattleType;

// Widgets come from optional slots and may be null; such a widget is skipped, so callers need no
// check of their own.
template <class W>
void ShowW(W* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}

// A side without a BattleProperty counts as not clean, which leaves the wave plate visible.
bool CleanWave(const Battle& side) { return side.BattleProperty && side.BattleProperty->CleanWave; }

}  // namespace

// ---- shared ----

std::string BattleModePage::ReplayTimeLeft(int32_t lastFrameId, int32_t frame) {
    // Clamped at zero: with a last frame of 100 and a current frame of 120 the result is 00:00:00,
    // not a negative time.
    const int32_t frames = lastFrameId - frame > 0 ? lastFrameId - frame : 0;
    const auto seconds = static_cast<int64_t>(Fix64(frames) * BattleDefine::FrameLen);
    char text[32];
    // Hours are not wrapped, minutes and seconds are. For 3725 seconds: 3725 / 3600 = 1, 62 % 60 =
    // 2 and 3725 % 60 = 5, so the text is 01:02:05.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// Flies a copy of the model, which itself stays in place as the template for the next flight. The
// kind and item are recorded before the null check, so they are kept even when there is no model
// to copy.
void BattleModePage::StartFlight(engine::GameObject* model, int32_t flyKind, int32_t itemId) {
    lastFlyKind = flyKind;
    lastFlyItem = itemId;
    if (!model) return;
    engine::GameObject* copy = UIManager::CloneChildrenActive(model, false);
    if (copy) {
        // The copy is given the model's local position and scale before FlyObj starts, so the
        // flight begins where the template stands.
        copy->transform()->SetLocalPosition(model->transform()->localPosition());
        copy->transform()->SetLocalScale(model->transform()->localScale());
        if (auto* fly = copy->GetComponent<FlyObj>()) fly->Init(static_cast<EnumFlyType>(flyKind), itemId, battle);
    }
}

// A count of 0 is still written; only a negative one hides the text. Once hidden, the activeSelf
// test ends every later call early, so the countdown stays away until something activates the text
// again, as BattlePvp::Init does.
void ShowSpawnCountdown(engine::Text* timer, const Battle& side) {
    if (!timer || !timer->gameObject()->activeSelf() || !side.SpawnManager) return;
    const int32_t left = side.SpawnManager->PvpSpawnCountTime();
    if (left < 0)
        timer->gameObject()->SetActive(false);
    else
        timer->SetText(base::Format("{0}", left));
}

// The gate for per-frame and click code: null when there is no controller, when the controller
// reports the battle as no longer alive, or when no battle was stored.
Battle* BattleModePage::LiveBattle() const {
    return battleController && battleController->BattleAlive() ? battle : nullptr;
}

// Starts the defense AI and returns true, or shows a tip and returns false with the AI untouched.
// Callers swap their buttons only on true, so the buttons keep matching the AI's state.
bool AutoPlaySwitch::SwitchOn(BattleController& screen, Battle& side, bool campaign) {
    auto* ai = dynamic_cast<DefenseAI*>(side.DefenseAI.get());
    const int32_t heroState = side.Hero && side.Hero->Fsm ? side.Hero->Fsm->CurrentState() : 0;
    BattleInput* input = screen.battleInput;
    if (campaign)
        base::LogInfo(base::Format("{0}{1}{2}{3}", "battle.BattleInput.CurrentState",
                                   input ? std::string(InputStateName(input->CurrentState())) : std::string(),
                                   "battle.Hero.Fsm.CurrentState", heroState));
    // The player must not be in the middle of an input action, such as placing something, when the
    // AI takes over. A screen without an input object counts as idle.
    const bool idle = !input || input->CurrentState() == InputState::Normal;
    // A running hero, a busy input and a side whose DefenseAI is missing or of another type are
    // all refused with the same tip.
    if (heroState == static_cast<int32_t>(HeroState::HeroRun) || !idle || !ai) {
        BattleController::Tip("AI_Open_Error", true);
        return false;
    }
    // The flags are set before RestartAI, so the restart already sees the AI as started and used.
    ai->StartAI = true;
    ai->UsedAI = true;
    ai->RestartAI();
    if (campaign) ai->AlisSpecial();
    return true;
}

// Only pauses: StartAI and UsedAI are not changed here. A missing AI or one of another type is
// left alone.
void AutoPlaySwitch::SwitchOff(Battle& side) {
    if (auto* ai = dynamic_cast<DefenseAI*>(side.DefenseAI.get())) ai->PauseAI();
}

// ---- the campaign page ----

void BattlePve::Awake() {
    if (Button_RobbitON) Button_RobbitON->onClick.AddListener([this] { OnClickRobbitON(); }, Life());
    if (Button_RobbitOFF) Button_RobbitOFF->onClick.AddListener([this] { OnClickRobbitOFF(); }, Life());
}

// Can be called again for another battle. The order matters at the end: InitDoor has the last word
// on whether the page is active.
void BattlePve::Init(BattleController& screen) {
    battle = screen.battle;
    battleController = &screen;
    // Both door widgets are hidden before the type check, so they are also gone in battles this
    // page does not serve; InitDoor brings them back when a door has to be placed.
    Show(screen.Door ? screen.Door->gameObject() : nullptr, false);
    Show(screen.FollowDoorGo.get(), false);
    const BattleInfo* info = screen.battleInfo;
    const BattleType type = info ? info->BattleType : BattleType::Pvp;
    const bool serves =
        info && !info->IsReplay && !info->IsTest &&
        (type == BattleType::Pve || type == BattleType::Invade || type == BattleType::DailyZone ||
         type == BattleType::Endless || type == BattleType::EndlessLadder || type == BattleType::ClimbingTower);
    if (!serves) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // The page's own wave plate is for the climbing tower only, and not when the battle is set to
    // clean waves.
    ShowW(BattleWavePlate.get(), type == BattleType::ClimbingTower && !CleanWave(*battle));
    if (BattleCommonUI* hub = screen.BattleCommonUI) {
        hub->TakeOneSidedWidgets(*this);
    }
    const BattleSystem* starter = BattleSystem::Instance;
    // The score text needs a campaign battle whose check point has Difficult equal to 0; without a
    // BattleSystem or a check point it is hidden.
    ShowW(m_text_score.get(), starter && starter->m_battle_type == BattleType::Pve && starter->m_check_point_battle &&
                                  starter->m_check_point_battle->Difficult == 0);
    RobbitButtonShow();
    InitDoor();
}

// True while the map asks the player to place a door and the battle record holds none yet. A
// battle without a logical map has no door to place.
bool BattlePve::DoorToPlace() const {
    if (!battle || !battle->Map || !battle->Map->Logical()) return false;
    const ::Map* logical = battle->Map->Logical();
    return logical->mapInfo && logical->mapInfo->IsPlaceDoor(battle->Config()) &&
           !battle->BattleInfo->BattleRecord->HasPlaceDoor();
}

// Wires the door toggle, then swaps between two states: door widgets shown and page hidden while a
// door is to be placed, or the reverse. Needs battleController, which Init sets before calling.
void BattlePve::InitDoor() {
    BattleController* screen = battleController;
    engine::Toggle* door = screen->Door.get();
    if (door) {
        if (auto* drag = door->GetComponent<BattleDrag>()) drag->battle = battle;
        if (auto* fade = door->GetComponent<engine::CanvasGroup>()) fade->alpha = 1;
        // Cleared before adding, so running Init again leaves one handler rather than one per
        // call.
        door->onValueChanged.RemoveAllListeners();
        door->onValueChanged.AddListener([this](bool on) { OnDoorToggleChanged(on); }, Life());
    }
    // The function door's widget follows the input's door object; if either is absent the previous
    // target stays.
    if (screen->FunctionDoor && screen->battleInput && screen->battleInput->Door)
        if (auto* follow = screen->FunctionDoor->GetComponent<UIFollowTarget>())
            follow->Target = screen->battleInput->Door->transform();
    const bool toPlace = DoorToPlace();
    Show(door ? door->gameObject() : nullptr, toPlace);
    Show(screen->FollowDoorGo.get(), toPlace);
    // The rest of the HUD shows once the door is confirmed.
    gameObject()->SetActive(!toPlace);
}

// Only switching the toggle on acts; switching it off changes no input state. The door's
// BattleDrag goes along as the state's argument and is null when the toggle has none.
void BattlePve::OnDoorToggleChanged(bool on) {
    if (!on || !battleController || !battleController->battleInput) return;
    BattleInput* input = battleController->battleInput;
    BattleDrag* drag = battleController->Door ? battleController->Door->GetComponent<BattleDrag>() : nullptr;
    if (input->Fsm()) input->Fsm()->ChangeState(static_cast<int32_t>(InputState::SelectDoorIcon), {drag});
}

void BattlePve::Update() {
    if (!m_text_score || !LiveBattle()) return;
    const int32_t score = BattleScores::InBattleScore(*battle);
    // The number is turned into text only when it changes. The valid flag makes the first pass do
    // so whatever m_scoreShownFor holds, so a starting score of 0 is written too.
    if (!m_scoreShownValid || score != m_scoreShownFor) {
        m_scoreShown = std::to_string(score);
        m_scoreShownFor = score;
        m_scoreShownValid = true;
    }
    // Written again whenever it differs, as each frame wrote it.
    if (m_text_score->text() != m_scoreShown) m_text_score->SetText(m_scoreShown);
}

// The OFF button stands for "auto-play is off" and is the one that starts it; the ON button stops
// it. Setup therefore hides ON and shows OFF only if auto-play may be used here.
void BattlePve::RobbitButtonShow() {
    ShowW(Button_RobbitON.get(), false);
    if (!Button_RobbitOFF || !battle) return;
    const BattleInfo& info = *battle->BattleInfo;
    const BattleType type = info.BattleType;
    bool shown = type != BattleType::Endless && type != BattleType::EndlessLadder && type != BattleType::ClimbingTower;
    if (shown && type == BattleType::Pve) {
        const table::CommonDefine* common = battle->Config().GetCommon();
        const int32_t checkPoint = BattleFunc::GetModeArg(info.Mode);
        const table::CheckPointDefine* row = battle->Config().GetCheckPointByid(checkPoint, nullptr);
        const bool passed = PveSystem::Instance && PveSystem::Instance->IsPassedPve(checkPoint);
        // With PVEEasyOpenAI at 1, a check point of Difficult 1 offers auto-play only after it has
        // been passed. Without a PveSystem it counts as not passed.
        if (common && common->PVEEasyOpenAI == 1 && !passed && row && row->Difficult == 1) shown = false;
    }
    const PlayerModel* player = accessors::LoadedPlayer();
    const int32_t aiEnd = player ? player->m_ai_time_end : 0;
    // At least one unit of time must remain: with an end of 1000 the button shows at 999 (1 left)
    // and is hidden at 1000 (0 left). With no loaded player the end is 0.
    if (aiEnd - GameTime::GameSystemTime() < 1) shown = false;
    ShowW(Button_RobbitOFF.get(), shown);
}

// Shows the ON button only after SwitchOn succeeded; a refusal leaves OFF in place for another
// try.
void BattlePve::OnClickRobbitOFF() {
    if (!battleController || !LiveBattle() || !AutoPlaySwitch::SwitchOn(*battleController, *battle, true)) return;
    ShowW(Button_RobbitOFF.get(), false);
    ShowW(Button_RobbitON.get(), true);
}

// The buttons swap back even if the battle has already ended; only the pause itself needs a live
// battle.
void BattlePve::OnClickRobbitON() {
    ShowW(Button_RobbitOFF.get(), true);
    ShowW(Button_RobbitON.get(), false);
    if (LiveBattle()) AutoPlaySwitch::SwitchOff(*battle);
}

// ---- the PvP page ----

void BattlePvp::Awake() {
    if (CheckOpponentButton) CheckOpponentButton->onClick.AddListener([this] { OnClickCheckOpponent(); }, Life());
    if (Button_RobbitON) Button_RobbitON->onClick.AddListener([this] { OnClickRobbitON(); }, Life());
    if (Button_RobbitOFF) Button_RobbitOFF->onClick.AddListener([this] { OnClickRobbitOFF(); }, Life());
    if (EmojiToggle) EmojiToggle->onValueChanged.AddListener([this](bool on) { OnEmojiToggleChanged(on); }, Life());
    // Last on purpose: a page without an emoji list still has its other buttons wired.
    if (!EmojiList) return;
    engine::Transform* list = EmojiList->transform();
    // Each button captures its child position, the same index that EmojiSprite looks up and that
    // is sent to the opponent. A child without a button is skipped but still takes up an index, so
    // reordering the list changes what an index means to both players.
    for (int32_t i = 0; i < list->childCount(); ++i)
        if (auto* button = list->GetChild(i)->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([this, i] { OnClickOneEmoji(i); }, Life());
}

void BattlePvp::Init(BattleController& screen) {
    // Reset before the type check, so every Init starts with auto-play shown as off.
    ShowW(Button_RobbitOFF.get(), true);
    ShowW(Button_RobbitON.get(), false);
    battleController = &screen;
    battle = screen.battle;
    const BattleInfo* info = screen.battleInfo;
    if (!info || !info->IsPvp() || info->IsReplay) {
        gameObject()->SetActive(false);
        return;
    }
    // Activated again because ShowSpawnCountdown hides the text when the count turns negative and
    // never shows it itself.
    ShowW(SpawnMonsterTime.get(), true);
    gameObject()->SetActive(true);
    if (BattleCommonUI* hub = screen.BattleCommonUI) {
        // The hub receives plain pointers from this page's slots, and an empty slot passes null.
        // The widgets still belong to the page.
        hub->BattleUnitSkill = BattleUnitSkill.get();
        hub->GoldText = GoldText.get();
        hub->MovePointText = MovePointText.get();
        hub->TipsNoMP = TipsNoMP.get();
        hub->BattlePvpPlayer = BattlePvpPlayer.get();
        hub->OpponentBattlePvpPlayer = OpponentBattlePvpPlayer.get();
        hub->PropBattle = PropBattle.get();
        hub->BattleWaveInfo = BattleWaveInfo.get();
    }
    if (BattleTipsMeInPvp && battle) BattleTipsMeInPvp->Init(*battle);
    // Assigned, not added: a second Init replaces the handler, so one notification shows one
    // emoji.
    if (PvpSystem::Instance) PvpSystem::Instance->OnEmojiNotify = [this](int32_t index) { OnEmojiNotify(index); };
    Show(PauseTips.get(), false);
}

// Toggles the camera between the two sides' heroes. IsSelf says which side is in view, so while it
// is true the opponent's hero is the next target.
void BattlePvp::OnClickCheckOpponent() {
    BattleController* screen = battleController;
    if (!screen) return;
    const Battle* side = IsSelf ? screen->opponentBattle : screen->battle;
    auto* view = side && side->Hero ? UnitViewComponent::Of(side->Hero->View) : nullptr;
    RtsCamera* camera = screen->battleInput ? screen->battleInput->rtsCamera : nullptr;
    if (view && camera) camera->LookAt = view->transform()->position();
    // Flips even if no hero view or camera was found; the next click then aims at the other side.
    IsSelf = !IsSelf;
}

// Opening activates the list before playing its animation. Closing only plays the outgoing
// animation and does not deactivate the list here.
void BattlePvp::OnEmojiToggleChanged(bool on) {
    if (!EmojiList) return;
    auto* animation = EmojiList->GetComponent<engine::Animation>();
    if (on) {
        EmojiList->SetActive(true);
        if (animation) animation->Play("EmojiListIn");
    } else if (animation) {
        animation->Play("EmojiListOut");
    }
}

// The player's own emoji appears at once, without waiting for the network, and the index is sent
// afterwards. Resetting emojiTime gives a second click during display the full duration again.
void BattlePvp::OnClickOneEmoji(int32_t index) {
    emojiTime = EmojiTime;
    ShowEmoji(index);
    if (auto* animation = EmojiList ? EmojiList->GetComponent<engine::Animation>() : nullptr)
        animation->Play("EmojiListOut");
    if (EmojiToggle) EmojiToggle->SetIsOn(false);
    if (NetManager::Instance) {
        SprotoType::SendEmoji::request request;
        request.emoji(index);
        NetManager::Instance->Send(request);
    }
}

// The sprite is read from the list's own child, so the bubble shows the same picture as the
// button. An index out of range, or a child without an image, gives an empty name.
std::string BattlePvp::EmojiSprite(int32_t index) const {
    if (!EmojiList || index < 0 || index >= EmojiList->transform()->childCount()) return {};
    engine::GameObject* child = EmojiList->transform()->GetChild(index)->gameObject();
    auto* image = child->GetComponent<engine::Image>();
    return image ? image->spriteName() : std::string();
}

void BattlePvp::ShowEmoji(int32_t index) {
    Show(Emoji.get(), true);
    ShowSprite(EmojiImage.get(), EmojiSprite(index));
}

void BattlePvp::OnEmojiNotify(int32_t index) {
    // The index arrives from the network and is checked before the bubble opens; otherwise an
    // unknown one would open the opponent's bubble with an empty sprite name.
    if (!EmojiList || index < 0 || index >= EmojiList->transform()->childCount()) {
        base::LogWarning(base::Format("the opponent's emoji {0} is not in the emoji list: ignored", index));
        return;
    }
    opponentEmojiTime = EmojiTime;
    ShowOpponentEmoji(index);
}

void BattlePvp::ShowOpponentEmoji(int32_t index) {
    Show(OpponentEmoji.get(), true);
    ShowSprite(OpponentEmojiImage.get(), EmojiSprite(index));
}

// Both bubbles count down in frame time whether or not the battle is alive; only the spawn
// countdown reads the simulation and needs LiveBattle. A bubble with 0.02 s left and a frame of
// 0.03 s reaches -0.01 and is hidden in that frame.
void BattlePvp::Update() {
    const float dt = engine::Time::deltaTime();
    if (Emoji && Emoji->activeSelf()) {
        emojiTime -= dt;
        if (emojiTime <= 0) Emoji->SetActive(false);
    }
    if (OpponentEmoji && OpponentEmoji->activeSelf()) {
        opponentEmojiTime -= dt;
        if (opponentEmojiTime <= 0) OpponentEmoji->SetActive(false);
    }
    if (LiveBattle()) ShowSpawnCountdown(SpawnMonsterTime.get(), *battle);
}

void BattlePvp::ShowPropEffect(int32_t flyKind, int32_t itemId) { StartFlight(FlyObjModel.get(), flyKind, itemId); }

// Passes false for campaign, so SwitchOn skips the state log and the AlisSpecial call; the rest
// matches the campaign page.
void BattlePvp::OnClickRobbitOFF() {
    if (!battleController || !LiveBattle() || !AutoPlaySwitch::SwitchOn(*battleController, *battle, false)) return;
    ShowW(Button_RobbitOFF.get(), false);
    ShowW(Button_RobbitON.get(), true);
}

void BattlePvp::OnClickRobbitON() {
    ShowW(Button_RobbitOFF.get(), true);
    ShowW(Button_RobbitON.get(), false);
    if (LiveBattle()) AutoPlaySwitch::SwitchOff(*battle);
}

// ---- the campaign replay page ----

void BattleReplayPve::Init(BattleController& screen) {
    battle = screen.battle;
    const BattleInfo* info = screen.battleInfo;
    const BattleType type = info ? info->BattleType : BattleType::Pvp;
    const bool serves =
        info && info->IsReplay &&
        (type == BattleType::Pve || type == BattleType::Endless || type == BattleType::EndlessLadder ||
         type == BattleType::DailyZone || type == BattleType::Invade || type == BattleType::ClimbingTower);
    if (!serves) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // Stored only once the page serves the battle: on a page that never did, LiveBattle finds no
    // controller and returns null.
    battleController = &screen;
    BattleCommonUI* hub = screen.BattleCommonUI;
    const bool plate = !CleanWave(*battle);
    ShowW(BattleWavePlate.get(), plate);
    if (!hub) return;
    // Handed over only when shown, so with clean waves the hub's plate pointer keeps its previous
    // value.
    if (plate) hub->BattleWavePlate = BattleWavePlate.get();
    hub->BattlePauseSpeed = BattlePauseSpeed.get();
    hub->BattleMapLimitNode = BattleMapLimitNode.get();
    hub->BattleUnitSkill = BattleUnitSkill.get();
    hub->GoldText = GoldText.get();
    hub->MovePointText = MovePointText.get();
    hub->LifeText = LifeText.get();
    hub->TipsNoMP = TipsNoMP.get();
    hub->BattleWaveInfo = BattleWaveInfo.get();
}

// The time left is recomputed from the battle's current frame, not counted down locally, so it
// follows the replay at whatever speed the frames advance.
void BattleReplayPve::Update() {
    if (!LiveBattle() || !battle->BattleInfo || !battle->BattleInfo->IsReplay || !ReplayTimeText) return;
    ReplayTimeText->SetText(ReplayTimeLeft(battle->BattleInfo->LastFrameID(), battle->Frame()));
}

// ---- the PvP replay page ----

void BattleReplayPvp::Awake() {
    // The controller and side are looked up at click time, since Awake wires the buttons
    // independently of Init, which stores the controller. Each listener keeps its own copy of the
    // lambda, so nothing refers to this local after Awake returns.
    auto report = [this](bool own) {
        BattleController* screen = battleController;
        const Battle* side = screen ? (own ? screen->battle : screen->opponentBattle) : nullptr;
        if (screen && screen->VideoReport && side && side->BattleInfo) screen->VideoReport->Init(*side->BattleInfo);
    };
    if (ReportButton) ReportButton->onClick.AddListener([report] { report(true); }, Life());
    if (OpponentReportButton) OpponentReportButton->onClick.AddListener([report] { report(false); }, Life());
}

void BattleReplayPvp::Init(BattleController& screen) {
    battle = screen.battle;
    const BattleInfo* info = screen.battleInfo;
    if (!info || !info->IsPvp() || !info->IsReplay) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    battleController = &screen;
    // Both sides are kept because a replay shows two full sets of widgets; the opponent's gold,
    // move points, skills and props go to the hub alongside the player's own.
    opponentBattle = screen.opponentBattle;
    if (BattleCommonUI* hub = screen.BattleCommonUI) {
        hub->GoldText = GoldText.get();
        hub->MovePointText = MovePointText.get();
        hub->BattlePauseSpeed = BattlePauseSpeed.get();
        hub->BattleUnitSkill = BattleUnitSkill.get();
        hub->OpponentBattleUnitSkill = OpponentBattleUnitSkill.get();
        hub->PropBattle = PropBattle.get();
        hub->OpponentPropBattle = OpponentPropBattle.get();
        hub->OpponentGoldText = OpponentGoldText.get();
        hub->OpponentMovePointText = OpponentMovePointText.get();
        hub->BattlePvpPlayer = BattlePvpPlayer.get();
        hub->OpponentBattlePvpPlayer = OpponentBattlePvpPlayer.get();
        hub->BattleWaveInfo = BattleWaveInfo.get();
    }
    if (BattleTipsMeInPvp && battle) BattleTipsMeInPvp->Init(*battle);
    if (OpponentBattleTipsMeInPvp && opponentBattle) OpponentBattleTipsMeInPvp->Init(*opponentBattle);
}

// Both texts are driven by the player's own battle; the opponent's is not read here.
void BattleReplayPvp::Update() {
    if (!LiveBattle() || !battle->BattleInfo) return;
    if (battle->BattleInfo->IsReplay && ReplayTimeText)
        ReplayTimeText->SetText(ReplayTimeLeft(battle->BattleInfo->LastFrameID(), battle->Frame()));
    ShowSpawnCountdown(SpawnMonsterTime.get(), *battle);
}

void BattleReplayPvp::ShowPropEffect(int32_t flyKind, int32_t itemId) {
    StartFlight(FlyObjModel.get(), flyKind, itemId);
}
