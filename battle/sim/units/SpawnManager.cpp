/*
 * Runs the battle's waves from the map's wave list. SpawnWave notes how many monsters the wave
 * will bring and puts its groups on SpawnTimer; SpawnGroup spreads out the monsters, and
 * SpawnMonster places them and counts down to the wave's end. The next wave comes from a timer set
 * in SpawnWave, or, under the CleanWave rule, from CheckCleanWave once the field is empty. Init
 * must come before the first wave, and PauseSpawn halts all these delays together, since they
 * share one timer.
 */
#include "battle/sim/units/SpawnManager.h"

#include <string>

#include "base/Format.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "config/CommonRules.h"
#include "config/Config.h"

namespace {

// The group lists are parallel in every map file; a shorter list reads its element as absent.
template <class T>
T At(const std::vector<T>& list, size_t i, T absent) {
    return i < list.size() ? list[i] : absent;
}

// The default row stands in when the config has none; being static, it outlives every reference
// handed out.
const table::CommonDefine& Common(const table::Config& config) {
    static const table::CommonDefine none;
    const table::CommonDefine* c = config.GetCommon();
    return c ? *c : none;
}

}  // namespace

SpawnManager::SpawnManager(UnitBattle& owner) : battle(owner) {
    m_pvpSpawnTime = Fix64(20);
    const table::Config& config = battle.Config();
    m_pvpSpawnTime = table::CommonRules::PvpSpawnTime(Common(config));
    for (const table::GuideDefine& guide : config.Guide)
        if (guide.MapID == battle.BattleInfo().MapID) {
            // A guide row for this map overrides the common time; the first match wins.
            m_pvpSpawnTime = Fix64(guide.PrepareTime);
            break;
        }
}

// Keeps a pointer into the map, so the map's list must stay in place while this object uses it.
void SpawnManager::Init() { m_waveList = &battle.Map().Waves(); }

const std::vector<SheetInfo>& SpawnManager::waveList() const {
    static const std::vector<SheetInfo> none;
    return m_waveList ? *m_waveList : none;
}

const std::string* SpawnManager::FirstGuideMap() const {
    const table::Config& config = battle.Config();
    return config.Guide.empty() ? nullptr : &config.Guide.front().MapID;
}

bool SpawnManager::UsesConfiguredInterval() const {
    const std::string& map = battle.BattleInfo().MapID;
    const std::string* guide = FirstGuideMap();
    if (map == "map1000.Text" || map == "map1011.Text" || (guide && map == *guide)) return true;
    return battle.BattleProperty().UseConfigWaveInterval;
}

void SpawnManager::Update() {
    if (!PauseSpawn) SpawnTimer.Update();
}

// Without arguments the wave after curWave starts; otherwise args[0] is the wave index itself,
// counted from 0.
void SpawnManager::SpawnWave(const std::vector<int32_t>& args) { SpawnWave(args.empty() ? curWave + 1 : args[0]); }

