// The battle screen's end flow: the death scene after the own side's game result, then by battle
// kind the mode's end request, the task points and the statistics; and the restart, the replay
// and the clean-up of a battle's scene objects.
#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "battle/ai/DefenseAI.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleScores.h"
#include "battle/session/PropSystem.h"
#include "battle/session/StatSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/session/panels/BattleGuideView.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "pvp/PvpSystem.h"
#include "tutorial/GuideManager.h"

namespace {

using table::BattleType;

// Adds points to the task list and, when inBattlePass is set, to the battle pass as well. A system
// without an instance is skipped, so the other one still gets its points.
void AddDaily(EnumDailyTaskType task, int32_t amount, bool inBattlePass) {
    if (TaskSystem::Instance) TaskSystem::Instance->AddDailyTaskPoint(task, amount);
    if (inBattlePass && BattlePassSystem::Instance) BattlePassSystem::Instance->AddDailyTaskPoint(task, amount);
}

void AddChallenge(EnumChallengeTask task, int32_t amount) {
    if (BattlePassSystem::Instance) BattlePassSystem::Instance->AddChallengeTaskPoint(task, amount);
}

// Id of the checkpoint battle held by BattleSystem, or 0 when there is no system or no such
// battle. Restart puts it in its campaign and invasion requests.
int32_t CheckPointId() {
    const BattleSystem* battles = BattleSystem::Instance;
    return battles && battles->m_check_point_battle ? battles->m_check_point_battle->id : 0;
}

// The RtsCamera sits on the same object as the scene's game camera. A missing scene or camera
// gives null, so callers must test the result.
RtsCamera* BattleCamera() {
    BattleScene* scene = BattleScene::Latest().get();
    return scene && scene->GameCamera ? scene->GameCamera->gameObject()->GetComponent<RtsCamera>() : nullptr;
}

// The first of that name among the descendants, breadth by breadth.
engine::Transform* FindDescendant(engine::Transform* t, std::string_view name) {
    if (!t) return nullptr;
    // The direct children are compared before a subtree is entered; then the subtrees are searched
    // one after another. A deep match under the first child therefore wins over a shallower one
    // under the second. The start transform itself is not compared.
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (engine::Transform* found = FindDescendant(t->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

// Entry of the end flow: result is -1 when the own side lost and 1 when it won. endStep tells how
// far the flow has come: 1 from here, 2 after the end of the frame, 3 once the mode's end is due,
// and -1 when the flow has finished or stopped early.
void BattleController::OnGameResult(int32_t result) {
    engine::Time::SetTimeScale(1);
    ClearPokedexTips();
    endStep = 1;
    StartCoroutine(OpenEnd(result));
}

// Runs as a coroutine, so the battle can go away while it is suspended. That is why BattleAlive()
// is asked again after each wait, before battle or battleInfo is touched, and why the early exits
// set endStep to -1 as the normal end does.
engine::Routine BattleController::OpenEnd(int32_t result) {
    // Step 1.
    if (OptionButton) OptionButton->gameObject()->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    // Step 2.
    endStep = 2;
    if (!BattleAlive()) {
        endStep = -1;
        co_return;
    }
    // A test battle leaves straight for the scene load of its own battle type: no death scene, no
    // end request, no task points and no statistics.
    if (battleInfo->IsTest) {
        endStep = -1;
        CloseSelf();
        UIManager::Open(ScenesLoadArgs{.type = battleInfo->BattleType});
        co_return;
    }
    ::Hero* loser = nullptr;
    // The loser is the own hero after -1 and the opponent's hero after a won PvP battle. A won
    // battle against monsters has no losing hero, so loser stays null and the flow goes on to step
    // 3 without the three-second scene.
    if (result == -1)
        loser = battle->Hero;
    else if (result == 1 && battleInfo->IsPvp() && battleInfo->OpponentBattle)
        loser = battleInfo->OpponentBattle->Hero;
    if (loser && loser->View) {
        loser->View->PlayState(table::AnimState::death, 1);
        if (battle->Fx) battle->Fx->PlaySound("ha_death", false);
        // The camera turns to the fallen hero only if its view is a UnitViewComponent, since the
        // position comes from that component's transform. With another kind of view the death
        // state and the sound still play.
        if (auto* view = dynamic_cast<UnitViewComponent*>(loser->View))
            if (RtsCamera* camera = BattleCamera()) camera->LookAt = view->transform()->position();
        deathScene = true;
        co_await engine::WaitForSeconds(3.0f);
        if (!BattleAlive()) {
            endStep = -1;
            co_return;
        }
    }
    // Step 3.
    endStep = 3;
    // Set a second time because the time scale may have been changed during the wait above.
    engine::Time::SetTimeScale(1);
    EndByKind(result);
    StatSystem::Stat(*battle);
    endStep = -1;
}

// Sorts the ended battle by kind. PvP is dealt with first and returns in each of its branches;
// then come replays, then battle types without an end request, and last the modes that report to
// the server and wait for a reply under the overlay.
void BattleController::EndByKind(int32_t result) {
    Battle& own = *battle;
    BattleInfo& info = *battleInfo;
    const int32_t killed = own.StatBattleEnd ? own.StatBattleEnd->killedMonsterCnt : 0;
    if (info.IsPvp()) {
        // The winner goes out as a player uid. It stays 0 when the result is neither -1 nor 1, or
        // when the battle was lost but no opponent battle is there to take the uid from.
        int64_t winner = 0;
        if (result == -1 && info.OpponentBattle) winner = info.OpponentBattle->BattleInfo->Playerinfo.uid;
        if (result == 1) winner = info.Playerinfo.uid;
        // A replay returns before the request and the task points, so watching a battle again
        // neither reports nor counts it.
        if (info.IsReplay) {
            UIManager::Open(BattleEndPvpReplayArgs{.battle = &own});
            return;
        }
        // A PvP battle played while a PvP guide is set shows its result screen at once, with the
        // result passed along, and sends nothing to the PvP system.
        if (GuideManager::Instance && GuideManager::Instance->pvp_guide_id != 0) {
            UIManager::Open(BattleEndArgs{.type = BattleType::Pvp, .battle = &own, .gameState = result});
            return;
        }
        if (PvpSystem::Instance) PvpSystem::Instance->CSPvpBattleResult(own, winner, info.Result);
        AddDaily(EnumDailyTaskType::KillEnemy, killed, true);
        AddChallenge(EnumChallengeTask::PvpUseProp, PropSystem::Instance ? PropSystem::Instance->UsePropCount : 0);
        return;
    }
    // Must stay above the kill count below, or each viewing of a replay would add its kills to the
    // daily tasks again.
    if (info.IsReplay) {
        UIManager::Open(BattleEndArgs{.type = info.BattleType, .battle = &own});
        return;
    }
    AddDaily(EnumDailyTaskType::KillEnemy, killed, true);
    const int32_t modeArg = BattleFunc::GetModeArg(info.Mode);
    // A battle without a BattleResult counts as three stars, so the tests on stars below take it
    // as won.
    const int32_t stars = own.BattleResult ? own.BattleResult->Star() : 3;
    // Waves are reported counting from 1: a CurWave() of 4 goes out as 5. Without a spawn manager
    // the wave is 1.
    const int32_t wave = own.SpawnManager ? own.SpawnManager->CurWave() + 1 : 1;
    PveSystem* pve = PveSystem::Instance;
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    // Only a request that goes out has a reply to close the waiting overlay; a battle of a type
    // without one (the museum's, any other) opens the result screen at once, as a replay does.
    const BattleType type = info.BattleType;
    const bool sends = type == BattleType::Pve || type == BattleType::Endless || type == BattleType::EndlessLadder ||
                       type == BattleType::Invade || type == BattleType::DailyZone || type == BattleType::Dungen ||
                       type == BattleType::ClimbingTower;
    // Stands before the test on sends, so the use of the robot also counts for battle types that
    // report nothing. robotUsed is kept in the controller and goes into the campaign request
    // below.
    if (auto* ai = dynamic_cast<DefenseAI*>(own.DefenseAI.get()); ai && ai->UsedAI) {
        AddChallenge(EnumChallengeTask::UseRobbit, 1);
        robotUsed = true;
    }
    if (!sends) {
        UIManager::Open(BattleEndArgs{.type = type, .battle = &own});
        return;
    }
    // The overlay goes up before the request is sent. AwaitEndReply, started at the end, takes an
    // overlay that is still up as the sign that no reply has come.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
    switch (type) {
        case BattleType::Pve: {
            const table::CheckPointDefine* point = own.Config().GetCheckPointByid(modeArg, nullptr);
            const int32_t waves = point ? point->WaveCount : 0;
            // A battle with at least one star reports all waves of the checkpoint; a lost one
            // reports the wave it got to, held within the table's count. With 10 waves, a loss in
            // wave 7 gives 7 and a wave of 12 gives 10. The inner max keeps the upper bound from
            // falling below 0, which std::clamp does not allow.
            const int32_t reached = stars >= 1 ? waves : std::clamp(wave, 0, std::max(waves, 0));
            // True as well when the hero or its Prop is missing; otherwise life must equal the
            // maximum exactly.
            const bool fullLife = !own.Hero || !own.Hero->Prop || own.Hero->Prop->Life == own.Hero->Prop->MaxLife;
            if (pve)
                pve->CSPveBattleEnd(modeArg, stars > 0, BattleScores::PveCampaignScore(own), info.Result, reached,
                                    fullLife, robotUsed);
            // Counted after every campaign battle, lost ones too, as the server side expects to be
            // confirmed.
            AddDaily(EnumDailyTaskType::WonPveBattle, 1, true);
            // The difficulty adds a task of its own on top of the general one above, so a battle
            // of difficulty 3 counts for both. Without a table row the value is 0 and nothing is
            // added.
            switch (point ? point->Difficult : 0) {
                case 2: AddDaily(EnumDailyTaskType::WonNorPveBattle, 1, true); break;
                case 3: AddDaily(EnumDailyTaskType::WonDifPveBattle, 1, true); break;
                case 4: AddDaily(EnumDailyTaskType::WonHellPveBattle, 1, true); break;
                default: break;
            }
            // A second time, in the task list only (to be confirmed with the server side).
            AddDaily(EnumDailyTaskType::KillEnemy, killed, false);
            if (robotUsed && TaskSystem::Instance)
                TaskSystem::Instance->AddPoint(static_cast<int32_t>(TaskType::UseRobot), 1, 0);
            break;
        }
        case BattleType::Endless:
        case BattleType::EndlessLadder:
            if (pve) pve->CSPveBranchBattleEnd(modeArg, wave, BattleScores::PveEndlessScore(own), info.Result);
            // The task is for joining, so it counts whatever the result. The two endless types
            // share the request above but have separate tasks.
            AddDaily(type == BattleType::Endless ? EnumDailyTaskType::JoinEndlessBattle
                                                 : EnumDailyTaskType::JoinEndlessLadderBattle,
                     1, true);
            break;
        case BattleType::Invade:
            // The invasion is named by the id that PveSystem holds, not by the mode argument the
            // campaign request uses.
            if (pve) pve->CSInvadeBattleEnd(pve->m_invade_pve_id, stars > 0, info.Result, false);
            // A second time, in the task list only (to be confirmed with the server side).
            AddDaily(EnumDailyTaskType::KillEnemy, killed, false);
            break;
        case BattleType::DailyZone:
            // The win goes out as 1 or 0, not as the number of stars. Unlike the endless tasks,
            // the daily task below needs a win.
            if (zones) zones->SendDailyBattleEnd(info.Result, stars > 0 ? 1 : 0);
            if (stars >= 1) AddDaily(EnumDailyTaskType::DailyBattleWon, 1, true);
            break;
        case BattleType::Dungen:
            if (pve) pve->CSDungenBattleEnd(wave, BattleScores::DungenScore(own), info.Result);
            break;
        case BattleType::ClimbingTower:
            if (pve) pve->CSClimbingTowerBattleEnd(modeArg, stars, BattleScores::PveCampaignScore(own), info.Result);
            break;
        default: break;
    }
    // Started for each type that got this far, so the overlay cannot stay up without end if no
    // reply arrives.
    StartCoroutine(AwaitEndReply());
}

// Watches over the end request. The wait runs in real time, so the game's time scale does not
// stretch it. If the overlay is down, the result screen is open or the battle record is gone,
// there is nothing left to offer.
engine::Routine BattleController::AwaitEndReply() {
    co_await engine::WaitForSecondsRealtime(kEndReplyLimit);
    UIManager* ui = UIManager::Instance;
    const bool waiting = ui && ui->m_obj_waiting && ui->m_obj_waiting->activeSelf();
    if (!waiting || UIManager::IsOpened(UIPanel::BattleEnd) || !battleInfo) co_return;
    base::LogWarning("the battle's end has had no reply: offered to send it again or to leave");
    // The overlay comes down before the dialog opens; sending again puts it back up.
    ui->SetActiveWaiting(false);
    ++endReplyOffers;
    // Copied so that the cancel callback needs nothing from this controller and still works if the
    // controller has gone by then. The ok callback does use this, hence the life token it tests
    // first.
    const BattleType type = battleInfo->BattleType;
    engine::LifeToken life = Life();
    UIManager::Open<WinTwoButtonController>({.type = 1,
                                             .info = "Battle_End_No_Reply",
                                             .ok =
                                                 [this, life] {
                                                     // A late reply may have shown the result
                                                     // meanwhile: nothing to send again then.
                                                     if (!life.Alive() || UIManager::IsOpened(UIPanel::BattleEnd))
                                                         return;
                                                     if (PveSystem::Instance) PveSystem::Instance->ResendLastEnd();
                                                     if (UIManager::Instance)
                                                         UIManager::Instance->SetActiveWaiting(true);
                                                     // A new wait begins with each repeat, so the offer
                                                     // comes back as long as no reply arrives and the
                                                     // player keeps choosing to send again.
                                                     StartCoroutine(AwaitEndReply());
                                                 },
                                             .cancel =
                                                 [type] {
                                                     if (!UIManager::IsOpened(UIPanel::BattleEnd)) SaveAndLeave(type);
                                                 },
                                             .ok_text = "Battle_End_Send_Again",
                                             .cancel_text = "Battle_End_Leave"});
}

// Uses no battle state, just the type it is given. Without a type the scene load gets
// BattleType::None.
void BattleController::SaveAndLeave(std::optional<BattleType> type) {
    // The request that asks the server to keep the battle in progress; it has no body.
    constexpr int32_t kSaveUnfinishBattleLog = 1504;
    // The scene switch's jump to the screen the battle was started from.
    constexpr int32_t kJumpBack = 3;
    if (NetManager::Instance) NetManager::Instance->SendToServer(nullptr, kSaveUnfinishBattleLog);
    UIManager::CloseAll();
    UIManager::Open(ScenesLoadArgs{.type = type.value_or(BattleType::None), .jumpId = kJumpBack});
}

// The order matters. The record is fetched and wasOver is read while the battle still stands; then
// the scene objects go, the server is told, the panels close, the sides are released and the load
// starts. The local shared pointer keeps the record alive after the sides have let go of it.
void BattleController::Restart() {
    std::shared_ptr<::BattleInfo> info = OwnInfo();
    if (!info) {
        base::LogError("a restart without a battle");
        return;
    }
    const bool wasOver = !BattleAlive() || battle->IsOver;
    CleanBattle(false);
    // A replay runs again from its unchanged record: no Restart() on it and no request to the
    // server.
    if (!info->IsReplay) {
        info->Restart(GameTime::GameSystemTime());
        // Read after info->Restart(), so the server is sent the seed the record holds for the new
        // run.
        const int32_t seed = info->RandomSeed;
        const int32_t modeArg = BattleFunc::GetModeArg(info->Mode);
        PveSystem* pve = PveSystem::Instance;
        DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
        // A restart after an ended invasion starts it as a campaign battle (to be confirmed with
        // the server side).
        if (!wasOver || info->IsPvp()) {
            // A battle broken off midway sends its mode's restart request, while the other branch
            // asks for a new start of one that had ended. Types without a case of their own use
            // the campaign request.
            switch (info->BattleType) {
                case BattleType::Invade:
                    if (pve) pve->CSInvadeBattleRestart(CheckPointId(), seed);
                    break;
                case BattleType::DailyZone:
                    if (zones) zones->CSInstanceZoneBattleRestart(seed);
                    break;
                case BattleType::ClimbingTower:
                    if (pve) pve->CSClimbingTowerRestart(modeArg, seed);
                    break;
                default:
                    if (pve) pve->CSPveBattleRestart(CheckPointId(), seed);
                    break;
            }
        } else {
            switch (info->BattleType) {
                case BattleType::DailyZone:
                    if (zones) zones->ReSendDailyStart(seed);
                    break;
                case BattleType::ClimbingTower:
                    if (pve) pve->CSClimbingTowerBattleStart(modeArg, seed);
                    break;
                default:
                    if (pve) pve->CSPveBattleStart(CheckPointId(), seed, info->BattleType, *info);
                    break;
            }
        }
    }
    UIManager::CloseAll();
    ReleaseSides();
    UIManager::Open(BattleLoadArgs{.self = info});
}

// The mark is set on the record itself. It makes EndByKind show the result without a request or
// points, and makes Restart leave the server out.
void BattleController::Replay(const std::shared_ptr<::BattleInfo>& info) {
    if (!info) return;
    info->IsReplay = true;
    UIManager::CloseAll();
    ReleaseSides();
    UIManager::Open(BattleLoadArgs{.self = info});
}

// Removes the battle's objects from the scene but leaves the sides in place. The guard lets it act
// only when side 0 of the running scene is this screen's battle.
void BattleController::CleanBattle(bool unloadResources) {
    BattleScene* scene = BattleScene::Latest().get();
    // Only this screen's battle, once.
    if (!BattleAlive() || !scene || !scene->RootGo || !scene->Run || scene->Run->SideCount() == 0 ||
        &scene->Run->Side(0) != battle)
        return;
    Battle& own = *battle;
    // The guide lets go of the scene before it goes.
    GuideView().LetGo();
    engine::Object::DestroyImmediate(scene->RootGo);
    // Clearing the pointer is what makes a second call return at the guard above.
    scene->RootGo = nullptr;
    if (engine::Transform* pool = FindDescendant(transform(), "UIPool"))
        engine::Object::DestroyImmediate(pool->gameObject());
    // Done after the objects are destroyed, since assets they still used would not count as
    // unused. Restart passes false, so the loaded bundles stay for the next run.
    if (unloadResources) {
        if (ResManager::Instance) ResManager::Instance->UnLoadAllAssetBundleWithoutMainfestAndCommonMap(true);
        engine::Resources::UnloadUnusedAssets();
    }
    own.BattleLog->Stop();
    if (engine::GameObject* tips = TipsAddGoldPosition()) {
        engine::Transform* parent = tips->transform();
        // Runs backwards because DestroyImmediate takes the child out at once and moves later ones
        // down an index. Counting up would skip every second child.
        for (int32_t i = parent->childCount() - 1; i >= 0; --i)
            engine::Object::DestroyImmediate(parent->GetChild(i)->gameObject());
    }
    // The sides stay until the screen has closed (ReleaseSides) or the next load replaces them.
    m_subscriptions.clear();
}

void BattleController::ReleaseSides() {
    // A restart or replay makes new sides from the same record, which a side still holds.
    BattleScene* scene = BattleScene::Latest().get();
    if (!scene || !scene->Run) return;
    // Cleared before the run is let go, so that BattleSystem does not keep pointing to a side that
    // no longer exists.
    if (BattleSystem::Instance) BattleSystem::Instance->m_battle = nullptr;
    scene->Run.reset();
}

// Finds the shared owner of the record this screen shows: from side 0 while the battle runs, else
// from BattleSystem if it holds the very same record. Null means that neither does, and Restart
// then gives up.
std::shared_ptr<::BattleInfo> BattleController::OwnInfo() const {
    BattleScene* scene = BattleScene::Latest().get();
    if (BattleAlive() && scene && scene->Run && scene->Run->SideCount() > 0 && &scene->Run->Side(0) == battle)
        return scene->Run->SharedInfo(0);
    if (BattleSystem::Instance && BattleSystem::Instance->BattleInfo.get() == battleInfo)
        return BattleSystem::Instance->BattleInfo;
    return nullptr;
}
