// Passive actions that run further actions of their skill through the hub's chained kinds (Delay,
// DoAction): the nested action keeps its own readiness, chance and target search, and a chain that
// reaches itself stops at the nesting limit while the battle goes on.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PassiveFixture.h"
#include "base/Log.h"

namespace skilltest {
namespace {

constexpr int32_t kChainPassive = 800;
constexpr int32_t kChain = 801;
constexpr int32_t kHit = 802;

// Lines of the capture that contain the text.
size_t CountLines(const base::LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const base::LogCapture::Line& line : log.Lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

// A bare tower whose passive skill starts with action 801 when the tower is healed; 801 is of the
// chained kind under test and its rows are set by the test. Two monsters stand in the field.
struct ChainWorld {
    ChainWorld() : rows(w) { w.monster(kMonster).HP = 100000; }
    table::PassiveSkillActionDefine& Chain(table::SkillAction kind, std::vector<Fix64> args, Fix64 chance) {
        table::PassiveSkillActionDefine& row = rows.Action(kChain, table::PassiveTriggerTime::OnHealTower, kind);
        args.resize(4);
        row.ActionArgs1 = {args[0]};
        row.ActionArgs2 = {args[1]};
        row.ActionArgs3 = {args[2]};
        row.ActionArgs4 = {args[3]};
        row.TriggerProbability = {chance};
        row.NeedTarget = false;
        return row;
    }
    // Action 802: 7 Real damage to what its search finds; it has no trigger of its own.
    table::PassiveSkillActionDefine& Hit() {
        return rows.Action(kHit, table::PassiveTriggerTime::None, table::SkillAction::Damage, 7);
    }
    void Make(std::vector<int32_t> actions, Fix64 cd = Fix64()) {
        rows.Skill(kChainPassive, std::move(actions)).cd = cd;
        w.Make();
        tower = w.SpawnTower(kBareTower, 2, 2);
        near = w.SpawnMonster(kMonster, 2, 5);
        far = w.SpawnMonster(kMonster, 2, 9);
        skill = AddPassive(tower, kChainPassive);
        hits = std::make_unique<HitLog>(w.battle());
        w.Draws();
    }
    SkillWorld w;
    PassiveRows rows;
    Tower* tower = nullptr;
    Monster* near = nullptr;
    Monster* far = nullptr;
    PassiveSkill* skill = nullptr;
    std::unique_ptr<HitLog> hits;
};

// A passive DoAction naming its own id: at chance 0 (no draws) and at 100 (a draw each run that
// always hits) nothing ends the chain but the nesting limit. It runs the limit's number of times,
// the next nested call alone is skipped and logged, and the skill, the hub and the battle carry on.
TEST(PassiveChain, ADoActionThatReachesItselfStopsAtTheNestingLimit) {
    struct Case {
        Fix64 chance;
        int32_t draws;
    };
    for (const Case& c : {Case{Fix64(0), 0}, Case{Fix64(100), PassiveSkill::MaxNestedActions}}) {
        const int32_t chance = static_cast<int32_t>(c.chance);
        ChainWorld k;
        k.Chain(table::SkillAction::DoAction, {Fix64(kChain)}, c.chance);
        k.Make({kChain});
        ASSERT_NE(k.skill, nullptr);
        base::LogCapture log;
        k.tower->DispathHeal();
        // The skipped call comes before its draw: one draw per run that went ahead.
        EXPECT_EQ(k.w.Draws(), c.draws) << chance;
        EXPECT_EQ(CountLines(log, "skipped"), 1u) << chance;
        EXPECT_EQ(k.skill->nestedActions, 0) << chance;
        EXPECT_TRUE(k.skill->IsReady()) << chance;

        // The battle goes on, and the next trigger runs the same chain again.
        Steps(k.w, 5);
        EXPECT_EQ(k.w.battle().FrameErrors(), 0) << chance;
        log.Clear();
        k.w.Draws();
        k.tower->DispathHeal();
        EXPECT_EQ(k.w.Draws(), c.draws) << chance;
        EXPECT_EQ(CountLines(log, "skipped"), 1u) << chance;
        Steps(k.w, 5);
        EXPECT_EQ(k.w.battle().FrameErrors(), 0) << chance;
    }
}

// Naming itself twice, each run would branch in two: the hub's bound on nested runs (4096 for each
// id of the outermost call, counting the calls the skill's own limit then skips) ends the tree long
// before its 2^256 leaves, without a hang, and later triggers run the same again.
TEST(PassiveChain, ADoActionThatBranchesIntoItselfEndsToo) {
    ChainWorld k;
    k.Chain(table::SkillAction::DoAction, {Fix64(kChain), Fix64(kChain)}, Fix64(100));
    k.Make({kChain});
    base::LogCapture log;
    k.tower->DispathHeal();
    const int32_t draws = k.w.Draws();
    EXPECT_GT(draws, PassiveSkill::MaxNestedActions);
    EXPECT_LE(draws, 1 + 2 * 4096);
    EXPECT_TRUE(log.Contains("nesting limit reached"));
    EXPECT_EQ(k.skill->nestedActions, 0);
    Steps(k.w, 5);
    EXPECT_EQ(k.w.battle().FrameErrors(), 0);
    k.tower->DispathHeal();
    EXPECT_EQ(k.w.Draws(), draws);
}

// A passive Delay runs the other action after its time, dead flag ignored, with no option targets;
// its readiness and chance still apply, so a shared cooldown longer than the delay silences it.
TEST(PassiveChain, ADelayRunsThePassiveActionAfterItsTime) {
    struct Case {
        Fix64 cd;
        bool fires;
    };
    for (const Case& c : {Case{Fix64(), true}, Case{Fix64(2), false}}) {
        const int32_t cd = static_cast<int32_t>(c.cd);
        ChainWorld k;
        k.Chain(table::SkillAction::Delay, {Fix64(1), Fix64(kHit)}, Fix64(0));
        k.Hit().TriggerProbability = {Fix64(100)};
        k.Make({kChain, kHit}, c.cd);
        // Dead actions ignore their own triggers, not the chained kinds.
        k.skill->RemoveSkillAction(kHit);
        ASSERT_TRUE(k.skill->GetAction(kHit)->IsDead);
        const int32_t start = k.w.battle().Frame();
        k.tower->DispathHeal();
        EXPECT_TRUE(k.hits->hits.empty()) << cd;
        EXPECT_EQ(k.skill->IsReady(), c.cd == Fix64()) << cd;
        Steps(k.w, 14);
        EXPECT_TRUE(k.hits->hits.empty()) << cd;
        EXPECT_EQ(k.w.Draws(), 0) << cd;
        Steps(k.w, 1);  // 1 s: 15 logic frames
        if (c.fires) {
            // Its own search (every monster of the side), one draw for its chance.
            EXPECT_EQ(k.w.Draws(), 1) << cd;
            ASSERT_EQ(k.hits->hits.size(), 2u) << cd;
            EXPECT_EQ(k.hits->hits[0].frame, start + 15);
            EXPECT_EQ(k.hits->hits[0].target, k.near->Prop->ID);
            EXPECT_EQ(k.hits->hits[1].target, k.far->Prop->ID);
        } else {
            // Not ready: silent, without a draw.
            EXPECT_EQ(k.w.Draws(), 0) << cd;
            EXPECT_TRUE(k.hits->hits.empty()) << cd;
        }
        Steps(k.w, 30);
        EXPECT_EQ(k.hits->hits.size(), c.fires ? 2u : 0u) << cd;
        EXPECT_EQ(k.w.battle().FrameErrors(), 0) << cd;
    }

    // An action that searches the option list finds nothing after a delay: the delay passes none.
    ChainWorld k;
    k.Chain(table::SkillAction::Delay, {Fix64(1), Fix64(kHit)}, Fix64(0));
    k.Hit().TargetArgs = OptionTargets("12");
    k.Make({kChain, kHit});
    k.tower->DispathHeal();
    Steps(k.w, 20);
    EXPECT_TRUE(k.hits->hits.empty());
}

// DoAction from a passive hands the chained action its own target as the option list: an action
// that searches the options hits exactly the units the first one found, once each, in order.
TEST(PassiveChain, DoActionPassesItsTargetAsTheOptionList) {
    struct Case {
        const char* name;
        std::optional<table::TargetArgs> search;  // the first action's; none: its target is the tower
        std::vector<bool> hit;                    // near, far
    };
    const Case cases[] = {
        {"every monster", AllMonsters(), {true, true}},
        {"the nearest monster", Area("1000", "12", 1), {true, false}},
        {"the tower itself", std::nullopt, {false, false}},
    };
    for (const Case& c : cases) {
        ChainWorld k;
        table::PassiveSkillActionDefine& chain = k.Chain(table::SkillAction::DoAction, {Fix64(kHit)}, Fix64(0));
        if (c.search) {
            chain.NeedTarget = true;
            chain.TargetArgs = *c.search;
        }
        k.Hit().TargetArgs = OptionTargets("12");
        k.Make({kChain, kHit});
        k.tower->DispathHeal();
        std::vector<int32_t> targets;
        for (const HitLog::Hit& h : k.hits->hits) targets.push_back(h.target);
        std::vector<int32_t> expected;
        if (c.hit[0]) expected.push_back(k.near->Prop->ID);
        if (c.hit[1]) expected.push_back(k.far->Prop->ID);
        EXPECT_EQ(targets, expected) << c.name;
    }
}

}  // namespace
}  // namespace skilltest