void SpawnManager::SpawnWave(int32_t w) {
    BattleLog::Log("curWave " + std::to_string(curWave));
    ::BattleEvent& events = battle.BattleEvent();
    if (w == 0) events.DispatchGameStart();
    // Asking for the wave after the last one raises the game result: with 10 waves, w = 10 ends
    // here and curWave stays as it was.
    if (w >= TotalWave() || w < 0) {
        events.DispatchGameResult(1);
        return;
    }
    const bool configured = UsesConfiguredInterval();
    const table::CommonDefine& c = Common(battle.Config());
    const ::BattleProperty& rules = battle.BattleProperty();
    curWave = w;
    const SheetInfo& sheet = waveList()[static_cast<size_t>(w)];
    // Set before the groups are scheduled, because SpawnMonster counts this down and takes zero as
    // the end of the wave.
    LeftMonsterCountDic[w] = GetMonsterCount(w);
    for (size_t i = 0; i < sheet.MonsterID.size(); ++i) {
        const auto group = static_cast<int32_t>(i);
        // The wave number is captured by value, so late groups still belong to their own wave
        // after curWave has moved on.
        SpawnTimer.TimeOut(At(sheet.TimeToAppear, i, Fix64::Zero), [this, w, group] { SpawnGroup(w, group); });
    }
    // An early call pays for the waiting time it saved (a first wave has none to save).
    const int32_t frame = battle.Frame();
    // The tick is when the waiting wave would have come by itself, so one still ahead means an
    // early call.
    if (spawnWaveExpireTick > frame && !rules.CleanWave && w >= 1) {
        const Fix64 left = Fix64(spawnWaveExpireTick - frame) * BattleDefine::FrameLen;
        battle.Result().AddKillTime(left);
        // The wait that was cut short belonged to the previous wave, hence w - 1; the test for w
        // >= 1 keeps that in range.
        const Fix64 basis =
            table::CommonRules::WaveReferenceTime(c, waveList()[static_cast<size_t>(w - 1)].TotalWaveTime);
        const Fix64 bonus = table::CommonRules::EarlyCallGold(left, Fix64(sheet.RewardPerSecond), basis);
        battle.Gold(battle.Gold() + bonus);
        if (Hero* hero = battle.Hero()) hero->KillSkillTime(left);
        const auto whole = static_cast<int32_t>(bonus);
        // A bonus below 1 is still added to the gold, just not shown. FlyFx gets at least 10: a
        // bonus of 4 passes 10, one of 25 passes 25.
        if (whole >= 1) {
            IBattleFx& fx = battle.Fx();
            fx.ShowItemTip("TipsAddItem", static_cast<int32_t>(BattleItemType::Gold), whole, FixVector3::Zero);
            fx.SpawnEffect("MinorEffect", "sellfx", FixVector3::Zero);
            fx.FlyFx(FixVector3::Zero, BattleItemType::Gold, bonus < Fix64(10) ? 10 : whole, true);
        }
    }
    battle.BattleLog().LogFile(base::Format("{0} {1}", curWave, TotalWave()));
    // The last wave has no successor, and under CleanWave the next one must not also come from a
    // timer.
    if (curWave < TotalWave() - 1 && !rules.CleanWave) {
        const Fix64 T = sheet.TotalWaveTime;
        const Fix64 interval = configured ? sheet.IntervalWave : table::CommonRules::WaveReferenceTime(c, T);
        const Fix64 pre = table::CommonRules::WaveWarningTime(c, T, interval);
        // If pre is 30 and interval 10, the warning comes after 30 and the wave after 40.
        Fix64 next = pre + interval;
        const ::BattleInfo& info = battle.BattleInfo();
        const bool climbing = info.BattleType == table::BattleType::ClimbingTower;
        const int32_t coming = curWave + 1;
        if (!info.IsPvp() && interval > Fix64(2) && !climbing)
            SpawnTimer.TimeOut(pre, [this, coming] { WavePreStart(coming); });
        if (info.IsPvp()) next = table::CommonRules::PvpWaveDelay(c, next);
        // Replaces the sum above and leaves the interval out: T = 30 gives 28.
        if (climbing) next = T - Fix64(2);
        startWaveTimeNode = SpawnTimer.TimeOut(next, [this, coming] { SpawnWave(coming); });
        // Copied out of the node because CancelSpawnTimer drops the node, while the early-call
        // bonus and GetWaveStartLeftTime still need the tick.
        spawnWaveExpireTick = static_cast<int32_t>(startWaveTimeNode->ExpireTick);
    }
    battle.BattleLog().LogFile("spawn Wave");
    events.DispatchWaveStart(curWave);
}

// SpawnWave does not remove a pending timer itself. Before an early call this must run, or the old
// node still fires and starts its wave again.
void SpawnManager::CancelSpawnTimer() {
    if (!startWaveTimeNode) return;
    BattleTimer::RemoveTimer(startWaveTimeNode);
    startWaveTimeNode.reset();
}

void SpawnManager::CurWave(int32_t value) { curWave = BattleFunc::Clamp(value, 0, TotalWave()); }

// Counts units, not spawn calls: a group of 5 whose row has Count 2 gives 10. This must match
// SpawnMonster, which takes off one per unit.
int32_t SpawnManager::GetMonsterCount(int32_t wave) const {
    const SheetInfo& sheet = GetWaveDefine(wave);
    int32_t count = 0;
    for (size_t i = 0; i < sheet.MonsterNumber.size(); ++i) {
        // A group whose monster row is missing spawns nothing and counts nothing.
        const table::MonsterDefine* row = battle.Config().GetMonsterByid(At(sheet.MonsterID, i, 0));
        if (row) count += row->Count * sheet.MonsterNumber[i];
    }
    return count;
}

int32_t SpawnManager::LeftMonsterCount(int32_t wave) const {
    const auto it = LeftMonsterCountDic.find(wave);
    return it == LeftMonsterCountDic.end() ? 0 : it->second;
}

Fix64 SpawnManager::GetIntervalWave(int32_t wave) const {
    return IsLastWave(wave) ? Fix64::Zero : GetWaveDefine(wave).IntervalWave;
}

Fix64 SpawnManager::GetWaveStartLeftTime(int32_t wave) const {
    const Fix64 now = Fix64(battle.Frame()) * BattleDefine::FrameLen;
    const int32_t total = TotalWave();
    // Before the first pvp wave no wave timer has been set, so the times come from m_pvpSpawnTime.
    // With 20 there, 5 gone, a TotalWaveTime of 30 and an interval of 10, wave 0 is 15 away and
    // wave 1 is 55.
    if (curWave == -1 && battle.BattleInfo().IsPvp()) {
        if (wave == 0) return m_pvpSpawnTime - now;
        if (wave == 1 && total >= 1) return m_pvpSpawnTime - now + GetWaveDefine(0).TotalWaveTime + GetIntervalWave(0);
    }
    if (wave == curWave) return Fix64::Zero;
    const Fix64 next = Fix64(spawnWaveExpireTick - battle.Frame()) * BattleDefine::FrameLen;
    if (wave == curWave + 1) return next;
    // With curWave 2, wave 4 is reckoned as the wait for wave 3 plus that wave's own time and
    // interval. Waves further ahead answer zero, as past ones do.
    if (wave == curWave + 2 && curWave + 1 < total)
        return next + GetWaveDefine(curWave + 1).TotalWaveTime + GetIntervalWave(curWave + 1);
    return Fix64::Zero;
}

