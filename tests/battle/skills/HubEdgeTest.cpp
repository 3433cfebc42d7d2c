// Edges of the action hub: the normal-attack kinds on a caster without a normal attack, the chain
// damage by the jumps of its action (a passive action has none), and the sprite towers.
#include <gtest/gtest.h>

#include <vector>

#include "SkillsFixture.h"
#include "base/Log.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/skills/SkillAction.h"

namespace skilltest {
namespace {

void BareTower(SkillWorld& w) {
    table::TowerDefine& t = w.towerLike(kBareTower);
    t.NormalAttack = 0;
    t.TowerType = 2;
}

// An action as the hub sees a passive one: a kind and its arguments, no active form.
class BareAction : public BaseSkillAction {
public:
    explicit BareAction(table::SkillAction kind) : m_kind(kind) {}
    table::SkillAction SkillActionKind() const override { return m_kind; }

private:
    table::SkillAction m_kind;
};

TEST(HubEdges, NormalAttackKindsOnACasterWithoutANormalAttackDoNothingAndDrawNothing) {
    SkillWorld w;
    BareTower(w);
    w.action(700).SkillAction = table::SkillAction::DamageWithNormalAttack;
    w.action(700).ActionArgs1 = {Fix64(100)};
    w.action(701).SkillAction = table::SkillAction::NormalAttack;
    w.Make();
    Tower* armed = w.SpawnTower(kTower, 2, 2);
    Tower* bare = w.SpawnTower(kBareTower, 4, 2);
    ASSERT_EQ(bare->NormalAttack, nullptr);
    auto* attack = dynamic_cast<ActiveSkill*>(armed->NormalAttack);
    Monster* m = w.SpawnMonster(kMonster, 3, 8);
    w.Draws();
    for (int32_t id : {700, 701}) EXPECT_TRUE(w.hub().DoSkillAction(bare, m, attack->AddSkillAction(id, 1))) << id;
    EXPECT_EQ(w.Draws(), 0);
    EXPECT_EQ(Lost(m), Fix64());
    // The same kinds from the armed tower hit.
    w.hub().DoSkillAction(armed, m, attack->AddSkillAction(701, 1));
    EXPECT_GT(Lost(m), Fix64());
    EXPECT_GT(w.Draws(), 0);
}

TEST(HubEdges, KindsThatDrawTheirOwnCritHitFromACasterWithoutANormalAttackWithoutALandEvent) {
    SkillWorld w;
    BareTower(w);
    w.action(702).SkillAction = table::SkillAction::DamageChainWithNormalAttack;
    w.action(703).SkillAction = table::SkillAction::NormalAttackDamage;
    w.Make();
    Tower* armed = w.SpawnTower(kTower, 2, 2);
    Tower* bare = w.SpawnTower(kBareTower, 4, 2);
    ASSERT_EQ(bare->NormalAttack, nullptr);
    auto* attack = dynamic_cast<ActiveSkill*>(armed->NormalAttack);
    int32_t landed = 0;
    dynamic_cast<NormalAttack*>(armed->NormalAttack)->OnNormalAttackLand.Add([&](Unit*, Fix64) { ++landed; });
    for (int32_t id : {702, 703}) {
        Monster* m = w.SpawnMonster(kMonster, 3, 8);
        w.Draws();
        EXPECT_TRUE(w.hub().DoSkillAction(bare, m, attack->AddSkillAction(id, 1))) << id;
        EXPECT_GT(Lost(m), Fix64()) << id;
        EXPECT_GT(w.Draws(), 0) << id;
    }
    EXPECT_EQ(landed, 0);
    // From the armed tower the same kind lands on its attack.
    w.hub().DoSkillAction(armed, w.SpawnMonster(kMonster, 3, 8), attack->AddSkillAction(703, 1));
    EXPECT_EQ(landed, 1);
}

TEST(HubEdges, ChainDamageGrowsWithTheJumpsOfItsActionAndAPassiveActionCountsNone) {
    SkillWorld w;
    w.tower(kTower).AttackMin = {20};
    w.tower(kTower).AttackMax = {20};
    w.tower(kTower).DamageType = table::DamageType::Real;
    w.action(700).SkillAction = table::SkillAction::DamageChain;
    w.action(700).ActionArgs1 = {Fix64(10)};
    w.action(700).ActionArgs2 = {Fix64(3)};   // real damage: no defence, no draw
    w.action(700).ActionArgs3 = {Fix64(50)};  // +50 % a jump
    w.action(701).SkillAction = table::SkillAction::DamageChainWithNormalAttack;
    w.action(701).ActionArgs1 = {Fix64(50)};
    w.Make();
    Tower* caster = w.SpawnTower(kTower, 2, 2);
    auto* attack = dynamic_cast<ActiveSkill*>(caster->NormalAttack);
    ActiveSkillAction* chain = attack->AddSkillAction(700, 1);
    ActiveSkillAction* chainAttack = attack->AddSkillAction(701, 1);
    struct Case {
        int32_t jumps;
        Fix64 chain, chainAttack;
    } cases[] = {{0, Fix64(10), Fix64(20)}, {1, Fix64(15), Fix64(30)}, {2, Fix64(20), Fix64(40)}};
    for (const Case& c : cases) {
        chain->BulletJumpCount = c.jumps;
        chainAttack->BulletJumpCount = c.jumps;
        Monster* m = w.SpawnMonster(kMonster, 3, 8);
        w.hub().DoSkillAction(caster, m, chain);
        EXPECT_EQ(Lost(m), c.chain) << c.jumps;
        Monster* n = w.SpawnMonster(kMonster, 3, 8);
        w.hub().DoSkillAction(caster, n, chainAttack);
        EXPECT_EQ(Lost(n), c.chainAttack) << c.jumps;
    }
    // Passive forms of both kinds: the base damage, whatever an active action counted.
    BareAction passiveChain(table::SkillAction::DamageChain);
    passiveChain.ActionArgs = {Fix64(10), Fix64(3), Fix64(50), Fix64()};
    BareAction passiveAttack(table::SkillAction::DamageChainWithNormalAttack);
    passiveAttack.ActionArgs = {Fix64(50), Fix64(), Fix64(), Fix64()};
    Monster* m = w.SpawnMonster(kMonster, 3, 8);
    EXPECT_TRUE(w.hub().DoSkillAction(caster, m, &passiveChain));
    EXPECT_EQ(Lost(m), Fix64(10));
    Monster* n = w.SpawnMonster(kMonster, 3, 8);
    EXPECT_TRUE(w.hub().DoSkillAction(caster, n, &passiveAttack));
    EXPECT_EQ(Lost(n), Fix64(20));
}

TEST(HubEdges, SpriteTowersTakeTheirOwnersLevelAndShareOfItsAttack) {
    SkillWorld w;
    w.tower(kTower).AttackMin = {20, 40, 60};
    w.tower(kTower).AttackMax = {30, 50, 70};
    BareTower(w);
    w.Make();
    Tower* owner = w.SpawnTower(kTower, 2, 2);
    owner->Prop->LevelUp(3);
    const std::vector<Fix64> half = {Fix64(50)};
    const FixVector2 at(Fix64(6), Fix64(2));
    BuildManager& builder = static_cast<BuildManager&>(*w.battle().BuildManager);
    const size_t built = builder.towers().size();
    const int32_t nextID = w.SpawnMonster(kMonster, 3, 8)->Prop->ID + 1;

    Tower* sprite = w.hub().SpawnSpriteTower(kBareTower, owner, at, Fix64(1), half);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Prop->ID, nextID);
    EXPECT_EQ(sprite->Prop->Level, 3);
    EXPECT_EQ(sprite->Prop->PanelMinAttack(), Fix64(30));  // half of the owner's 60 and 70
    EXPECT_EQ(sprite->Prop->PanelMaxAttack(), Fix64(35));
    // On the point itself, not half a cell off, and not handed to the builder.
    EXPECT_EQ(sprite->Prop->Pos().x, Fix64(6));
    EXPECT_EQ(sprite->Prop->Pos().z, Fix64(2));
    EXPECT_EQ(builder.towers().size(), built);

