#pragma once
// The enumerations of the guide content. Every value is stored in the content as a plain integer,
// so the numbers are part of the file form and never change; each list is written once here and
// gives the enumeration and its names (base::EnumTable) alike.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/EnumTable.h"

// clang-format off
#define GUIDE_TRIGGER_LIST(X)                                                                            \
    X(FirstGame, 0) X(FinishGuide, 1) X(ButtonClick, 2) X(ClickPve, 3) X(ClickPveBattle, 4)              \
    X(ClickBattleStart, 5) X(PveBatleEnd, 6) X(ClickWuJin, 7) X(ClickRuQin, 8) X(ClickPvp, 9)            \
    X(ClickTower, 10) X(ClickWeapon, 11) X(ClickSymbol, 12) X(OpenedUI, 13)

#define GUIDE_SKIP_LIST(X)                                                                              \
    X(PlayerLevel, 0) X(PassPve, 1) X(TechLevel, 2) X(HeroFeature, 3) X(HeroLevel, 4)                   \
    X(HeroFeatureSlotNotEmpty, 5) X(EditTeam, 6)

#define GUIDE_EVENT_TYPE_LIST(X)                                                                        \
    X(SavePoint, 0) X(Hidden, 1) X(Show, 2) X(Click, 3) X(ClickOnly, 4) X(Press, 5) X(ClickInvoke, 6)   \
    X(CanClick, 7) X(CanotClick, 8) X(FollowTarget, 9) X(MoveTarget, 10) X(Move, 11) X(MoveTween, 12)   \
    X(PlayAnim, 13) X(PlayMusic, 14) X(PlaySound, 15) X(Free, 16) X(SwitchScene, 17) X(Say, 18)         \
    X(Say2, 19) X(HighLightOn, 20) X(HighLightOff, 21) X(Wait, 22) X(Start, 23) X(StartWhile, 24)       \
    X(EndWhile, 25) X(MoveBattleCamera, 26) X(OpenUI, 27) X(CloseUI, 28) X(CreatObj, 29)                \
    X(PlayStartMovie, 30) X(SpawnBoss, 31) X(Step, 32) X(Step1, 33) X(Step2, 34) X(Step3, 35)           \
    X(AssistMove, 36) X(UnderBattle, 37) X(LockPve, 38) X(StartButtonIf, 39) X(StartButtonElseIf, 40)   \
    X(EndButtonIf, 41) X(Text, 42) X(MoveMuseumCamera, 43) X(SpawnHelper, 44) X(CreateGameObject, 45)   \
    X(RemoveGameObject, 46) X(PositionAddition, 47) X(MovePveCamera, 48) X(MoveTargetUIToWorld, 49)     \
    X(AddGuideEventPoint, 50)

#define GUIDE_WAIT_TYPE_LIST(X)                                                                         \
    X(BattleEnd, 0) X(OpenUI, 1) X(CloseUI, 2) X(BuildTower, 3) X(MoveHero, 4) X(WaveEnd, 5)            \
    X(ClickPve, 6) X(ClickPveOnly, 7) X(DragSkill, 8) X(CardSet, 9) X(BornMonster, 10) X(PassPve, 11)   \
    X(StartPve, 12) X(UseProp, 13) X(BattleStart, 14) X(BossNear, 15) X(MuseumPickup, 16)               \
    X(ClickStatue, 17) X(CreateTourist, 18)

#define GUIDE_START_TYPE_LIST(X)                                                                        \
    X(GuideBattlePve, 0) X(GuideBattlePvp, 1) X(BattlePause, 2) X(VisiblePveMap, 3) X(HeroMovable, 4)   \
    X(MonsterPause, 5) X(PveSkipEditTeam, 6) X(HideInfoPage, 7) X(LockBattleCamera, 8)                  \
    X(LockMapCamera, 9) X(LockCheckPoint, 10) X(GuidePvp, 11) X(AddProp, 12) X(StopPropUpdate, 13)      \
    X(ForbidBuildStart, 14) X(ForbidBuildEnd, 15) X(ResetSkillCD, 16) X(AddBuff, 17) X(RemoveBuff, 18)  \
    X(AddTowerBuff, 19) X(RemoveTowerBuff, 20) X(AddGold, 21) X(EnterBigLevel, 22)                      \
    X(RevertBattleState, 23) X(InvokeClickTower, 24) X(EnableBackKey, 25) X(ForceSelectTower, 26)       \
    X(PveCameraVictorMove, 27) X(SetMovePointEffect, 28) X(GuideMuseum, 29) X(LockMuseumCamera, 30)     \
    X(HeroToStone, 31) X(StoneToHero, 32) X(TouristCreateSliver, 33) X(LockMuseumClick, 34)

