// The console's battle and resource commands, battle starts, developer switches and display
// switches. The battle commands reach a live side only through the side's own operations, between
// logic frames, and never through its input log.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/sim/units/Tower.h"
#include "core/Debuger.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "museum/MuseumSystem.h"
#include "player/ItemSystem.h"

namespace {

// A sum that C++ must not overflow: taken in 64 bits and held to the 32-bit range.
int32_t ClampedSum(int64_t a, int64_t b) {
    // Two 32-bit values cannot overflow a 64-bit sum, so the clamp sees the true total: 2147483000
    // + 1000 is 2147484000 and comes back as 2147483647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- the battle ----

void GMSystem::InitBattle(Battle* battle, Battle* opponentBattle) {
    // A null side gives an empty ref and logs nothing. A side without a Stepper is logged and its
    // ref keeps the default life.
    auto ref = [](Battle* side) {
        SideRef r;
        r.battle = side;
        if (side && side->Stepper) r.life = side->Stepper->Life();
        if (side && !side->Stepper) base::LogError("InitBattle: a side that no run steps; the console leaves it alone");
        return r;
    };
    // Both refs are replaced on each call, even by null sides, so nothing of the previous battle
    // stays behind when the new one has no opponent.
    m_battle = ref(battle);
    m_opponentBattle = ref(opponentBattle);
    // The sides of an automatic run's test: the run takes them (any other load ends its wait).
    if (m_pendingTest) {
        // Moving the value out leaves the optional engaged, hence the reset. It comes before the
        // comparison, so the wait ends whether or not this load matches, and TakeTestBattles runs
        // with no test pending.
        const PendingTest test = std::move(*m_pendingTest);
        m_pendingTest.reset();
        // Matches by address: the battle must hold the very info object the test was started with,
        // not an equal copy.
        if (battle && battle->BattleInfo == test.own.get()) TakeTestBattles(test);
    }
}

Battle* GMSystem::LiveBattle() const { return m_battle.Live(); }
Battle* GMSystem::LiveOpponentBattle() const { return m_opponentBattle.Live(); }

// Touches the player's side only. A negative amount subtracts: -1 becomes 2^64 - 1, whose product
// with Fix64::ONE is -ONE modulo 2^64.
void GMSystem::AddGold(int32_t gold) {
    Battle* b = LiveBattle();
    if (!b) return;
    // Wraps as a signed 64-bit value, written in unsigned arithmetic (which C++ defines).
    const uint64_t raw = static_cast<uint64_t>(b->Gold().RawValue()) +
                         static_cast<uint64_t>(static_cast<int64_t>(gold)) * static_cast<uint64_t>(Fix64::ONE);
    b->Gold(Fix64::FromRaw(static_cast<int64_t>(raw)));
}

// Unlike gold and move points, life goes to both sides, each checked by itself, so one side
// without a live battle does not hold back the other.
void GMSystem::AddLife(int32_t life) {
    if (Battle* b = LiveBattle()) AddLife(*b, life);
    if (Battle* o = LiveOpponentBattle()) AddLife(*o, life);
}

// With Life 80, MaxLife 100 and life 50 the target is 130: MaxLife rises to 130 and the hero gains
// 50. With life -30 the target is 50 and MaxLife stays at 100. The clamped difference never
// exceeds the requested amount in size, so the narrowing cast loses nothing.
void GMSystem::AddLife(Battle& side, int32_t life) {
    ::Hero* hero = side.Hero;
    if (!hero || !hero->Prop) return;
    HeroProperty& p = *hero->Prop;
    const int32_t target = ClampedSum(p.Life, life);
    if (target > p.MaxLife) p.MaxLife = target;
    // The change that reaches the clamped total: the same as `life` whenever the sum fits.
    hero->ChangeLife(static_cast<int32_t>(static_cast<int64_t>(target) - p.Life), true);
}

void GMSystem::AddMP(int32_t movePoint) {
    Battle* b = LiveBattle();
    if (!b || !b->Hero || !b->Hero->Prop) return;
    HeroProperty& p = *b->Hero->Prop;
    p.MovePoint(ClampedSum(p.MovePoint(), movePoint));
}

// The stored value is the argument less 2, held between 0 and TotalWave() - 2. With 20 waves in
// total, 5 stores 3, 1 stores 0 and 25 stores 18. ClampedSum keeps an extreme argument from
// wrapping before the range is applied.
void GMSystem::SetWave(int32_t wave) {
    Battle* b = LiveBattle();
    if (!b) return;
    // A side whose spawn manager is of another type is left as it is, without a message.
    auto* spawner = dynamic_cast<SpawnManager*>(b->SpawnManager.get());
    if (!spawner) return;
    const int32_t last = ClampedSum(spawner->TotalWave(), -2);
    spawner->CurWave(BattleFunc::Clamp(ClampedSum(wave, -2), 0, last));
}

void GMSystem::ResetSkillCD() {
    if (Battle* b = LiveBattle(); b && b->Hero) b->Hero->ResetSkillCD();
}

namespace {

// A monster of the row at the start of the side's road; none (the lookup logs its miss) without
// a row or a road.
Monster* SpawnAtRoadStart(Battle& b, int32_t monsterId) {
    const table::MonsterDefine* row = b.Config().GetMonsterByid(monsterId);
    if (!row) return nullptr;
    const auto& path = b.Map->Path();
    if (path.empty()) {
        base::LogError(base::Format("spawnMonster {0}: the map has no road", monsterId));
        return nullptr;
    }
    // Reads the first road point, which is why an empty path has to return before this line.
    const FixVector2 pos = BattleFunc::GetSpawnMonsterPos(*b.Random, *row, path.front());
    return b.Actions->SpawnMonster(monsterId, pos, Fix64::Zero, Fix64::One, Fix64::One, false, nullptr);
}

}  // namespace

void GMSystem::SpawnMonster(int32_t monsterId) {
    if (Battle* b = LiveBattle()) SpawnAtRoadStart(*b, monsterId);
}

// Prints the same Prop->ID that GetUnitByID compares, so the number can be passed on to KillUnit,
// AddActiveSkill or AddPassiveSkill.
void GMSystem::SpawnOneMonster(int32_t monsterID) {
    Battle* b = LiveBattle();
    if (!b) return;
    if (Monster* m = SpawnAtRoadStart(*b, monsterID); m && m->Prop)
        Print("spawnMonster ID:" + std::to_string(m->Prop->ID));
}

// Searches the player's side only: the hero first, then towers, monsters and dummys, and the first
// match wins. A miss is printed, while the lack of a live battle returns null silently, so callers
// need only test the pointer.
Unit* GMSystem::GetUnitByID(int32_t unitID) {
    Battle* b = LiveBattle();
    if (!b) return nullptr;
    // Tests the unit and its Prop before reading the ID, so null entries and units without
    // properties are passed over.
    auto has = [unitID](const Unit* u) { return u && u->Prop && u->Prop->ID == unitID; };
    if (has(b->Hero)) return b->Hero;
    for (const std::vector<Unit*>* list : {&b->Towers, &b->Monsters, &b->Dummys})
        for (Unit* u : *list)
            if (has(u)) return u;
    Print("no unit with id:" + std::to_string(unitID));
    return nullptr;
}

void GMSystem::KillUnit(int32_t unitID) {
    Unit* unit = GetUnitByID(unitID);
    if (!unit) return;
    // Not tested for null: GetUnitByID returns a unit only when LiveBattle() gave it a battle to
    // search.
    Battle* b = LiveBattle();
    // The two types leave through different operations of Actions. A unit that is neither a
    // Monster nor a Tower is found but stays in the battle.
    if (auto* monster = dynamic_cast<Monster*>(unit))
        b->Actions->DespawnMonster(monster, false, true, true, true);
    else if (auto* tower = dynamic_cast<Tower*>(unit))
        b->Actions->DespawnTower(tower);
}

void GMSystem::AddActiveSkill(int32_t unitID, int32_t skillID) {
    if (Unit* unit = GetUnitByID(unitID)) unit->AddActiveSkill(skillID, 1, false);
}

void GMSystem::AddPassiveSkill(int32_t unitID, int32_t skillID) {
    if (Unit* unit = GetUnitByID(unitID)) unit->AddPassiveSkill(skillID, 1);
}

void GMSystem::DrawCard() {
    if (Battle* b = LiveBattle(); b && b->DungenCard) b->DungenCard->DrawCard();
}

void GMSystem::DrawTech() {
    if (Battle* b = LiveBattle(); b && b->DungenCard) b->DungenCard->DrawTech();
}

// Does nothing without a battle screen. The screen is offered the speed first, and the engine's
// time scale is written here only when it answers Empty; after another answer this command leaves
// the time scale alone.
void GMSystem::SetSpd(float spd) {
    ConsoleBattleScreen* screen = BattleScreen();
    if (!screen) return;
    if (screen->SetCurrentSpeed(spd) == ConsoleBattleScreen::SpeedSlot::Empty) engine::Time::SetTimeScale(spd);
}

// ---- battle starts ----

void GMSystem::Pve(int32_t pve_id) {
    if (!ResManager::Config || !BattleSystem::Instance) return;
    const auto& levels = ResManager::Config->_check_point_levels;
    auto it = levels.find(pve_id);
    // The second-lowest difficulty of the level; a level of one row starts nothing.
    if (it == levels.end() || it->second.size() < 2 || !it->second[1]) return;
    BattleSystem::Instance->StartBattlePve(*it->second[1]);
}

// A missing word is an absent text and selects "test.Text". The map and both flags are set before
// StartBattle, which receives the finished info.
void GMSystem::Test(int32_t heroID, const console::Text& mapName) {
    if (!BattleSystem::Instance) return;
    std::shared_ptr<::BattleInfo> info = BattleSystem::Instance->GetTestInfo(heroID);
    if (!info) return;
    info->MapID = mapName.value_or("test.Text");
    info->PoolAllUnit = true;
    info->IsTest = true;
    BattleSystem::Instance->StartBattle(info);
}

void GMSystem::Pvp(const console::Text& mapName) {
    // The player's side plays by hand; the robot's by the automatic player.
    if (BattleSystem::Instance) BattleSystem::Instance->StartRobotPvp(mapName.value_or("mappvp_a1_1.Text"), false);
}

// ---- player data, switches, display ----

void GMSystem::AddItem(int32_t item_id, int32_t count) {
    if (ItemSystem::Instance) ItemSystem::Instance->AddItem(item_id, count, true);
}

// An id of 1 or more places that one statue, and an unknown id places none. Zero or less places
// each row of quality 3; zero is also what ZeroValue gives an integer parameter that has neither
// word nor default.
void GMSystem::AddStatue(int32_t statueId) {
    if (!ResManager::Config || !MuseumSystem::Instance) return;
    // Unlocking goes by the row's Id, activating by its Type, and the unlock comes first.
    auto place = [](const table::MuseumStatueDefine& row) {
        MuseumSystem::Instance->UnlockStatue(row.Id);
        MuseumSystem::Instance->ActiveStatue(row.Type);
    };
    if (statueId >= 1) {
        if (const table::MuseumStatueDefine* row = ResManager::Config->GetMuseumStatueById(statueId)) place(*row);
        return;
    }
    for (const table::MuseumStatueDefine& row : ResManager::Config->MuseumStatue)
        if (row.Quality == 3) place(row);
}

// These four write static settings rather than a battle's state, so they take effect as values
// even while no battle is live.
void GMSystem::SkipPve(bool skip) { Setting::SkipPve = skip; }
void GMSystem::StartAI(bool isStart) { Setting::IsAIStart = isStart; }
void GMSystem::AIRandomBuild(bool isRandom) { Setting::ISAIRandomCreat = isRandom; }
void GMSystem::AppointTowerId(int32_t Towerid) { Setting::AppointTowerID = Towerid; }

// The component is added at most once: hiding only disables it, and the next show finds it and
// enables it again. Hiding when there is none creates nothing.
void GMSystem::ShowFps(bool show) {
    engine::GameObject* root = gameObject();
    if (!root) return;
    Fps* fps = root->GetComponent<Fps>();
    if (show) {
        if (!fps) fps = root->AddComponent<Fps>();
        fps->SetEnabled(true);
    } else if (fps) {
        fps->SetEnabled(false);
    }
}

// The counter's flag changes only if ShowFps has already added the component, as this command adds
// none; the global debug flag is set in either case.
void GMSystem::DebugOn(bool on) {
    if (engine::GameObject* root = gameObject())
        if (Fps* fps = root->GetComponent<Fps>()) fps->ShowFps = on;
    Debuger::DebugOn = on;
}
