#pragma once
// The argument shapes of every trigger, skip, step kind and sub-kind: which positions a kind reads,
// what type each position holds and which positions are object paths stored as keys of the shared
// names list. The builder encodes step parameters from these tables alone, and the content
// generator checks its data files against the same tables, so the two cannot drift apart.
//
// A parameter text is made of parts: one part per position, where a repeated last position makes
// a single part of all its values joined by `repeatSeparator`. A kind's parts are joined by
// `separator`; a sub-kind's text is its number, then for each part the separator and the part
// ("14,(6.0, 8.0)|(6.0, 9.0)" for two cells, "25,False" for a boolean).
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tutorial/model/GuideEnums.h"
#include "tutorial/model/GuideValue.h"

namespace tutorial {

enum class GuideArgType : uint8_t {
    Path,         // an object path (a text)
    Text,         // a text stored unchanged
    Integer,      // decimal, a minus sign when negative
    Decimal,      // general form, 7 significant digits; an integer value is read as a decimal too
    Boolean,      // "True" / "False"
    Vector2,      // "(x, y)", one decimal per coordinate
    Vector3,      // "(x, y, z)"
    Panel,        // a UIPanel number
    Enumeration,  // the number of a value of the kind's own enumeration (a sub-kind)
    Value,        // any value, in its own text form
};

struct GuideArg {
    GuideArgType type = GuideArgType::Value;
    // The position is an object path whose key is stored: the path enters the names list.
    bool key = false;
};

struct GuideArgs {
    static constexpr size_t kMaxPositions = 7;
    std::array<GuideArg, kMaxPositions> at{};
    uint8_t count = 0;
    // Positions that must be given; a later one left out takes its type's zero (a vector (0, 0, 0)).
    uint8_t required = 0;
    // The last position takes any number of values, none included.
    bool repeated = false;
    char separator = ',';
    char repeatSeparator = ',';
};

// Which sub-kind list a step kind reads its first value from.
enum class GuideSubKinds : uint8_t { None, Wait, Start, While };

struct GuideKindSpec {
    int32_t number = 0;
    GuideArgs args;
    GuideSubKinds sub = GuideSubKinds::None;
};

struct GuideSubKindSpec {
    int32_t number = 0;
    // The positions after the sub-kind itself (the building call's value 0).
    GuideArgs args;
    // The separator follows the number even when no part does ("0|").
    bool separatorAlways = false;
};

// Building blocks of the tables.
namespace guide_kinds {
inline constexpr GuideArg kKey{GuideArgType::Path, true};
inline constexpr GuideArg kPathText{GuideArgType::Path, false};
inline constexpr GuideArg kText{GuideArgType::Text, false};
inline constexpr GuideArg kInt{GuideArgType::Integer, false};
inline constexpr GuideArg kDecimal{GuideArgType::Decimal, false};
inline constexpr GuideArg kBool{GuideArgType::Boolean, false};
inline constexpr GuideArg kVec2{GuideArgType::Vector2, false};
inline constexpr GuideArg kVec3{GuideArgType::Vector3, false};
inline constexpr GuideArg kPanel{GuideArgType::Panel, false};
inline constexpr GuideArg kSubKind{GuideArgType::Enumeration, false};
inline constexpr GuideArg kAny{GuideArgType::Value, false};

// Every position given, in order, parts joined by the separator.
constexpr GuideArgs Fixed(char separator, std::initializer_list<GuideArg> positions) {
    GuideArgs a;
    for (const GuideArg& p : positions) a.at[a.count++] = p;
    a.required = a.count;
    a.separator = separator;
    a.repeatSeparator = separator;
    return a;
}
// The positions after `required` may be left out.
constexpr GuideArgs Optional(GuideArgs a, uint8_t required) {
    a.required = required;
    return a;
}
// Any number of values of one type, joined by `joint`; `separator` comes before the list when it
// follows a sub-kind's number.
constexpr GuideArgs Repeated(GuideArg arg, char joint, char separator = 0) {
    GuideArgs a;
    a.at[0] = arg;
    a.count = 1;
    a.repeated = true;
    a.repeatSeparator = joint;
    a.separator = separator ? separator : joint;
    return a;
}
inline constexpr GuideArgs kNothing{};

constexpr GuideKindSpec Kind(auto kind, GuideArgs args, GuideSubKinds sub = GuideSubKinds::None) {
    return {static_cast<int32_t>(kind), args, sub};
}
constexpr GuideSubKindSpec Sub(auto kind, GuideArgs args, bool separatorAlways = false) {
    return {static_cast<int32_t>(kind), args, separatorAlways};
}
// Entry i holds number i, so a number indexes its table.
template <class T, size_t N>
constexpr bool Indexed(const std::array<T, N>& table) {
    for (size_t i = 0; i < N; ++i)
        if (table[i].number != static_cast<int32_t>(i)) return false;
    return true;
}
}  // namespace guide_kinds

// Trigger parameters: parts joined by ','.
inline constexpr std::array<GuideKindSpec, 14> kGuideTriggerKinds = [] {
    using namespace guide_kinds;
    using T = GuideTrigger;
    return std::array<GuideKindSpec, 14>{{
        Kind(T::FirstGame, kNothing),
        Kind(T::FinishGuide, Fixed(',', {kInt})),
        // The button's path stays a path: the trigger finds the button by it.
        Kind(T::ButtonClick, Fixed(',', {kPathText})),
        Kind(T::ClickPve, Fixed(',', {kInt})),
        Kind(T::ClickPveBattle, Fixed(',', {kInt})),
        Kind(T::ClickBattleStart, Fixed(',', {kInt})),
        Kind(T::PveBatleEnd, Fixed(',', {kInt})),
        Kind(T::ClickWuJin, kNothing),
        Kind(T::ClickRuQin, kNothing),
        Kind(T::ClickPvp, kNothing),
        Kind(T::ClickTower, kNothing),
        Kind(T::ClickWeapon, kNothing),
        Kind(T::ClickSymbol, kNothing),
        Kind(T::OpenedUI, Fixed(',', {kPanel})),
    }};
}();

inline constexpr std::array<GuideKindSpec, 7> kGuideSkipKinds = [] {
    using namespace guide_kinds;
    using S = GuideSkip;
    return std::array<GuideKindSpec, 7>{{
        Kind(S::PlayerLevel, Fixed(',', {kInt})),
        Kind(S::PassPve, Fixed(',', {kInt, kInt})),
        Kind(S::TechLevel, Fixed(',', {kInt, kInt})),
        Kind(S::HeroFeature, Fixed(',', {kInt, kInt})),
        Kind(S::HeroLevel, Fixed(',', {kInt, kInt})),
        Kind(S::HeroFeatureSlotNotEmpty, Fixed(',', {kInt, kInt})),
        Kind(S::EditTeam, Fixed(',', {kInt})),
    }};
}();

inline constexpr std::array<GuideKindSpec, 51> kGuideEventKinds = [] {
    using namespace guide_kinds;
    using E = GuideEventType;
    const GuideArgs keys = Repeated(kKey, ',');
    const GuideArgs key = Fixed(',', {kKey});
    const GuideArgs vector = Fixed(',', {kVec3});
    const GuideArgs panel = Fixed(',', {kPanel});
    const GuideArgs say = Fixed('|', {kText, kText, kText, kText, kVec3, kVec3, kVec3});
    return std::array<GuideKindSpec, 51>{{
        Kind(E::SavePoint, kNothing),
        Kind(E::Hidden, keys),
        Kind(E::Show, keys),
        Kind(E::Click, key),
        Kind(E::ClickOnly, key),
        Kind(E::Press, key),
        Kind(E::ClickInvoke, key),
        Kind(E::CanClick, keys),
        Kind(E::CanotClick, keys),
        // Follower, target, offset; the offset may be left out.
        Kind(E::FollowTarget, Optional(Fixed('|', {kKey, kKey, kVec3}), 2)),
        Kind(E::MoveTarget, Optional(Fixed('|', {kKey, kKey, kVec3}), 2)),
        Kind(E::Move, Fixed('|', {kKey, kVec3})),
        Kind(E::MoveTween, Fixed('|', {kKey, kVec3, kDecimal})),
        // Object, clip, next clip.
        Kind(E::PlayAnim, Fixed(',', {kKey, kText, kText})),
        // Music name, loop.
        Kind(E::PlayMusic, Fixed(',', {kText, kBool})),
        Kind(E::PlaySound, Fixed(',', {kText})),
        // Seconds.
        Kind(E::Free, Fixed(',', {kDecimal})),
        Kind(E::SwitchScene, Fixed(',', {kBool})),
        // Model, animation, title key, content key, position, rotation, scale.
        Kind(E::Say, say),
        Kind(E::Say2, say),
        Kind(E::HighLightOn, keys),
        Kind(E::HighLightOff, kNothing),
        Kind(E::Wait, Fixed(',', {kSubKind}), GuideSubKinds::Wait),
        Kind(E::Start, Fixed(',', {kSubKind}), GuideSubKinds::Start),
        Kind(E::StartWhile, Fixed('|', {kSubKind}), GuideSubKinds::While),
        Kind(E::EndWhile, kNothing),
        Kind(E::MoveBattleCamera, vector),
        Kind(E::OpenUI, panel),
        Kind(E::CloseUI, panel),
        // Template, reference object, x and z: all four are entered as paths.
        Kind(E::CreatObj, keys),
        Kind(E::PlayStartMovie, kNothing),
        // Monster id, distance.
        Kind(E::SpawnBoss, Fixed('|', {kAny, kAny})),
        Kind(E::Step, kNothing),
        Kind(E::Step1, kNothing),
        Kind(E::Step2, kNothing),
        Kind(E::Step3, kNothing),
        // x1, y1, x2, y2, ...
        Kind(E::AssistMove, Repeated(kAny, '|')),
        // Tower type.
        Kind(E::UnderBattle, Fixed(',', {kAny})),
        // Flag number.
        Kind(E::LockPve, Fixed(',', {kAny})),
        Kind(E::StartButtonIf, keys),
        Kind(E::StartButtonElseIf, keys),
        Kind(E::EndButtonIf, kNothing),
        // Object, localisation key.
        Kind(E::Text, Fixed(',', {kKey, kText})),
        Kind(E::MoveMuseumCamera, vector),
        // x, y.
        Kind(E::SpawnHelper, Fixed('|', {kAny, kAny})),
        // Template asset name (not a path), parent, local position.
        Kind(E::CreateGameObject, Fixed('|', {kText, kKey, kVec3})),
        Kind(E::RemoveGameObject, key),
        Kind(E::PositionAddition, Fixed('|', {kKey, kVec3})),
        Kind(E::MovePveCamera, vector),
        // Interface object, world object, offset, camera object.
        Kind(E::MoveTargetUIToWorld, Fixed('|', {kKey, kKey, kVec3, kKey})),
        // Event point name ("g1001").
        Kind(E::AddGuideEventPoint, Fixed(',', {kText})),
    }};
}();

// Each further value as an integer.
inline constexpr std::array<GuideSubKindSpec, 19> kGuideWaitKinds = [] {
    using namespace guide_kinds;
    using W = GuideWaitType;
    const GuideArgs one = Fixed(',', {kInt});
    return std::array<GuideSubKindSpec, 19>{{
        Sub(W::BattleEnd, kNothing),
        Sub(W::OpenUI, Fixed(',', {kPanel})),
        Sub(W::CloseUI, Fixed(',', {kPanel})),
        Sub(W::BuildTower, one),  // tower id
        Sub(W::MoveHero, kNothing),
        Sub(W::WaveEnd, one),
        Sub(W::ClickPve, one),      // level
        Sub(W::ClickPveOnly, one),  // level
        Sub(W::DragSkill, kNothing),
        Sub(W::CardSet, one),                       // tower type
        Sub(W::BornMonster, one),                   // monster id
        Sub(W::PassPve, Fixed(',', {kInt, kInt})),  // level, difficulty
        Sub(W::StartPve, one),                      // level
        Sub(W::UseProp, kNothing),
        Sub(W::BattleStart, one),                               // check point
        Sub(W::BossNear, one),                                  // distance
        Sub(W::MuseumPickup, one),                              // count
        Sub(W::ClickStatue, one),                               // statue id
        Sub(W::CreateTourist, Fixed(',', {kInt, kInt, kInt})),  // tourist id, x, y
    }};
}();

inline constexpr std::array<GuideSubKindSpec, 35> kGuideStartKinds = [] {
    using namespace guide_kinds;
    using S = GuideStartType;
    const GuideArgs flag = Fixed(',', {kBool});
    const GuideArgs one = Fixed(',', {kInt});
    const GuideArgs two = Fixed(',', {kInt, kInt});
    return std::array<GuideSubKindSpec, 35>{{
        Sub(S::GuideBattlePve, two),  // level, difficulty
        Sub(S::GuideBattlePvp, kNothing),
        Sub(S::BattlePause, flag),
        Sub(S::VisiblePveMap, flag),
        Sub(S::HeroMovable, flag),
        Sub(S::MonsterPause, flag),
        Sub(S::PveSkipEditTeam, flag),
        Sub(S::HideInfoPage, kNothing),
        Sub(S::LockBattleCamera, flag),
        Sub(S::LockMapCamera, flag),
        Sub(S::LockCheckPoint, flag),
        Sub(S::GuidePvp, one),
        Sub(S::AddProp, one),
        Sub(S::StopPropUpdate, kNothing),
        // The cells, joined by bars after one comma.
        Sub(S::ForbidBuildStart, Repeated(kVec2, '|', ',')),
        Sub(S::ForbidBuildEnd, kNothing),
        Sub(S::ResetSkillCD, kNothing),
        Sub(S::AddBuff, one),
        Sub(S::RemoveBuff, one),
        Sub(S::AddTowerBuff, one),
        Sub(S::RemoveTowerBuff, one),
        Sub(S::AddGold, one),
        Sub(S::EnterBigLevel, one),
        Sub(S::RevertBattleState, kNothing),
        Sub(S::InvokeClickTower, two),  // x, y
        Sub(S::EnableBackKey, flag),
        // Pointer object, tower id, x, y, rotation.
        Sub(S::ForceSelectTower, Fixed(',', {kKey, kInt, kInt, kInt, kInt})),
        Sub(S::PveCameraVictorMove, flag),
        Sub(S::SetMovePointEffect, flag),
        Sub(S::GuideMuseum, kNothing),
        Sub(S::LockMuseumCamera, flag),
        Sub(S::HeroToStone, kNothing),
        Sub(S::StoneToHero, kNothing),
        Sub(S::TouristCreateSliver, two),  // tourist id, count
        Sub(S::LockMuseumClick, flag),
    }};
}();

// Parts joined by bars.
inline constexpr std::array<GuideSubKindSpec, 3> kGuideWhileKinds = [] {
    using namespace guide_kinds;
    using W = GuideWhileStarType;
    return std::array<GuideSubKindSpec, 3>{{
        Sub(W::HeroSkill, Fixed('|', {}), true),  // further values are ignored
        Sub(W::ForbidBuild, Repeated(kVec2, '|')),
        Sub(W::PassPveByStar, Fixed('|', {kInt, kInt})),  // level, star count
    }};
}();

// A hint object's parameter: guide a, guide b, the object's path (kept as text).
inline constexpr std::array<GuideKindSpec, 1> kGuideTipsKinds = [] {
    using namespace guide_kinds;
    return std::array<GuideKindSpec, 1>{{Kind(GuideTipsType::FinishGuide, Fixed(',', {kInt, kInt, kAny}))}};
}();

static_assert(guide_kinds::Indexed(kGuideTriggerKinds) && guide_kinds::Indexed(kGuideSkipKinds) &&
              guide_kinds::Indexed(kGuideEventKinds) && guide_kinds::Indexed(kGuideWaitKinds) &&
              guide_kinds::Indexed(kGuideStartKinds) && guide_kinds::Indexed(kGuideWhileKinds) &&
              guide_kinds::Indexed(kGuideTipsKinds));
static_assert(kGuideTriggerKinds.size() == base::EnumTable<GuideTrigger>::kEntries.size() &&
              kGuideSkipKinds.size() == base::EnumTable<GuideSkip>::kEntries.size() &&
              kGuideEventKinds.size() == base::EnumTable<GuideEventType>::kEntries.size() &&
              kGuideWaitKinds.size() == base::EnumTable<GuideWaitType>::kEntries.size() &&
              kGuideStartKinds.size() == base::EnumTable<GuideStartType>::kEntries.size() &&
              kGuideWhileKinds.size() == base::EnumTable<GuideWhileStarType>::kEntries.size());

// The entry of that number; nothing for a number outside the table.
const GuideKindSpec* GuideTriggerKind(int32_t number);
const GuideKindSpec* GuideSkipKind(int32_t number);
const GuideKindSpec* GuideEventKind(int32_t number);
const GuideKindSpec* GuideTipsKind(int32_t number);
const GuideSubKindSpec* GuideSubKind(GuideSubKinds list, int32_t number);
// The name of a sub-kind of that list ("GuideMuseum"); nothing for a number it does not name.
std::optional<std::string_view> GuideSubKindName(GuideSubKinds list, int32_t number);

// Why the values do not fit the positions from `first` on (too few, or a value of another type),
// naming the position as the building call counts it; nothing when they fit. Values past the
// last position are ignored.
std::optional<std::string> CheckGuideValues(const GuideArgs& args, std::span<const GuideValue> values,
                                            size_t first = 0);

// The text of one accepted value at a position that is not a key.
std::string GuideArgText(GuideArgType type, const GuideValue& value);
// The text of a position left out (after the required ones).
std::string GuideArgDefaultText(GuideArgType type);

// The parameter text of values that CheckGuideValues accepted: a part per position, joined by the
// separator (after the sub-kind's number and a separator when `subKind` is given). `keyOf` gives
// the stored text of a key position (entering the path into the names list); it is called in
// argument order.
template <class KeyOf>
std::string GuideParameterText(const GuideArgs& args, std::span<const GuideValue> values, size_t first, KeyOf&& keyOf,
                               const GuideSubKindSpec* subKind = nullptr) {
    auto one = [&](const GuideArg& arg, const GuideValue& value) {
        if (arg.key) return std::string(keyOf(*value.get<std::string>()));
        return GuideArgText(arg.type, value);
    };
    std::string text;
    if (subKind) {
        text = std::to_string(subKind->number);
        if (args.count == 0 && subKind->separatorAlways) text += args.separator;
    }
    for (size_t i = 0; i < args.count; ++i) {
        if (subKind || i > 0) text += args.separator;
        const size_t at = first + i;
        if (args.repeated && i + 1 == args.count) {
            for (size_t k = at; k < values.size(); ++k) {
                if (k > at) text += args.repeatSeparator;
                text += one(args.at[i], values[k]);
            }
        } else if (at < values.size()) {
            text += one(args.at[i], values[at]);
        } else {
            text += GuideArgDefaultText(args.at[i].type);
        }
    }
    return text;
}

// For parameters that hold no keys (triggers, skips, hints).
inline std::string GuideNoKey(const std::string& path) { return path; }

}  // namespace tutorial
