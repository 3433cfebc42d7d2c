#include "battle/sim/battle/BattleUpdate.h"

#include "battle/sim/battle/Battle.h"

BattleUpdate::~BattleUpdate() {
    for (Battle* b : battleList)
        if (b->Stepper == this) b->Stepper = nullptr;
}

void BattleUpdate::Init(Battle* battle, Battle* opponentBattle, std::function<double()> debugClock) {
    for (Battle* b : battleList)
        if (b->Stepper == this) b->Stepper = nullptr;
    battleList.clear();
    if (battle) battleList.push_back(battle);
    if (opponentBattle) battleList.push_back(opponentBattle);
    // Two entries: the lower uid first; equal uids keep the order given.
    if (battleList.size() == 2 && battleList[1]->BattleInfo->Playerinfo.uid < battleList[0]->BattleInfo->Playerinfo.uid)
        std::swap(battleList[0], battleList[1]);
    for (Battle* b : battleList) b->Stepper = this;
    frameLen = static_cast<float>(BattleDefine::FrameLen);
    m_debugClock = std::move(debugClock);
}

void BattleUpdate::UpdateBattle() {
    for (Battle* battle : battleList) {
        if (InnerUpdate)
            battle->InnerUpdate();
        else
            battle->Update();
    }
}

void BattleUpdate::UpdateBattleView(float interpolation) {
    for (Battle* battle : battleList) battle->UpdateView(interpolation);
}

float BattleUpdate::CatchUpTimeScale(int32_t received, int32_t reachedFrame) {
    const int32_t reached = reachedFrame / BattleDefine::NetFrame();
    const int64_t ahead = static_cast<int64_t>(received) - reached;
    if (ahead >= 2) {
        int64_t scale = ahead / 10;
        if (scale < 2) scale = 2;
        if (scale > 10) scale = 10;
        return static_cast<float>(scale);
    }
    return ahead == 0 ? 0.5f : 1.0f;
}

void BattleUpdate::Update(float deltaTime, float unscaledDeltaTime) {
    if (!enabled || battleList.empty()) return;
    // 1. A paused first battle stops the clocks: resuming runs no burst of frames.
    if (battleList[0]->Pause()) return;
    const double start = m_debugClock ? m_debugClock() : 0.0;
    // 3. - 4. Every due frame, in single precision as the engine's clock runs. A result inside a
    // burst disables the stepper: the burst ends with it, or a slow engine frame would step the
    // side still running past the end (a live state that its replay never reaches).
    accumilatedTime += deltaTime;
    if (accumilatedTime > nextGameTime) {
        do {
            UpdateBattle();
            nextGameTime += frameLen;
        } while (enabled && accumilatedTime > nextGameTime);
    }
    // 5. In (0, 1]: how far the engine clock has run into the next logic frame.
    const float interpolation = (accumilatedTime + frameLen - nextGameTime) / frameLen;
    UpdateBattleView(interpolation);
    // 6. Debug timing, sampled once a second of unscaled time.
    if (m_debugClock) {
        time += unscaledDeltaTime;
        if (time > 1.0f) {
            BattleDeltaTime = static_cast<int64_t>((m_debugClock() - start) * 1000.0);
            time = 0.0f;
        }
    }
    // 7. Live player-versus-player: catch up with, or wait for, the relayed inputs.
    Battle& first = *battleList[0];
    const BattleInfo& info = *first.BattleInfo;
    if (!info.IsPvp() || info.IsPvr() || info.IsReplay) return;
    // The frame entries of the input log: the network frames whose inputs have arrived.
    const auto received = static_cast<int32_t>(info.BattleRecord->Inputs.size());
    first.Fx->SetTimeScale(CatchUpTimeScale(received, first.Frame()));
}