int32_t SpawnManager::PvpSpawnCountTime() const {
    return static_cast<int32_t>(m_pvpSpawnTime - Fix64(battle.Frame()) * BattleDefine::FrameLen);
}

void SpawnManager::WavePreStart(int32_t wave) {
    battle.BattleLog().LogFile("wavePreStart");
    battle.BattleEvent().DispatchWavePreStart(wave);
}

void SpawnManager::SpawnGroup(int32_t w, int32_t group) {
    const SheetInfo& sheet = GetWaveDefine(w);
    const auto i = static_cast<size_t>(group);
    const int32_t n = At(sheet.MonsterNumber, i, 0);
    const int32_t id = sheet.MonsterID[i];
    if (n >= 1) SpawnMonster(w, group, id);
    const Fix64 interval = At(sheet.IntervalMonster, i, Fix64::Zero);
    // Delays count from the group's start, not from the monster before: 4 monsters at interval 0.5
    // come at 0, 0.5, 1 and 1.5.
    for (int32_t k = 1; k < n; ++k)
        SpawnTimer.TimeOut(interval * Fix64(k), [this, w, group, id] { SpawnMonster(w, group, id); });
    battle.BattleEvent().DispatchGroupSpawn(w, id);
}

void SpawnManager::SpawnMonster(int32_t w, int32_t group, int32_t monsterID) {
    const table::MonsterDefine* row = battle.Config().GetMonsterByid(monsterID);
    if (!row) return;  // counted as nothing when the wave started
    for (int32_t c = 0; c < row->Count; ++c) {
        const SheetInfo& sheet = GetWaveDefine(w);
        const BattleGrid cell = battle.Map().GetDoor(At(sheet.DoorID, static_cast<size_t>(group), 1));
        const FixVector2 pos = BattleFunc::GetSpawnMonsterPos(battle.Random(), *row, cell);
        Monster* monster = battle.Actions().SpawnMonster(monsterID, pos, Fix64::Zero, sheet.HpGrowUp, sheet.GoldGrowUp,
                                                         false, nullptr);
        battle.BattleEvent().DispatchWaveSpawnMonster(w, group, monsterID);
        // Deliberately raised a second time: the hub raised it for this monster already.
        if (monster) battle.BattleEvent().DispatchMonsterSpawn(monster);
        // Counts monsters still to spawn, not those alive. It drops even when no monster came
        // back, since otherwise the count would not reach zero and the wave would not end.
        int32_t& left = LeftMonsterCountDic[w];
        left -= 1;
        if (left != 0) continue;
        if (IsLastWave(w)) SpawnTimer.TimeOut(Fix64::Zero, [this] { battle.CheckGameWin(); });
        // Under CleanWave the end is announced when the field is empty, otherwise as soon as the
        // last monster has spawned.
        if (battle.BattleProperty().CleanWave)
            CheckCleanWave();
        else
            battle.BattleEvent().DispatchWaveEnd(w);
    }
}

void SpawnManager::CheckCleanWave() {
    if (!battle.IsAllMonsterDie()) {
        // Asks again after each delay of one until no monster is left; a paused SpawnTimer holds
        // this up too.
        SpawnTimer.TimeOut(Fix64::One, [this] { CheckCleanWave(); });
        return;
    }
    battle.BattleEvent().DispatchWaveEnd(curWave);
    const Fix64 wait = battle.BattleProperty().CleanWaveTime;
    // After the last wave this equals the number of waves, so SpawnWave raises the game result
    // instead of a wave.
    const int32_t next = curWave + 1;
    if (wait > Fix64::Zero)
        SpawnTimer.TimeOut(wait, [this, next] { SpawnWave(next); });  // not kept: a call cannot cancel it
    else
        SpawnWave(next);
}

void SpawnManager::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("SpawnManager"_kind);
    w.Int("curWave", curWave);
    w.Int("spawnWaveExpireTick", spawnWaveExpireTick);
    // Tells just whether a timer is held; spawnWaveExpireTick carries its time.
    w.Bool("startWaveTimeNode", startWaveTimeNode != nullptr);
    w.Bool("PauseSpawn", PauseSpawn);
    w.Fix("PvpSpawnTime", m_pvpSpawnTime);
    w.BeginList("LeftMonsterCountDic"_kind, LeftMonsterCountDic.size());
    size_t i = 0;
    for (const auto& [wave, left] : LeftMonsterCountDic) {
        w.BeginElement("Wave"_kind, i++);
        w.Int("wave", wave);
        w.Int("left", left);
        w.End();
    }
    w.End();
    w.End();
}
