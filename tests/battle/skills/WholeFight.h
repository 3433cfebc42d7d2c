#pragma once
// A whole fighting side, for the fight tests and the fighting-frame benchmark: 20 towers in a row
// below the road, their normal attacks firing every bullet kind in turn (empty, trace, point arc,
// homing arc, lightning chain, spring, linear, path) with a damage action on each hit; 100 monsters
// walking the road under poison, slow and knockback buffs; the hero at the road's end.
//
// The buffs come from the hits: until the skill action kind AddBuff lands, each attack's hit
// handler adds them as that kind will (poison and slow on every unit hit, a short knockback from
// the spring, linear and path bullets).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/run/FixtureSide.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/ActiveSkill.h"
#include "config/Config.h"

namespace wholefight {

inline constexpr int32_t kTowerBase = 101;
inline constexpr int32_t kAttackBase = 501;
inline constexpr int32_t kBulletBase = 701;
inline constexpr int32_t kHitAction = 601;
inline constexpr int32_t kMonster = 10;
inline constexpr int32_t kHero = 1001;
inline constexpr int32_t kPoison = 3001;
inline constexpr int32_t kSlow = 3002;
inline constexpr int32_t kKnockback = 3003;
inline constexpr int32_t kKinds = 8;

inline std::unique_ptr<table::Config> MakeConfig() {
    auto config = std::make_unique<table::Config>();
    FixtureSide::AddGroundRows(*config, -100);
    config->Grids.push_back(FixtureSide::OneCellFootprint());
    for (int32_t k = 0; k < kKinds; ++k) {
        table::TowerDefine tower = FixtureSide::ArcherTower(kTowerBase + k, kAttackBase + k);
        tower.TowerType = 1 + k;
        config->Tower.push_back(tower);
        table::ActiveSkillDefine attack = FixtureSide::NormalAttack(
            kAttackBase + k, kHitAction, FixtureSide::Area("800", "12", 1, table::TargetRule::Nearest));
        attack.BulletID = kBulletBase + k;
        config->ActiveSkill.push_back(attack);
        table::BulletDefine bullet;
        bullet.id = kBulletBase + k;
        bullet.BulletType = static_cast<table::BulletType>(1 + k);
        bullet.BulletModel = {"arrow", "trail"};
        bullet.BulletBoomEffect = "boom";
        bullet.HitPoint = 2;
        bullet.LifeTime = Fix64(3);
        table::BulletParam& p = bullet.BulletParam;
        p.Speed = Fix64(10);
        p.R = Fix64(2);
        switch (bullet.BulletType) {
            case table::BulletType::PointParabola: p.Angle = Fix64(30); break;
            case table::BulletType::TrackParabola: p.Angle = Fix64(10); break;
            case table::BulletType::LightningChain:
                p.JumpCount = Fix64(3);
                p.Delay = Fix64::FromRaw(819);
                p.FlyDist = Fix64(2);
                bullet.LifeTime = Fix64(1);
                break;
            case table::BulletType::Spring: p.JumpCount = Fix64(2); break;
            case table::BulletType::Linear: p.FlyDist = Fix64(6); break;
            default: break;
        }
        config->Bullet.push_back(bullet);
    }
    table::ActiveSkillActionDefine hit;
    hit.id = kHitAction;
    hit.TriggerTime = table::TriggerTime::OnBulletHit;
    hit.SkillAction = table::SkillAction::Damage;
    hit.ActionArgs1 = {Fix64(30)};
    hit.ActionArgs2 = {Fix64(3)};
    hit.TargetArgs.Target = table::TargetType::Target;
    hit.TargetArgs.Team = "12";
    hit.TargetArgs.Count = 1000;
    config->ActiveSkillAction.push_back(hit);

    table::BuffDefine poison;
    poison.id = kPoison;
    poison.ReplaceRule = table::ReplaceRule::Overlay;
    poison.Type = 1;
    poison.MaxOverlayCount = 3;
    poison.BuffTag = {40};
    poison.BuffArgs.PoisonDamage = "500";
    poison.BuffArgs.PoisonType = table::DamageType::Magic;
    config->Buff.push_back(poison);
    table::BuffDefine slow = poison;
    slow.id = kSlow;
    slow.Type = 2;
    slow.BuffArgs = table::BuffArgs();
    slow.BuffArgs.Speed = "-2000";
    config->Buff.push_back(slow);
    table::BuffDefine push;
    push.id = kKnockback;
    push.ReplaceRule = table::ReplaceRule::Replace;
    push.Type = 3;
    push.BuffArgs.Knockback = "300";
    config->Buff.push_back(push);

    table::MonsterDefine monster;
    monster.id = kMonster;
    monster.HP = 3000;
    monster.MoveSpeed = Fix64::FromRaw(2048);
    monster.Tag = {12};
    monster.Model = {"goblin"};
    monster.Way = 0;
    config->Monster.push_back(monster);
    table::ModelDefine goblin;
    goblin.Model = "goblin";
    goblin.Height = Fix64::FromRaw(1024);
    goblin.Center = Fix64::FromRaw(2048);
    goblin.Head = Fix64(1);
    config->Model.push_back(goblin);
    table::ModelDefine archer;
    archer.Model = "archer";
    archer.AttackPoint = Fix64(1);
    config->Model.push_back(archer);
    table::HeroDefine hero;
    hero.id = kHero;
    hero.Life = {20};
    hero.Tag = {10};
    config->Hero.push_back(hero);
    config->BuildIndexes();
    config->PreSet();
    return config;
}

// The side with its towers and monsters placed and the towers' hit handlers added; a smaller
// fight keeps one tower of each kind at least.
inline std::unique_ptr<BattleRun> MakeSide(const table::Config& config, const BattleSystems& systems = {},
                                           int32_t towers = 20, int32_t monsters = 100, int32_t seed = 7) {
    std::shared_ptr<BattleInfo> info = FixtureSide::Info(seed);
    info->hero.ID = kHero;
    std::unique_ptr<BattleRun> run = FixtureSide::MakeOn(config, info, systems);
    Battle& b = run->Side();
    for (int32_t i = 0; i < towers; ++i) {
        Tower* tower = b.Actions->SpawnTower(kTowerBase + i % kKinds, FixVector2(Fix64(i), Fix64(3)), Fix64(), Fix64(),
                                             false, false);
        auto* attack = dynamic_cast<ActiveSkill*>(tower->NormalAttack);
        const auto kind = static_cast<table::BulletType>(1 + i % kKinds);
        const bool pushes = kind == table::BulletType::Spring || kind == table::BulletType::Linear ||
                            kind == table::BulletType::TracePath;
        attack->OnBulletHit.Add([tower, pushes](Bullet*, const std::vector<Unit*>& hit, int32_t) {
            for (Unit* u : hit) {
                if (u->IsDead) continue;
                u->BuffManager->AddBuff(tower, kPoison, Fix64(2), 1, Fix64());
                u->BuffManager->AddBuff(tower, kSlow, Fix64::FromRaw(6144), 1, Fix64());
                if (pushes) u->BuffManager->AddBuff(tower, kKnockback, Fix64::FromRaw(1229), 1, Fix64());
            }
        });
    }
    for (int32_t i = 0; i < monsters; ++i)
        b.Actions->SpawnMonster(kMonster, FixVector2(Fix64(i % 20), Fix64(6 + i / 20)), Fix64(), Fix64::One, Fix64::One,
                                false, nullptr);
    return run;
}

}  // namespace wholefight
