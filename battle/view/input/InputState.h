#pragma once
// The states of a battle side's touch input, by their values; each has a class named after the
// value plus "State" (battle/view/input/InputStates.h).
#include <cstdint>
#include <string_view>

#include "battle/sim/core/StateEnum.h"

enum class InputState : int32_t {
    DragTower = 0,
    SelectTowerIcon = 1,
    SelectTower = 2,
    DragHero = 3,
    SelectHero = 4,
    SelectSkillIcon = 5,
    DragSkill = 6,
    SelectProp = 7,
    DragProp = 8,
    SelectUnit = 9,
    DragMonster = 10,
    DragDoor = 11,
    SelectDoorIcon = 12,
    SelectDoor = 13,
    DragGodTower = 14,
    SelectGodTowerIcon = 15,
    SelectGodTower = 16,
    DragDungenCard = 17,
    SelectDungenCard = 18,
    Replay = 19,
    Normal = 20,
};

template <>
struct StateEnumTraits<InputState> {
    static constexpr std::string_view Name = "InputState";
    static constexpr StateEnumValue Values[] = {
        {0, "DragTower"},       {1, "SelectTowerIcon"}, {2, "SelectTower"},       {3, "DragHero"},
        {4, "SelectHero"},      {5, "SelectSkillIcon"}, {6, "DragSkill"},         {7, "SelectProp"},
        {8, "DragProp"},        {9, "SelectUnit"},      {10, "DragMonster"},      {11, "DragDoor"},
        {12, "SelectDoorIcon"}, {13, "SelectDoor"},     {14, "DragGodTower"},     {15, "SelectGodTowerIcon"},
        {16, "SelectGodTower"}, {17, "DragDungenCard"}, {18, "SelectDungenCard"}, {19, "Replay"},
        {20, "Normal"},
    };
};

// The value's name ("Normal"); an unknown value gives "".
std::string_view InputStateName(InputState state);
