// The automatic player's tower choice and upgrades: the economic step of each planning tick, the
// pick of the next tower row (random, scored against the next wave, or appointed) and the tower to
// upgrade.
#include "battle/ai/DefenseAI.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/PropController.h"
#include "config/Config.h"
#include "config/FieldWalk.h"
#include "config/gen/TableFields.h"

namespace {

// Column n (1 to 81) of an AI value row, by the schema's member walk.
template <class Row>
const std::array<int32_t Row::*, 82>& Columns() {
    // Built once per row type, on the first call. Columns that the schema lacks, or holds in
    // another type than int32_t, keep a null pointer, which Column reads as 0.
    static const std::array<int32_t Row::*, 82> columns = [] {
        std::array<int32_t Row::*, 82> c{};
        table::Fields<Row>::Walk([&](const table::FieldInfo& f, auto member) {
            if constexpr (std::is_same_v<decltype(member), int32_t Row::*>) {
                if (f.IsColumn() && f.index >= 1 && f.index <= 81) c[static_cast<size_t>(f.index)] = member;
            }
        });
        return c;
    }();
    return columns;
}

// Yields 0 for a null row, an n outside 1 to 81 or a missing column, so GetValueByColumn can pass
// attack and skill rows without checking them.
template <class Row>
int32_t Column(const Row* row, int32_t n) {
    if (!row || n < 1 || n > 81) return 0;
    int32_t Row::*member = Columns<Row>()[static_cast<size_t>(n)];
    return member ? row->*member : 0;
}

}  // namespace

// Runs one planning tick: count down, try an upgrade, then a build, then a Pvp purchase, and last
// carry out an action that was being saved for. AINextAction carries the pending action between
// ticks; a new plan needs it at None and TowerAIFrame at 0 or below. A finished action leaves
// TowerAIFrame at 1, so the next call lowers it to 0 and may plan again at once.
void DefenseAI::TowerAIUpdate() {
    BattleInfo& info = *battle.BattleInfo;
    if (info.towerList.empty()) return;
    TowerAIFrame -= 1;
    const BuildManager* builder = Builder();
    const int32_t built = builder ? builder->GetTowerCount() : 0;
    auto done = [this] {
        TowerAIFrame = 1;
        AiStartToSaveGold = false;
        AINextAction = NextAction::None;
        ReadyToBuildTowerID = 0;
    };
    auto cost = [this](int32_t rowID) {
        const table::TowerDefine* row = Config().GetTowerByid(rowID);
        return row ? battle.BattleProperty->GetBuildCost(*row) : Fix64::Zero;
    };
    if (!battle.Towers.empty() && AINextAction == NextAction::None && TowerAIFrame <= 0) {
        const int32_t a = random.Range(0, 100);
        // The upgrade threshold rises from 70 to 88 past half of the waves: of 10 waves, wave 5
        // gives 70 (5 > 5 fails) and wave 6 gives 88.
        float x = static_cast<float>(battle.SpawnManager->CurWave()) >
                          static_cast<float>(battle.SpawnManager->TotalWave()) * 0.5f
                      ? 88.0f
                      : 70.0f;
        if (built >= LimitBuildTowerCount) x = 100.0f;
        if (static_cast<float>(a) < x) {
            if (Tower* t = TowerUpgrade(x >= 100.0f)) {
                AINextAction = NextAction::Upgrade;
                const Fix64 c = cost(t->Prop->TowerDefine->UpgradeTo);
                // Gold equal to the cost fails this test, but the saving step at the end accepts
                // equality: with 100 gold and a cost of 100 the upgrade is noted as saving and
                // then recorded in the same call.
                if (battle.Gold() > c) {
                    Record(InputType::UpgradeTower, {t->Prop->TowerID});
                    done();
                    return;
                }
                AiStartToSaveGold = true;
                AiSaveGoldNum = c;
                // Holds a placed tower's TowerID while an upgrade is pending, but a tower row id
                // while a build is pending; AINextAction tells which.
                ReadyToBuildTowerID = t->Prop->TowerID;
            }
        }
    }
    if (AINextAction == NextAction::None && TowerAIFrame <= 0 && built < LimitBuildTowerCount) {
        AINextAction = NextAction::BuildTower;
        if (ReadyToBuildTowerID == 0) {
            ReadyToBuildTowerID = GetSuitTowerID();
            if (ReadyToBuildTowerID == 0) return;
        }
        const Fix64 c = cost(ReadyToBuildTowerID);
        if (battle.Gold() > c) {
            TowerSetAI(ReadyToBuildTowerID);
            done();
            return;
        }
        AiStartToSaveGold = true;
        AiSaveGoldNum = c;
    }
    if (battle.BattleInfo->BattleType == table::BattleType::Pvp && AINextAction == NextAction::None &&
        TowerAIFrame <= 0)
        if (PropController* bar = ItemBar()) {
            const table::ArenaDefine* grade = BattleFunc::GetGrade(Config(), battle.BattleInfo->Playerinfo.medal);
            // The number of CostCD entries caps the purchases: with 3 entries, counts 0, 1 and 2
            // may still buy. Without a grade row the cap is 0.
            const int32_t entries = grade ? static_cast<int32_t>(grade->CostCD.size()) : 0;
            if (battle.Gold() > bar->BuyCdCost() && bar->TotalBuyCount < entries) Record(InputType::BuyTimeCount, {});
        }
    if ((AINextAction == NextAction::BuildTower || AINextAction == NextAction::Upgrade) &&
        battle.Gold() >= AiSaveGoldNum && AiStartToSaveGold) {
        if (AINextAction == NextAction::BuildTower)
            TowerSetAI(ReadyToBuildTowerID);
        else
            Record(InputType::UpgradeTower, {ReadyToBuildTowerID});
        AiStartToSaveGold = false;
        TowerAIFrame = 1;
        AINextAction = NextAction::None;
        ReadyToBuildTowerID = 0;
    }
}

