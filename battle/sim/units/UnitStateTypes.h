#pragma once
// The state enumerations of the battle's units. Each value names its state class: the value's name
// followed by "State" (TowerState::Stand is StandState). Trigger names used by the units:
// "SkillComplete" and "StunComplete".
#include <cstdint>
#include <string_view>

#include "battle/sim/core/StateEnum.h"

// Towers and god towers.
enum class TowerState : int32_t { Stand = 1, Skill = 2, Stun = 3 };
enum class HeroState : int32_t { Stand = 1, Skill = 2, HeroRun = 3 };
enum class MonsterState : int32_t { MonsterRun = 1, Skill = 2, Stun = 3 };
// The sand-bug monster (monster id 50).
enum class SandBugState : int32_t { SandBugRun = 1, Skill = 2, Stun = 3, SandBugStand = 4 };
enum class DummyState : int32_t { DummySkill = 0 };
// Units of the card-dungeon hand.
enum class DungeonUnitState : int32_t { Skill = 2, Stun = 3 };

inline constexpr std::string_view SkillCompleteTrigger = "SkillComplete";
inline constexpr std::string_view StunCompleteTrigger = "StunComplete";

template <>
struct StateEnumTraits<TowerState> {
    static constexpr std::string_view Name = "TowerState";
    static constexpr StateEnumValue Values[] = {{1, "Stand"}, {2, "Skill"}, {3, "Stun"}};
};
template <>
struct StateEnumTraits<HeroState> {
    static constexpr std::string_view Name = "HeroState";
    static constexpr StateEnumValue Values[] = {{1, "Stand"}, {2, "Skill"}, {3, "HeroRun"}};
};
template <>
struct StateEnumTraits<MonsterState> {
    static constexpr std::string_view Name = "MonsterState";
    static constexpr StateEnumValue Values[] = {{1, "MonsterRun"}, {2, "Skill"}, {3, "Stun"}};
};
template <>
struct StateEnumTraits<SandBugState> {
    static constexpr std::string_view Name = "SandBugState";
    static constexpr StateEnumValue Values[] = {{1, "SandBugRun"}, {2, "Skill"}, {3, "Stun"}, {4, "SandBugStand"}};
};
template <>
struct StateEnumTraits<DummyState> {
    static constexpr std::string_view Name = "DummyState";
    static constexpr StateEnumValue Values[] = {{0, "DummySkill"}};
};
template <>
struct StateEnumTraits<DungeonUnitState> {
    static constexpr std::string_view Name = "DungeonUnitState";
    static constexpr StateEnumValue Values[] = {{2, "Skill"}, {3, "Stun"}};
};
