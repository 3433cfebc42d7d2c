#pragma once
// The tutorial's hooks inside one battle side. Every battle the loading makes gets one (its maker
// is installed by the battle loading); replays and tools keep the silent slot. The guide manager's
// steps and the graph runner reach it through the battle of the battle session.
//
//   wait hooks    subscribe one handler each (owned here, so it ends with the battle) and run the
//                 shared done action when their condition is met, inside the logic frame
//   direct hooks  write battle state themselves, outside the input log: a battle that used them
//                 is reproduced only with the same calls at the same frames
//   input/view    act through the battle screen's view (GuideManager::BattleView())
//
// Unlike the other view slots, the direct hooks change the battle by design.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/Event.h"
#include "base/FixVector2.h"
#include "base/LifeToken.h"
#include "battle/sim/setup/BattleViewSlots.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"

class Battle;
class Tower;
class Monster;
class GuideManager;
namespace engine {
class GameObject;
struct Gesture;
}  // namespace engine

class BattleGuide : public IBattleGuide {
public:
    using Done = std::function<void()>;
    using OnTouchUp = std::function<void(const engine::Gesture&)>;
    // The monster definition id TechSkill1 takes as its boss, the hero id whose misses it cancels,
    // the skill action SpawnBoss gives the hero's first skill.
    static constexpr int32_t kTeachBossId = 54;
    static constexpr int32_t kTeachHeroId = 3;
    static constexpr int32_t kBossSkillAction = 3903201;

    explicit BattleGuide(Battle& battle);
    ~BattleGuide() override;
    BattleGuide(const BattleGuide&) = delete;
    BattleGuide& operator=(const BattleGuide&) = delete;

    // The maker for BattleViews::BattleGuide.
    static std::unique_ptr<IBattleGuide> Make(Battle& battle);
    // The guide of a battle, nullptr for none or a battle made without one.
    static BattleGuide* Of(Battle* battle);

    // ---- forbidden cells ------------------------------------------------------------------
    void ForbidBuild(std::vector<FixVector2> cells, Done refused);
    void ClearForbidBuild();
    bool BuildInForbidPosition(int32_t x, int32_t y) const override;

    // ---- waits ----------------------------------------------------------------------------
    void TechBuildTower(int32_t id, Done done);
    // False (logged, nothing set up) without the battle input to watch.
    bool TechMoveHero(Done done);
    void WaitWaveEnd(int32_t wave, Done done);
    void WaitMonsterSpawn(int32_t monsterID, Done done);
    void TechSkill2(Done done);
    // False (logged, nothing set up) in a battle without an item bar.
    bool WaitPropUsed(Done action);
    // Starts the routine on the guide manager; it releases the manager's `waiting`.
    void BossNear(int32_t dist);

    // ---- direct ---------------------------------------------------------------------------
    void TechSkill1();
    // The graph runner's teaching: `done` runs after every cast.
    void TechSkill(Done done);
    void AddGold(int32_t gold);
    void AddHeroBuff(int32_t buffId);
    void RemoveHeroBuff(int32_t buffId);
    void AddNeutralTowerBuff(int32_t buffId);
    void RemoveNeutralTowerBuff(int32_t buffId);
    void SetHeroMovable(bool movable);
    void PauseTimer(bool pause);
    // Also the test battles' no-cool-down option: every CD or CDRandom skill of the hero and its
    // shared SkillCD end at once.
    void ResetSkillCD() override;
    void SpawnBoss(int32_t monsterId, int32_t dist, bool needHeroStand);
    void DoSpawnBoss(int32_t monsterId, int32_t dist);
    // The road index DoSpawnBoss spawns at for the hero's index and `dist`.
    int32_t BossSpawnIndex(int32_t dist) const;
    void CreatPropImmediately(int32_t propId);
    void PropStopWork();
    void HeroToStone();
    // Starts the routine on the guide manager.
    void StoneToHero();

    // ---- input and view -------------------------------------------------------------------
    void ResetBattleState();
    void SelectTower(int32_t x, int32_t y);
    void FollowTower(engine::GameObject* tips, int32_t towerId, float adjust_x, float adjust_y, float rotate,
                     Done done);
    void SetCameraPos(float x, float y, float dist);
    void LockCamera();
    void UnlockCamera();
    void HideInfoPage();
    void SpawnHelper(float x, float y);
    // A finger lifted over the interface (the touch library's event, subscribed at creation).
    void TouchUp(const engine::Gesture& gesture);

    // ---- fields ---------------------------------------------------------------------------
    Done ActionDone;
    Done forbidBuildAction;
    std::optional<std::vector<FixVector2>> ForbidBuildPosition;
    Battle& battle;
    int32_t waitWave = 0;
    int32_t waitMonsterID = 0;
    int32_t buildTower = 0;
    std::map<int32_t, Tower*> towers;
    OnTouchUp onTouchUp;
    int32_t spawnMonsterId = 0;
    int32_t spawnMonsterDist = 0;
    Monster* boss = nullptr;
    Done heroSkillDone;
    Done PropUsedAction;
    engine::Ref<engine::GameObject> sculptureGo;

    base::LifeToken Life() const { return m_life.Token(); }

private:
    static engine::Routine BossNearRoutine(engine::Ref<BattleGuide> self, int32_t dist);
    static engine::Routine StoneToHeroRoutine(engine::Ref<BattleGuide> self);
    void UnsetWait(base::Subscription& wait) { wait.Reset(); }

    base::LifeFlag m_life;
    base::Subscription m_towerBuild;
    base::Subscription m_moveHero;
    base::Subscription m_waveEnd;
    base::Subscription m_monsterSpawn;
    base::Subscription m_skill2;
    base::Subscription m_skill1;
    base::Subscription m_skill;
    base::Subscription m_propUsed;
    base::Subscription m_heroStand;
    base::Subscription m_touchUp;
};
