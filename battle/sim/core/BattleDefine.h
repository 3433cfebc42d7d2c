#pragma once
// Fixed numbers of the battle: time constants and a few ids used across the battle.
#include <cstdint>
#include <string_view>

#include "base/Fix64.h"

struct BattleDefine {
    // One logic frame: raw 273 (0.066650390625 s; 1/15 s would be raw 273.07).
    static constexpr Fix64 FrameLen = Fix64::FromRaw(273);
    // One network frame of PvP lock-step: three logic frames.
    static constexpr Fix64 NetFrameLen = Fix64::FromRaw(819);
    // Logic frames per network frame: NetFrameLen / FrameLen floored, at least 1.
    static int32_t NetFrame() {
        static const int32_t frames = [] {
            const auto n = static_cast<int32_t>(NetFrameLen / FrameLen);
            return n < 1 ? 1 : n;
        }();
        return frames;
    }
    // Footprint row of every god tower.
    static constexpr int32_t GodTowerGird = 1;
    static constexpr Fix64 HitHeroDist = Fix64::FromRaw(2048);
    static constexpr Fix64 UpdateInputInterval = Fix64::FromRaw(61440);
    // Seconds the hero waits after casting a skill.
    static constexpr Fix64 SkillCD = Fix64::FromRaw(8192);
    static constexpr int32_t MaxSkillCount = 10;
    static constexpr Fix64 Rad2Deg = Fix64::FromRaw(234683);
    static constexpr Fix64 Deg2Rad = Fix64::FromRaw(71);
    static constexpr std::string_view Door = "door";
    static constexpr float RayDist = 1000.0f;
    static constexpr float PathY = 0.01f;
    static constexpr float EffectY = 0.2f;
    static constexpr float RangeY = 0.02f;
};