// Returns a tower row id, or 0 when CheckTowerNumMax rejects the pick. The tower list must not be
// empty, since random draws index it; TowerAIUpdate returns early on an empty one.
int32_t DefenseAI::GetSuitTowerID() {
    const std::vector<BattleInfo::Tower>& list = battle.BattleInfo->towerList;
    const int32_t size = static_cast<int32_t>(list.size());
    auto randomPick = [&] {
        const int32_t id = list[static_cast<size_t>(random.Range(0, size))].ID;
        BattleLog::Log("****id:" + std::to_string(id));
        return CheckTowerNumMax(id);
    };
    if (Switches.ISAIRandomCreat) return list[static_cast<size_t>(random.Range(0, size))].ID;
    const int32_t c = random.Range(0, 100);
    // Of 10 waves, wave 1 is early and wave 3 is not. Early draws below 85 pick at random and the
    // rest score; later, 0 to 29 pick at random, 30 to 49 form the style band and the rest score.
    const bool early = static_cast<float>(battle.SpawnManager->CurWave()) <
                       static_cast<float>(battle.SpawnManager->TotalWave()) * 0.2f;
    bool scoring = false;
    if (early) {
        if (c < 85) return randomPick();
        scoring = true;
    } else {
        if (c <= 29) return randomPick();
        if (c <= 49) {
            // The style band: its draws are compared with the style shares, which stay 0.
            random.Range(0, 100);
            if (!battle.Towers.empty()) random.Range(0, 100);
        } else {
            scoring = true;
        }
    }
    int32_t proposal = 0;
    EnemyPercentInfo& e = EnemypercentInfo;
    // After the last wave, or with a type the AI table lacks, there is nothing to score against:
    // the choice falls to the random pick.
    bool canScore = scoring && !e.MonsterIdList.empty();
    // Each type's AI row is checked up front because the lookups below dereference it without a
    // test.
    if (canScore)
        for (int32_t t : e.MonsterIdList)
            if (!Config().GetAIMainByMonsterid(t)) canScore = false;
    if (canScore) {
        for (Unit* u : battle.Towers) {
            auto* tower = static_cast<Tower*>(u);
            if (tower->Prop && tower->Prop->TowerDefine) e.TowerNumberDic[tower->Prop->TowerDefine->TowerType] += 1;
        }
        for (const BattleInfo::Tower& st : list) {
            const table::TowerDefine* row = Config().GetTowerByid(st.ID);
            if (!row) continue;
            auto it = e.TowerNumberDic.find(row->TowerType);
            if (it != e.TowerNumberDic.end())
                e.TowerPercentDic[row->TowerType] =
                    static_cast<float>(it->second) / static_cast<float>(battle.Towers.size());
        }
        e.EnemyTowerPowerDic.clear();
        float total = 0.0f;
        for (int32_t t : e.MonsterIdList) {
            const int32_t col = Config().GetAIMainByMonsterid(t)->Column;
            float s = 0.0f;
            for (Unit* u : battle.Towers) {
                auto* tower = static_cast<Tower*>(u);
                const table::TowerDefine* row = tower->Prop ? tower->Prop->TowerDefine : nullptr;
                if (!row || row->TowerStyle == table::TowerStyle{}) continue;
                s += GetValueByColumn(col, row->TowerType, e.EnemyNumberDic[t], e.EnemyNumberPercentDic[t], row->id);
            }
            e.EnemyTowerPowerDic[t] = s;
            total += s;
        }
        // With a total of 0, as when no towers are placed, the division is skipped; the scores
        // stay 0 and the type with the largest power share is chosen below.
        if (total > 0.0f)
            for (auto it = e.EnemyTowerPowerDic.begin(); it != e.EnemyTowerPowerDic.end(); ++it) it.value() /= total;
        int32_t k = e.MonsterIdList.front();
        bool first = true;
        float least = 0.0f;
        for (int32_t t : e.MonsterIdList) {
            // Finds the type least covered for its strength. Tower shares 0.4 and 0.6 against
            // enemy power shares 0.7 and 0.3 give -0.3 and 0.3, so the first type is chosen.
            const float d = e.EnemyTowerPowerDic[t] - e.EnemyPowerPercentDic[t];
            if (first || d < least) {
                least = d;
                k = t;
                first = false;
            }
        }
        const int32_t col = Config().GetAIMainByMonsterid(k)->Column;
        float best = 0.0f;
        for (const BattleInfo::Tower& st : list) {
            const table::TowerDefine* row = Config().GetTowerByid(st.ID);
            float v = 0.0f;
            if (row && row->TowerStyle != table::TowerStyle{})
                v = GetValueByColumn(col, row->TowerType, e.EnemyNumberDic[k], e.EnemyNumberPercentDic[k], st.ID);
            // The >= lets a later row win ties: values 3, 5, 5 propose the third tower, and if all
            // are 0 the last one in the list is proposed.
            if (v >= best) {
                best = v;
                proposal = st.ID;
            }
        }
        // From wave number 5 on, about half of the proposals are dropped, leaving the choice to
        // the appointed tower or the random pick.
        if (CurrentWaveNumber >= 5 && random.Range(0, 100) >= 50) proposal = 0;
    }
    const bool banded = scoring || !early;  // the scoring and style bands
    int32_t id = 0;
    if (banded && Switches.AppointTowerID != 0)
        id = Switches.AppointTowerID;
    else if (proposal != 0)
        id = proposal;
    else
        return randomPick();
    return CheckTowerNumMax(id);
}