#define GUIDE_WHILE_STAR_TYPE_LIST(X) X(HeroSkill, 0) X(ForbidBuild, 1) X(PassPveByStar, 2)
#define GUIDE_UNLOCKING_TYPE_LIST(X) X(PassPve, 0) X(HiddenSkill, 1)
#define GUIDE_TIPS_TYPE_LIST(X) X(FinishGuide, 0)
#define GUIDE_ACTION_LIST(X) X(OnBattleEnd, 0)
#define GUIDE_LOGIC_STATUS_LIST(X) X(None, 0) X(RecordStep, 1) X(Listener, 2) X(Whiling, 3) X(Break, 4)

// clang-format on

#define GUIDE_ENUM_VALUE(Name, Number) Name = Number,
#define GUIDE_ENUM_ONE(Name, Number) +1
#define GUIDE_ENUM_DECLARE(Type, LIST)                                                                                 \
    enum class Type : int32_t { LIST(GUIDE_ENUM_VALUE) };                                                              \
    template <>                                                                                                        \
    struct base::EnumTable<Type> {                                                                                     \
        using E = Type;                                                                                                \
        static constexpr std::array<base::EnumEntry<E>, 0 LIST(GUIDE_ENUM_ONE)> kEntries = {{LIST(GUIDE_ENUM_ENTRY)}}; \
    };
#define GUIDE_ENUM_ENTRY(Name, Number) {E::Name, #Name},

// What starts a guide; the trigger's parameter text says which level, guide, panel or button.
GUIDE_ENUM_DECLARE(GuideTrigger, GUIDE_TRIGGER_LIST)
// The condition under which a started guide is skipped; PlayerLevel (0) never acts as one.
GUIDE_ENUM_DECLARE(GuideSkip, GUIDE_SKIP_LIST)
// The kind of one step.
GUIDE_ENUM_DECLARE(GuideEventType, GUIDE_EVENT_TYPE_LIST)
// What a Wait step waits for.
GUIDE_ENUM_DECLARE(GuideWaitType, GUIDE_WAIT_TYPE_LIST)
// What a Start step starts or switches.
GUIDE_ENUM_DECLARE(GuideStartType, GUIDE_START_TYPE_LIST)
// The loop of a StartWhile step.
GUIDE_ENUM_DECLARE(GuideWhileStarType, GUIDE_WHILE_STAR_TYPE_LIST)
// What unlocks a feature button.
GUIDE_ENUM_DECLARE(GuideUnlockingType, GUIDE_UNLOCKING_TYPE_LIST)
// When a hint object shows.
GUIDE_ENUM_DECLARE(GuideTipsType, GUIDE_TIPS_TYPE_LIST)
// Outside notices a step can wait for.
GUIDE_ENUM_DECLARE(GuideAction, GUIDE_ACTION_LIST)
// The block states of the step interpreter's loops and button branches.
GUIDE_ENUM_DECLARE(LogicStatus, GUIDE_LOGIC_STATUS_LIST)

#undef GUIDE_ENUM_VALUE
#undef GUIDE_ENUM_ONE
#undef GUIDE_ENUM_ENTRY
#undef GUIDE_ENUM_DECLARE

namespace tutorial {

// The name of the value with that number; nothing for a number the enumeration does not name.
template <base::NamedEnum E>
constexpr std::optional<std::string_view> GuideEnumName(int32_t number) {
    for (const auto& e : base::EnumTable<E>::kEntries)
        if (static_cast<int32_t>(e.value) == number) return e.name;
    return std::nullopt;
}

// The value's text as the runtime writes an enumeration value: its name, or its number in decimal
// when no value bears it (a kind read from a file can be any number).
template <base::NamedEnum E>
std::string GuideEnumText(int32_t number) {
    if (auto name = GuideEnumName<E>(number)) return std::string(*name);
    return std::to_string(number);
}

}  // namespace tutorial