    // Without an owner (battle items): the side's tower level, and the row's attack at it.
    Tower* plain = w.SpawnTower(kBareTower, 8, 2);
    Tower* ownerless = w.hub().SpawnSpriteTower(kBareTower, nullptr, at, Fix64(), half);
    ASSERT_NE(ownerless, nullptr);
    EXPECT_EQ(ownerless->Prop->Level, plain->Prop->Level);
    EXPECT_NE(ownerless->Prop->Level, owner->Prop->Level);
    EXPECT_EQ(ownerless->Prop->PanelMinAttack(), plain->Prop->PanelMinAttack());
    EXPECT_EQ(ownerless->Prop->PanelMaxAttack(), plain->Prop->PanelMaxAttack());

    // Without the attack share: the row's attack, with an error line.
    base::LogCapture log;
    Tower* unshared = w.hub().SpawnSpriteTower(kBareTower, owner, at, Fix64(), {});
    ASSERT_NE(unshared, nullptr);
    EXPECT_EQ(unshared->Prop->PanelMinAttack(), Fix64(60));
    EXPECT_TRUE(log.Contains("without its attack share"));

    EXPECT_EQ(w.hub().SpawnSpriteTower(kBareTower, owner, at, Fix64(-1), half), nullptr);
    // The timed one goes after its second; the untimed ones stay.
    for (int32_t i = 0; i < 16; ++i) w.run->Step();
    EXPECT_TRUE(sprite->IsDead);
    EXPECT_FALSE(ownerless->IsDead);
}

}  // namespace
}  // namespace skilltest