// Scores one tower row against n monsters of one type. With AttackNum 3, SkillNum 5, n 4, column
// values 10 and 2, share 0.5 and a rank power of 2, it gives (3 * 10 + 4 * 2) * 0.5 * 2 = 38.
float DefenseAI::GetValueByColumn(int32_t column, int32_t towerType, int32_t n, float share, int32_t towerRowID) {
    const table::AITowerAttackDefine* a = Config().GetAITowerAttackByTowerID(towerType);
    const table::AITowerSkillDefine* s = Config().GetAITowerSkillByTowerID(towerType);
    const table::AITowerDefine* r = Config().GetAITowerByTowerID(towerType);
    // A tower type without its AI rows scores 0.
    if (!r) return 0.0f;
    float v = 0.0f;
    if (column >= 1 && column <= 76) {
        // The products and their sum are taken unsigned, so an overflow wraps instead of being
        // undefined behaviour.
        const int32_t sum = static_cast<int32_t>(
            static_cast<uint32_t>(std::min(r->AttackNum, n)) * static_cast<uint32_t>(Column(a, column)) +
            static_cast<uint32_t>(std::min(r->SkillNum, n)) * static_cast<uint32_t>(Column(s, column)));
        v = static_cast<float>(sum) * share;
    }
    if (const table::TowerDefine* row = Config().GetTowerByid(towerRowID)) {
        const int32_t level = row->Level;
        // A level outside the rank list scores 0.
        if (level < 1 || level > static_cast<int32_t>(r->RankPower.size())) return 0.0f;
        v *= static_cast<float>(r->RankPower[static_cast<size_t>(level - 1)]);
    }
    return v;
}

// Returns id while its type is below the placement limit, else 0: 2 placed of 3 passes, 3 of 3
// does not. An unknown row makes both numbers 0 and so gives 0. Both are left in members, not
// locals.
int32_t DefenseAI::CheckTowerNumMax(int32_t id) {
    const table::TowerDefine* row = Config().GetTowerByid(id);
    const BuildManager* builder = Builder();
    count = row && builder ? builder->GetSameTypeTowerCount(row->TowerType) : 0;
    maxPalace = row ? battle.BattleProperty->GetMaxPlaceCount(row->TowerType) : 0;
    return count < maxPalace ? id : 0;
}

Tower* DefenseAI::TowerUpgrade(bool isForceBuild) {
    std::vector<Tower*> candidates;
    for (Unit* u : battle.Towers) {
        auto* t = static_cast<Tower*>(u);
        if (t->IsDead || !t->Prop || !t->Prop->TowerDefine) continue;
        if (t->Prop->TowerDefine->UpgradeTo == -1 || !t->IsStartWork() || !t->Prop->CanUpgrade) continue;
        candidates.push_back(t);
    }
    Tower* result = nullptr;
    // With preferred cells in LargestNumP, only a candidate standing exactly on one is taken, and
    // the last match wins. Cells are in hundredths: a position of x 1.5 matches p.x 150, and p.y
    // is compared with z.
    if (!candidates.empty() && !LargestNumP.empty()) {
        for (Tower* t : candidates)
            for (BattleGrid p : LargestNumP) {
                const FixVector3 pos = t->Prop->Pos();
                if (pos.x * Fix64(100) == Fix64(p.x) && pos.z * Fix64(100) == Fix64(p.y)) result = t;
            }
    }
    const int32_t size = static_cast<int32_t>(candidates.size());
    if (!candidates.empty() && LargestNumP.empty()) result = candidates[static_cast<size_t>(random.Range(0, size))];
    // A forced upgrade replaces the result above with a fresh draw, so a candidate off the
    // preferred cells can be chosen too.
    if (isForceBuild && !candidates.empty()) result = candidates[static_cast<size_t>(random.Range(0, size))];
    return result;
}
