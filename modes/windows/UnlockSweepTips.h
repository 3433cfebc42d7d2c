#pragma once
// The daily zones window's note on sweeping: one line per zone that must be won a number of times
// before any zone can be swept, with the wins so far, and the mark that sweeping is still locked.
// Each fill of the window refreshes the counts and tells the daily zones manager whether sweeping
// is open.
#include <vector>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

namespace table {
struct DailyInstanceZoneDefine;
}  // namespace table

class UnlockSweepTipsItem : public engine::MonoBehaviour {
public:
    UnlockSweepTipsItem() = default;
    UnlockSweepTipsItem(const UnlockSweepTipsItem&) = default;

    engine::Slot<engine::Text> NameText{this, "Name"};
    engine::Slot<engine::Text> CountText{this, "Count"};
    const table::DailyInstanceZoneDefine* def = nullptr;

    // The zone the line stands for and its name line.
    void SetDef(const table::DailyInstanceZoneDefine& row);

    static void Build(engine::UINode& item);

protected:
    // A line made while its window wakes wakes after it was given its zone.
    void Awake() override;

private:
    void ShowName();
};

class UnlockSweepTips : public engine::MonoBehaviour {
public:
    UnlockSweepTips() = default;
    UnlockSweepTips(const UnlockSweepTips&) = default;

    engine::Slot<UnlockSweepTipsItem> item{this, "Items/Item"};
    engine::Slot<engine::GameObject> LockedSweepGo{this, "Locked"};
    std::vector<UnlockSweepTipsItem*> unlockSweepTipsList;

    // The counts again and the manager's sweep flag.
    void Init();

    static void Build(engine::UINode& tips);

protected:
    void Awake() override;
};
