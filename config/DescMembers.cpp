#include "config/DescMembers.h"

// Members by name of the rows and nested records that description references read: every column
// and derived list, and the per-level getters of the nested argument records. A member added to a
// schema is offered here by adding its line.

namespace table {

#define F(T, name) {#name, [](const void* p) { return ToRefValue(static_cast<const T*>(p)->name); }}
#define L(T, name) {"Get" #name "ByLevel", [](const void* p, int32_t level) { return RefValue(static_cast<const T*>(p)->Get##name##ByLevel(level)); }}

template <>
const RecordMembers& MembersOf<ActiveSkillDefine>() {
    static const RecordMembers members{
        {
            F(ActiveSkillDefine, id),
            F(ActiveSkillDefine, Priority),
            F(ActiveSkillDefine, UpgradeTo),
            F(ActiveSkillDefine, ActionList),
            F(ActiveSkillDefine, Anim),
            F(ActiveSkillDefine, AnimAttackTime),
            F(ActiveSkillDefine, SkillTime),
            F(ActiveSkillDefine, cd),
            F(ActiveSkillDefine, needMp),
            F(ActiveSkillDefine, delayCD),
            F(ActiveSkillDefine, TriggerProbability),
            F(ActiveSkillDefine, NormalAttackCount),
            F(ActiveSkillDefine, NeedTarget),
            F(ActiveSkillDefine, TargetArgs),
            F(ActiveSkillDefine, Effect),
            F(ActiveSkillDefine, SFX),
            F(ActiveSkillDefine, BulletID),
            F(ActiveSkillDefine, Icon),
            F(ActiveSkillDefine, Name),
            F(ActiveSkillDefine, Desc),
            F(ActiveSkillDefine, DescP1),
            F(ActiveSkillDefine, DescP2),
            F(ActiveSkillDefine, DescP3),
            F(ActiveSkillDefine, DescP4),
            F(ActiveSkillDefine, Hide),
            F(ActiveSkillDefine, FaceToTarget),
            F(ActiveSkillDefine, TargetHero),
            F(ActiveSkillDefine, RangeOfHero),
            F(ActiveSkillDefine, MinRange),
            F(ActiveSkillDefine, MinTargetNum),
            F(ActiveSkillDefine, IsAutoCast),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<PassiveSkillDefine>() {
    static const RecordMembers members{
        {
            F(PassiveSkillDefine, id),
            F(PassiveSkillDefine, UpgradeTo),
            F(PassiveSkillDefine, ActionList),
            F(PassiveSkillDefine, cd),
            F(PassiveSkillDefine, Icon),
            F(PassiveSkillDefine, Name),
            F(PassiveSkillDefine, Desc),
            F(PassiveSkillDefine, DescP1),
            F(PassiveSkillDefine, DescP2),
            F(PassiveSkillDefine, DescP3),
            F(PassiveSkillDefine, Hide),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<HeroFeatureDefine>() {
    static const RecordMembers members{
        {
            F(HeroFeatureDefine, id),
            F(HeroFeatureDefine, God),
            F(HeroFeatureDefine, HeroId),
            F(HeroFeatureDefine, UnlockType),
            F(HeroFeatureDefine, PointMax),
            F(HeroFeatureDefine, TriggerLevel),
            F(HeroFeatureDefine, Stage),
            F(HeroFeatureDefine, Icon),
            F(HeroFeatureDefine, Name),
            F(HeroFeatureDefine, Desc),
            F(HeroFeatureDefine, ActionList),
            F(HeroFeatureDefine, DescP1),
            F(HeroFeatureDefine, DescP2),
            F(HeroFeatureDefine, DescP3),
            F(HeroFeatureDefine, DescP4),
            F(HeroFeatureDefine, PropId),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<HeroWakeDefine>() {
    static const RecordMembers members{
        {
            F(HeroWakeDefine, id),
            F(HeroWakeDefine, God),
            F(HeroWakeDefine, HeroId),
            F(HeroWakeDefine, Star),
            F(HeroWakeDefine, CostItemId),
            F(HeroWakeDefine, CostItemCount),
            F(HeroWakeDefine, HPAddition),
            F(HeroWakeDefine, AttackAddition),
            F(HeroWakeDefine, Name),
            F(HeroWakeDefine, Desc),
            F(HeroWakeDefine, DescP1),
            F(HeroWakeDefine, DescP2),
            F(HeroWakeDefine, DescP3),
            F(HeroWakeDefine, FeatureIcon),
            F(HeroWakeDefine, ActionList),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<HeroSkinDefine>() {
    static const RecordMembers members{
        {
            F(HeroSkinDefine, id),
            F(HeroSkinDefine, Name),
            F(HeroSkinDefine, HeroId),
            F(HeroSkinDefine, InitialSkin),
            F(HeroSkinDefine, ItemId),
            F(HeroSkinDefine, ItemPieceId),
            F(HeroSkinDefine, ItemPieceNumber),
            F(HeroSkinDefine, GetType),
            F(HeroSkinDefine, CostType),
            F(HeroSkinDefine, CostNumber),
            F(HeroSkinDefine, Model),
            F(HeroSkinDefine, SceneName),
            F(HeroSkinDefine, Picture),
            F(HeroSkinDefine, ActionList),
            F(HeroSkinDefine, Desc),
            F(HeroSkinDefine, DescP1),
            F(HeroSkinDefine, DescP2),
            F(HeroSkinDefine, DescP3),
            F(HeroSkinDefine, DescP4),
            F(HeroSkinDefine, TDesc),
            F(HeroSkinDefine, GodTowerActionList),
            F(HeroSkinDefine, TDescP1),
            F(HeroSkinDefine, TDescP2),
            F(HeroSkinDefine, TDescP3),
            F(HeroSkinDefine, TDescP4),
            F(HeroSkinDefine, Effect),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<PropDefine>() {
    static const RecordMembers members{
        {
            F(PropDefine, Id),
            F(PropDefine, PropEnum),
            F(PropDefine, PropSide),
            F(PropDefine, TargetArgs),
            F(PropDefine, ActionList),
            F(PropDefine, Des),
            F(PropDefine, DesP1),
            F(PropDefine, DesP2),
            F(PropDefine, DesP3),
            F(PropDefine, DesP4),
            F(PropDefine, Name),
            F(PropDefine, Icon),
            F(PropDefine, Model),
            F(PropDefine, Label),
            F(PropDefine, LevelCount),
            F(PropDefine, PlayerLevel),
            F(PropDefine, CostWorker),
            F(PropDefine, ItemId),
            F(PropDefine, CostItemId),
            F(PropDefine, CostItems),
            F(PropDefine, CostTime),
            F(PropDefine, PlayerExp),
            F(PropDefine, Sort),
            F(PropDefine, UnlockTips),
            F(PropDefine, UnlockTipsArgs),
            F(PropDefine, Effect),
            F(PropDefine, SummonTower),
            F(PropDefine, SummonMonster),
            F(PropDefine, AITarget),
            F(PropDefine, AIMinTargetNum),
            F(PropDefine, AINeedEnemyK),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<RuneDefine>() {
    static const RecordMembers members{
        {
            F(RuneDefine, Id),
            F(RuneDefine, RuneEnum),
            F(RuneDefine, RuneType),
            F(RuneDefine, ActionList),
            F(RuneDefine, Name),
            F(RuneDefine, Icon),
            F(RuneDefine, Model),
            F(RuneDefine, Des),
            F(RuneDefine, DesP1),
            F(RuneDefine, DesP2),
            F(RuneDefine, DesP3),
            F(RuneDefine, DesP4),
            F(RuneDefine, MaxLevel),
            F(RuneDefine, ItemId),
            F(RuneDefine, CostItemId),
            F(RuneDefine, CostItemId1),
            F(RuneDefine, CostItems),
            F(RuneDefine, CostItems1),
            F(RuneDefine, Probably),
            F(RuneDefine, AddProbably),
            F(RuneDefine, Sort),
            F(RuneDefine, FormulaId),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<ActiveSkillActionDefine>() {
    static const RecordMembers members{
        {
            F(ActiveSkillActionDefine, id),
            F(ActiveSkillActionDefine, TriggerTime),
            F(ActiveSkillActionDefine, UpdateInterval),
            F(ActiveSkillActionDefine, TriggerProbability),
            F(ActiveSkillActionDefine, TargetArgs),
            F(ActiveSkillActionDefine, SkillAction),
            F(ActiveSkillActionDefine, NeedTarget),
            F(ActiveSkillActionDefine, ActionArgs1),
            F(ActiveSkillActionDefine, ActionArgs2),
            F(ActiveSkillActionDefine, ActionArgs3),
            F(ActiveSkillActionDefine, ActionArgs4),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<PassiveSkillActionDefine>() {
    static const RecordMembers members{
        {
            F(PassiveSkillActionDefine, id),
            F(PassiveSkillActionDefine, TriggerProbability),
            F(PassiveSkillActionDefine, PassiveTriggerTime),
            F(PassiveSkillActionDefine, UpdateInterval),
            F(PassiveSkillActionDefine, SkillAction),
            F(PassiveSkillActionDefine, NeedTarget),
            F(PassiveSkillActionDefine, TargetArgs),
            F(PassiveSkillActionDefine, ActionArgs1),
            F(PassiveSkillActionDefine, ActionArgs2),
            F(PassiveSkillActionDefine, ActionArgs3),
            F(PassiveSkillActionDefine, ActionArgs4),
            F(PassiveSkillActionDefine, ShowRange),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<BuffDefine>() {
    static const RecordMembers members{
        {
            F(BuffDefine, id),
            F(BuffDefine, ReplaceRule),
            F(BuffDefine, Type),
            F(BuffDefine, ReplacePriority),
            F(BuffDefine, MaxOverlayCount),
            F(BuffDefine, ReplaceOverlayPriority),
            F(BuffDefine, CanClean),
            F(BuffDefine, IsGood),
            F(BuffDefine, BuffTag),
            F(BuffDefine, ImmuneTag),
            F(BuffDefine, effectID),
            F(BuffDefine, BuffArgs),
            F(BuffDefine, Inherit),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<HeroFeatureActionDefine>() {
    static const RecordMembers members{
        {
            F(HeroFeatureActionDefine, id),
            F(HeroFeatureActionDefine, HeroFeatureType),
            F(HeroFeatureActionDefine, SourceArgs),
            F(HeroFeatureActionDefine, TargetArgs),
            F(HeroFeatureActionDefine, ExtendTargetArgs),
            F(HeroFeatureActionDefine, ActionArgs1),
            F(HeroFeatureActionDefine, ActionArgs2),
            F(HeroFeatureActionDefine, ActionArgs3),
            F(HeroFeatureActionDefine, ActionArgs4),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<HeroWakeActionDefine>() {
    static const RecordMembers members{
        {
            F(HeroWakeActionDefine, id),
            F(HeroWakeActionDefine, HeroFeatureType),
            F(HeroWakeActionDefine, SourceArgs),
            F(HeroWakeActionDefine, TargetArgs),
            F(HeroWakeActionDefine, ExtendTargetArgs),
            F(HeroWakeActionDefine, ActionArgs1),
            F(HeroWakeActionDefine, ActionArgs2),
            F(HeroWakeActionDefine, ActionArgs3),
            F(HeroWakeActionDefine, ActionArgs4),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<PropActionDefine>() {
    static const RecordMembers members{
        {
            F(PropActionDefine, Id),
            F(PropActionDefine, PropSide),
            F(PropActionDefine, TargetArgs),
            F(PropActionDefine, Action),
            F(PropActionDefine, ActionPara1),
            F(PropActionDefine, ActionPara2),
            F(PropActionDefine, ActionPara3),
            F(PropActionDefine, ActionPara4),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<RuneActionDefine>() {
    static const RecordMembers members{
        {
            F(RuneActionDefine, Id),
            F(RuneActionDefine, HeroFeatureType),
            F(RuneActionDefine, SourceArgs),
            F(RuneActionDefine, TargetArgs),
            F(RuneActionDefine, ExtendTargetArgs),
            F(RuneActionDefine, ActionArgs1),
            F(RuneActionDefine, ActionArgs2),
            F(RuneActionDefine, ActionArgs3),
            F(RuneActionDefine, ActionArgs4),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<HeroSkinActionDefine>() {
    static const RecordMembers members{
        {
            F(HeroSkinActionDefine, id),
            F(HeroSkinActionDefine, HeroFeatureType),
            F(HeroSkinActionDefine, SourceArgs),
            F(HeroSkinActionDefine, TargetArgs),
            F(HeroSkinActionDefine, ExtendTargetArgs),
            F(HeroSkinActionDefine, ActionArgs1),
            F(HeroSkinActionDefine, ActionArgs2),
            F(HeroSkinActionDefine, ActionArgs3),
            F(HeroSkinActionDefine, ActionArgs4),
            F(HeroSkinActionDefine, ReplaceEffect),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<TargetArgs>() {
    static const RecordMembers members{
        {
            F(TargetArgs, Target),
            F(TargetArgs, Center),
            F(TargetArgs, RangeType),
            F(TargetArgs, Rule),
            F(TargetArgs, R1),
            F(TargetArgs, R2),
            F(TargetArgs, Tags),
            F(TargetArgs, ExceptTags),
            F(TargetArgs, Team),
            F(TargetArgs, Count),
            F(TargetArgs, HPPercent),
            F(TargetArgs, Width),
            F(TargetArgs, NeedCount),
            F(TargetArgs, R1List),
            F(TargetArgs, R2List),
            F(TargetArgs, TagsList),
            F(TargetArgs, ExceptTagsList),
            F(TargetArgs, TeamList),
            F(TargetArgs, WidthList),
        },
        {
            L(TargetArgs, R1),
            L(TargetArgs, R2),
            L(TargetArgs, Width),
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<BuffArgs>() {
    static const RecordMembers members{
        {
            F(BuffArgs, PoisonDamage),
            F(BuffArgs, AttackPoisonDamage),
            F(BuffArgs, PoisonType),
            F(BuffArgs, Speed),
            F(BuffArgs, Goback),
            F(BuffArgs, Stun),
            F(BuffArgs, Range),
            F(BuffArgs, SkillTriggerProb),
            F(BuffArgs, AttackValue),
            F(BuffArgs, CritDamageRate),
            F(BuffArgs, CritRate),
            F(BuffArgs, AttackRate),
            F(BuffArgs, SkillCDRate),
            F(BuffArgs, BuffTimeRate),
            F(BuffArgs, DebuffTimeRate),
            F(BuffArgs, Silence),
            F(BuffArgs, PDEFRate),
            F(BuffArgs, MDEFRate),
            F(BuffArgs, HealRate),
            F(BuffArgs, NormalAttackCDRate),
            F(BuffArgs, NoMiss),
            F(BuffArgs, ActiveSkill),
            F(BuffArgs, PassiveSkill),
            F(BuffArgs, MinAttackValueRate),
            F(BuffArgs, MaxAttackPropRate),
            F(BuffArgs, IgnorePDEFRate),
            F(BuffArgs, IgnoreMDEFRate),
            F(BuffArgs, ComboNormalAttackRate),
            F(BuffArgs, ComboSkillRate),
            F(BuffArgs, MissRate),
            F(BuffArgs, Shield),
            F(BuffArgs, HPRate),
            F(BuffArgs, ForbidAttack),
            F(BuffArgs, MPRecover),
            F(BuffArgs, SpeedLimitRate),
            F(BuffArgs, Knockback),
            F(BuffArgs, ExtraDamage),
            F(BuffArgs, Protection),
            F(BuffArgs, HealTower),
            F(BuffArgs, FadeOut),
            F(BuffArgs, SkillActionId),
            F(BuffArgs, PoisonDamageList),
            F(BuffArgs, AttackPoisonDamageList),
            F(BuffArgs, SpeedList),
            F(BuffArgs, RangeList),
            F(BuffArgs, SkillTriggerProbList),
            F(BuffArgs, AttackValueList),
            F(BuffArgs, CritDamageRateList),
            F(BuffArgs, CritRateList),
            F(BuffArgs, AttackRateList),
            F(BuffArgs, SkillCDRateList),
            F(BuffArgs, BuffTimeRateList),
            F(BuffArgs, DebuffTimeRateList),
            F(BuffArgs, PDEFRateList),
            F(BuffArgs, MDEFRateList),
            F(BuffArgs, HealRateList),
            F(BuffArgs, NoramlAttackCDRateList),
            F(BuffArgs, MinAttackValueRateList),
            F(BuffArgs, MaxAttackPropRateList),
            F(BuffArgs, IgnorePDEFRateList),
            F(BuffArgs, IgnoreMDEFRateList),
            F(BuffArgs, ComboNormalAttackRateList),
            F(BuffArgs, ComboSkillRateList),
            F(BuffArgs, MissRateList),
            F(BuffArgs, ShieldList),
            F(BuffArgs, HPRateList),
            F(BuffArgs, MPRecoverList),
            F(BuffArgs, SpeedLimitRateList),
            F(BuffArgs, KnockbackList),
            F(BuffArgs, ExtraDamageList),
            F(BuffArgs, ProtectionList),
            F(BuffArgs, HealTowerList),
        },
        {
            L(BuffArgs, PoisonDamage),
            L(BuffArgs, AttackPoisonDamage),
            L(BuffArgs, Speed),
            L(BuffArgs, Range),
            L(BuffArgs, SkillTriggerProb),
            L(BuffArgs, AttackRate),
            L(BuffArgs, AttackValue),
            L(BuffArgs, CritRate),
            L(BuffArgs, CritDamageRate),
            L(BuffArgs, SkillCDRate),
            L(BuffArgs, BuffTimeRate),
            L(BuffArgs, DebuffTimeRate),
            L(BuffArgs, HealRate),
            L(BuffArgs, NormalAttackCDRate),
            L(BuffArgs, PDEFRate),
            L(BuffArgs, MDEFRate),
            L(BuffArgs, MinAttackValueRate),
            L(BuffArgs, MaxAttackPropRate),
            L(BuffArgs, IgnorePDEFRate),
            L(BuffArgs, IgnoreMDEFRate),
            L(BuffArgs, ComboNormalAttackRate),
            L(BuffArgs, ComboSkillRate),
            L(BuffArgs, MissRate),
            L(BuffArgs, Shield),
            L(BuffArgs, MPRecover),
            L(BuffArgs, HPRate),
            L(BuffArgs, SpeedLimitRate),
            L(BuffArgs, Knockback),
            L(BuffArgs, ExtraDamage),
            L(BuffArgs, Protection),
            L(BuffArgs, HealTower),
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<BulletParam>() {
    static const RecordMembers members{
        {
            F(BulletParam, Angle),
            F(BulletParam, Speed),
            F(BulletParam, JumpCount),
            F(BulletParam, R),
            F(BulletParam, Delay),
            F(BulletParam, FlyDist),
        },
        {
        }};
    return members;
}

template <>
const RecordMembers& MembersOf<Ref>() {
    static const RecordMembers members{
        {
            F(Ref, Table),
            F(Ref, ID),
            F(Ref, Token),
            F(Ref, Field),
            F(Ref, Factor),
        },
        {
        }};
    return members;
}

#undef F
#undef L

const RecordMembers* MembersByName(std::string_view record) {
    static const std::unordered_map<std::string_view, const RecordMembers*> all = {
        {"ActiveSkillDefine", &MembersOf<ActiveSkillDefine>()},
        {"PassiveSkillDefine", &MembersOf<PassiveSkillDefine>()},
        {"HeroFeatureDefine", &MembersOf<HeroFeatureDefine>()},
        {"HeroWakeDefine", &MembersOf<HeroWakeDefine>()},
        {"HeroSkinDefine", &MembersOf<HeroSkinDefine>()},
        {"PropDefine", &MembersOf<PropDefine>()},
        {"RuneDefine", &MembersOf<RuneDefine>()},
        {"ActiveSkillActionDefine", &MembersOf<ActiveSkillActionDefine>()},
        {"PassiveSkillActionDefine", &MembersOf<PassiveSkillActionDefine>()},
        {"BuffDefine", &MembersOf<BuffDefine>()},
        {"HeroFeatureActionDefine", &MembersOf<HeroFeatureActionDefine>()},
        {"HeroWakeActionDefine", &MembersOf<HeroWakeActionDefine>()},
        {"PropActionDefine", &MembersOf<PropActionDefine>()},
        {"RuneActionDefine", &MembersOf<RuneActionDefine>()},
        {"HeroSkinActionDefine", &MembersOf<HeroSkinActionDefine>()},
        {"TargetArgs", &MembersOf<TargetArgs>()},
        {"BuffArgs", &MembersOf<BuffArgs>()},
        {"BulletParam", &MembersOf<BulletParam>()},
        {"Ref", &MembersOf<Ref>()},
    };
    auto it = all.find(record);
    return it == all.end() ? nullptr : it->second;
}


}  // namespace table
