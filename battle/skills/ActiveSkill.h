#pragma once
// A castable skill of a unit (ActiveSkill) and its normal attack (NormalAttack): when the skill may
// be cast (its trigger type, cooldown, random chance, move points, normal-attack count), its
// targets and aim point, its cooldown per logic frame, its bullets and start effect, and the
// events its actions and the unit's passive skills hang on. The skill itself does no damage:
// everything it does to other units runs through its actions and the action hub.
//
//   unit.AddActiveSkill(id, level, false);   // the factory makes an ActiveSkill, Init binds it
//   skill->IsValid(false);                   // the stand state, each frame
//   skill->StartSkill(args, {});             // the skill state: on entry,
//   skill->StartAction();                    //   at the attack time (twice on a combo),
//   skill->EndSkill();                       //   on exit
//
// Every chance is a draw of the battle's random source, in the order of the operations below.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/setup/UnitSkills.h"
#include "config/gen/TableRecords.h"

class ActiveSkillAction;
class Battle;
class Bullet;
class EffectObject;

struct ActiveSkillHashRuns;

class ActiveSkill : public virtual ActiveSkillBase {
public:
    explicit ActiveSkill(bool locked);
    ~ActiveSkill() override;

    // Binds the skill to its battle (the unit's battle must be a Battle), unit and row at a level:
    // trigger type, first cooldown, actions, then the active-skill-inited event.
    void Init(UnitBattle& battle, Unit* unit, const table::ActiveSkillDefine* row, int32_t level) override;
    ActiveSkill* AsActiveSkill() final { return this; }
    bool IsValid(bool forceTrigger) override;
    bool IsStateValid(bool forceTrigger) override;
    const std::vector<Unit*>& FindTarget(FixVector2 pos) override;
    // The cooldown of one logic frame (CD, CDRandom and CDMP skills only); no lower bound.
    void Update() override;
    // `skill` (the state's own arguments) is not read; skillArgs is kept.
    void StartSkill(const std::vector<std::any>& skill, const std::vector<std::any>& skillArgs) override;
    void StartAction() override;
    void EndSkill() override { OnSkillEnd.Raise(); }
    // Destroys every action in list order; the list stays.
    void Destroy() override;
    // The level of the skill and its actions; the trigger chance and target arguments keep their
    // Init values.
    void LevelUp(int32_t level) override;
    STATE_WRITERS(override);

    void SkillDamageMax() { OnSkillMaxDamage.Raise(); }
    void DispatchBulletHit(Bullet* bullet, const std::vector<Unit*>& hit, int32_t bulletJumpCount) {
        OnBulletHit.Raise(bullet, hit, bulletJumpCount);
    }
    void DispatchBulletDestroyed(Bullet* bullet) { OnBulletDestroyed.Raise(bullet); }
    // One more normal attack of the unit started (a NormalAttackCount skill counts them).
    void OnNormalAttackStart() { ++NormalAttackCount; }
    bool IsCDReady() const { return CD <= Fix64::Zero; }

    // ---- the action list ----------------------------------------------------------------------
    // An action already listed is revived unchanged (its level and subscriptions kept). An id
    // without a row is skipped and logged: none.
    ActiveSkillAction* AddSkillAction(int32_t actionID, int32_t level);
    // Kills the action; it stays listed.
    void RemoveSkillAction(int32_t actionID);
    ActiveSkillAction* GetAction(int32_t actionID) const;

private:
    // First in the object: the fields every frame's Update reads (the cooldown's
    // step per frame and the rate it was worked out for; the unit's field and the skill's own
    // rate that rate came from).
    bool m_cdStepKnown = false;
    Fix64 m_cdStepRate;
    Fix64 m_cdStep;
    Fix64 m_cdStepField;
    Fix64 m_cdStepSkillRate;

public:
    // The skill's own cooldown-speed rate, added to the unit's buff.
    Fix64 SkillCDRate;
    Battle* battle = nullptr;
    std::vector<std::unique_ptr<ActiveSkillAction>> activeSkillActions;
    std::vector<std::any> SkillArgs;
    Fix64 SkillTriggerProp;
    int32_t NormalAttackCount = 0;
    // The last bullet fired at a target; held, so that an action may still reach it after it ended.
    std::shared_ptr<::Bullet> SkillBullet;
    // The hit effect a chain bullet keeps on the skill (a view object of the pool "Effect").
    EffectObject* BulletHitEffect = nullptr;

    base::Event<> OnActionStart;
    base::Event<::Bullet*, const std::vector<Unit*>&, int32_t> OnBulletHit;
    base::Event<::Bullet*> OnBulletDestroyed;
    base::Event<> OnSkillStart;
    base::Event<> OnSkillEnd;
    base::Event<> OnSkillMaxDamage;

protected:
    // The rows' cooldown types: the only ones whose cooldown runs.
    bool HasCooldown() const;

private:
    // Actions whose Init raised an error: never listed, kept for the handlers they subscribed.
    std::vector<std::unique_ptr<ActiveSkillAction>> m_unlistedActions;
    // The buffer a search finds into (the search reads the last targets, so not those), traded
    // with the targets' after it: empty between searches, only its capacity kept.
    std::vector<Unit*> m_found;
    // The state hash's steps over the fields that stay while the row, level, bullet, trigger
    // type and number of actions stay.
    mutable std::shared_ptr<const ActiveSkillHashRuns> m_hashRuns;
    // None at the owner's first hash (see SharedStateRuns).
    [[gnu::noinline]] const ActiveSkillHashRuns* MakeHashRuns() const;
    mutable bool m_hashed = false;
};

class NormalAttack final : public ActiveSkill, public NormalAttackBase {
public:
    NormalAttack();

    bool IsNormalAttack() const override { return true; }
    // The crit draw, then the base action, then the start event and the statistics.
    void StartAction() override;
    STATE_WRITERS(override);

    bool IsCrit() const { return isCrit; }
    void DispatchNormalAttackLand(Unit* target, Fix64 damageValue) { OnNormalAttackLand.Raise(target, damageValue); }

    bool isCrit = false;
    // The damage of the last hit the hub resolved for this attack.
    Fix64 Damage;
    base::Event<Unit*, Fix64> OnNormalAttackLand;
    // Hides the skill's counting operation of the same name: a NormalAttackCount skill of the
    // unit subscribes that operation to this event.
    base::Event<> OnNormalAttackStart;
};
