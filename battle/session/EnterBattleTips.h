#pragma once
// The loading screens' tip picker. So far without the player's towers and check points: the
// tip of a type, and the first battle-entry tip. The battle-tips feature fills in the picker of
// newly obtained, owned towers and passed check points here.
#include <cstdint>

#include "config/gen/TableRecords.h"
#include "core/ManagerComponent.h"

class EnterBattleTips : public ManagerComponent<EnterBattleTips> {
public:
    // The first battle-entry tip of the loaded configuration. nullptr (logged) without a
    // configuration or without such rows, so a broken data set shows no tip instead of failing.
    const table::TipsDefine* GetTips() const;
    // The first row of the tips table of that type; nullptr (logged) when there is none.
    const table::TipsDefine* GetTips(int32_t type) const;
};
