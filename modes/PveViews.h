#pragma once
// The screens the PvE mode manager refreshes directly. Each screen implements its view and
// registers it with PveSystem for the whole life of its object (panels exist while closed);
// nullptr removes it. Without a view the manager refreshes nothing.
#include <cstdint>
#include <optional>

#include "protocol/battle/campaign.h"

namespace engine {
class GameObject;
}  // namespace engine

// The main screen over the campaign map.
class PveMainScreenView {
public:
    virtual ~PveMainScreenView() = default;
    // Redraws every check point icon of the campaign map.
    virtual void RefreshCheckPoint() = 0;
};

// The prepare window of a campaign level.
class PvePrepareView {
public:
    virtual ~PvePrepareView() = default;
    // While the panel is shown: what it takes only then is not handed to it otherwise (a view that
    // is no panel, a test's, is always shown).
    virtual bool IsShown() const { return true; }
    // A sweep reply other than a refusal, whole.
    virtual void OnSweepDone(const SprotoType::PveBattleSweep::response& reply) = 0;
};

// The cloud layer of the campaign map, which knows which chapters the player has seen unlocked.
class PveMapCloudView {
public:
    virtual ~PveMapCloudView() = default;
    virtual bool IsUnlockedByChapterId(int32_t chapter) const = 0;
    // The chapter records of the map (its root), built once when the map's icons are placed.
    virtual void Load(engine::GameObject& root) = 0;
    // The chapter whose fog can be lifted now, if any.
    virtual std::optional<int32_t> GetCanUnlockCloud() const = 0;
    virtual void UnlockBigLevel(int32_t chapter) = 0;
    // The fog glides to the chapter's place over the duration (seconds).
    virtual void MoveCloud(int32_t chapter, float duration) = 0;
    // Chapters below 2 are always open.
    virtual bool IsUnlocked(int32_t chapter) const = 0;
};

// The ladder prepare window (PrepareLadder): its own place, its rank reward and its list follow
// the ladder's rank replies; its best wave marks the wave rewards reached.
class PveLadderView {
public:
    virtual ~PveLadderView() = default;
    virtual void SplashRankReward() = 0;
    virtual void SplashRank() = 0;
    // Reloads the rank list of the level (-1: the ladder).
    virtual void LoadBranchIcon(int32_t level) = 0;
    // The best wave the player reached on the shown ladder level.
    virtual int32_t SelfWaveNum() const = 0;
};
