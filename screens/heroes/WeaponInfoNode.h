#pragma once
// The forge page of the tower info panel as the panel drives it. The page is a component of its
// own inside the panel's tree (commerce/panels/ builds it) and hands itself to the panel
// (InfoTowerController::SetWeaponPage); with no page set the panel's weapon button does nothing
// and nothing counts as spinning.
#include <cstdint>
#include <vector>

class WeaponInfoNode {
public:
    virtual ~WeaponInfoNode() = default;
    // A tower the player owns, shown at its battle level `grade`.
    virtual void InitMyWeapon(int32_t towerType, int32_t grade) = 0;
    // A preview of a weapon the player does not own: its tech id, level, value and slot values
    // (level 1, value 0 and no values for a tower not unlocked).
    virtual void InitOtherWeapon(int32_t towerType, int32_t techId, int32_t level, int32_t value,
                                 const std::vector<int32_t>& values, int32_t grade) = 0;
    // The panel's weapon button.
    virtual void Show(int32_t towerType) = 0;
    // The panel's back key while the page is shown.
    virtual void OnClickClose() = 0;
    // Whether the page is the part of the panel the player sees.
    virtual bool IsShown() const = 0;
    // True while the page forges on its own: the panel may not be left.
    virtual bool AutoSpin() const = 0;
    // What the forged slots add to the tower's attack.
    virtual double weaponGrowValue() const = 0;
};
