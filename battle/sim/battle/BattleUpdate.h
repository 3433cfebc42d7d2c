#pragma once
// The fixed-step stepper: turns the engine's variable frame time into whole logic frames of
// FrameLen for the one battle of a side, or the two battles of a player-versus-player match, and
// after each engine frame tells the battles how far the engine clock has run into the next logic
// frame, so that views are drawn between two logic positions.
//
// It lives on the battle's root object; the engine-facing component above this library calls
// Update once per engine frame with the engine's frame time (already limited by the engine's
// maximum delta, then scaled by the global time scale) and the unscaled one. The clocks are
// engine-side floats: they only decide how many logic frames run; no logic quantity is computed
// from them. Every due frame runs: there is no cap, since resume fast-forward and the
// player-versus-player catch-up rely on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Battle;

class BattleUpdate {
public:
    BattleUpdate() = default;
    // The battles forget a stepper that goes before them.
    ~BattleUpdate();
    BattleUpdate(const BattleUpdate&) = delete;
    BattleUpdate& operator=(const BattleUpdate&) = delete;

    // The battles and the opponent's (or none), stepped in ascending order of the players' uid
    // (equal uids keep the order given). `debugClock`, when given, answers seconds of a real clock
    // and turns the debug timing of the stepping on.
    void Init(Battle* battle, Battle* opponentBattle = nullptr, std::function<double()> debugClock = {});

    // One engine frame.
    void Update(float deltaTime, float unscaledDeltaTime);

    // One logic frame of every battle in list order.
    void UpdateBattle();
    void UpdateBattleView(float interpolation);

    // The frame time the engine hands to Update: the real frame time limited by the engine's
    // maximum delta first, then scaled (so a long pause gives at most maxDelta x scale).
    static float EngineFrameTime(float realDelta, float maximumDelta, float timeScale) {
        return (realDelta > maximumDelta ? maximumDelta : realDelta) * timeScale;
    }

    // The global time scale the live player-versus-player catch-up asks for: 2 to 10 when behind
    // the received inputs, 0.5 when every received frame is used up, else 1.
    static float CatchUpTimeScale(int32_t received, int32_t reachedFrame);

    // Expires when this stepper goes: an engine component that drives it holds this, since the
    // stepper may go (with the run that owns it) before the scene object the component is on.
    std::weak_ptr<const int> Life() const { return m_life; }

    std::vector<Battle*> battleList;
    // Fast-forward: step every battle even while it is paused.
    bool InnerUpdate = false;
    float accumilatedTime = 0.0f;
    float nextGameTime = 0.0f;
    float frameLen = 0.0f;
    // Switched off by the end of a battle: no further frames run and views stay where they are.
    bool enabled = true;
    // Debug timing: unscaled time since the last sample and the last sample in milliseconds.
    float time = 0.0f;
    int64_t BattleDeltaTime = 0;

private:
    std::function<double()> m_debugClock;
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
