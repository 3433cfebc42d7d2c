// The weapon forge's lists: the reels' strips must hold every symbol the forge can be told to stop
// on, the per-level lists must reach every slot and tower level, and the museum tier lists must
// match and start at a level every player has.
#include <algorithm>
#include <string>

#include "tools/samplecheck/CheckContext.h"

namespace samplecheck {
namespace {

// Smallest highest symbol every strip has to reach. With five SlotValues entries the first loop
// still asks for symbol 6 while the second refuses it, so a filled strip can pass only when
// SlotValues has at least six entries.
constexpr int32_t kExtraRollSymbol = 6;
// Each cost list needs at least this many entries; longer lists pass.
constexpr size_t kSlots = 20;

std::string Str(int64_t v) { return std::to_string(v); }

}  // namespace

void CheckForgeLists(Checker& k) {
    // An empty table has nothing to check. Otherwise only the first row is read, which is why the
    // row name below is fixed.
    if (k.c.SlotMachine.empty()) return;
    const table::SlotMachineDefine& forge = k.c.SlotMachine.front();
    const std::string row = "row 0";
    auto refuse = [&](const std::string& column, const std::string& what) {
        k.Refuse("SlotMachine", row + " " + column, kForgeLists, what);
    };
    // Symbols count from 1, so the size of SlotValues is also the highest symbol with an entry.
    const int32_t symbols = static_cast<int32_t>(forge.SlotValues.size());
    const std::pair<const char*, const std::vector<int32_t>*> strips[] = {
        {"Slot1", &forge.Slot1}, {"Slot2", &forge.Slot2}, {"Slot3", &forge.Slot3}};
    for (const auto& [name, strip] : strips) {
        // An empty strip gets this one refusal; without the continue it would also be refused once
        // for every symbol it lacks.
        if (strip->empty()) {
            refuse(name, "an empty strip shows nothing and never stops on a symbol");
            continue;
        }
        for (int32_t s = 1; s <= std::max(symbols, kExtraRollSymbol); ++s)
            if (std::find(strip->begin(), strip->end(), s) == strip->end())
                refuse(name, "lacks symbol " + Str(s) +
                                 ": a reel told to stop on it spins a whole pass and stops "
                                 "elsewhere");
        // A bad symbol is refused each time it occurs on the strip, so a repeated one gives
        // repeated refusals.
        for (int32_t s : *strip)
            if (s < 1 || s > symbols)
                refuse(name, "symbol " + Str(s) + " has no SlotValues entry (1 to " + Str(symbols) + ")");
    }
    const std::pair<const char*, const std::vector<int32_t>*> costs[] = {{"CostItems", &forge.CostItems},
                                                                         {"CostItems2", &forge.CostItems2},
                                                                         {"StartCostItems", &forge.StartCostItems},
                                                                         {"StartCostItems2", &forge.StartCostItems2}};
    for (const auto& [name, list] : costs)
        if (list->size() < kSlots)
            refuse(name, Str(static_cast<int64_t>(list->size())) + " costs for " + Str(kSlots) + " slots");
    // Only a tech that _tech_towers points back to counts, compared by address: another row with
    // the same TowerType is passed over. Techs of 10, 15 and 12 levels give 15, and with no such
    // tech the maximum stays 0 and any list length passes.
    int32_t towerLevels = 0;
    for (const auto& tech : k.c.Tech)
        if (k.c._tech_towers.count(tech.TowerType) && k.c._tech_towers.at(tech.TowerType) == &tech)
            towerLevels = std::max(towerLevels, tech.LevelCount);
    if (static_cast<int32_t>(forge.MaxUpgradeByTowerLv.size()) < towerLevels)
        refuse("MaxUpgradeByTowerLv", Str(static_cast<int64_t>(forge.MaxUpgradeByTowerLv.size())) +
                                          " entries for tower techs of " + Str(towerLevels) + " levels");
    // Looks at every element, including those past the highest tower level.
    for (size_t i = 0; i < forge.MaxUpgradeByTowerLv.size(); ++i)
        if (forge.MaxUpgradeByTowerLv[i] < 1)
            refuse("MaxUpgradeByTowerLv", "element " + Str(static_cast<int64_t>(i)) + " is " +
                                              Str(forge.MaxUpgradeByTowerLv[i]) + ": the bar has no slot to select");
    if (forge.AutoSpin.size() < forge.OpenSlotMax.size())
        refuse("AutoSpin", Str(static_cast<int64_t>(forge.AutoSpin.size())) + " ceilings for " +
                               Str(static_cast<int64_t>(forge.OpenSlotMax.size())) + " OpenSlotMax tiers");
    if (k.c.SlotMachineAfrica.size() < forge.OpenAfrica.size())
        k.Refuse("SlotMachineAfrica", "all rows", kForgeLists,
                 Str(static_cast<int64_t>(k.c.SlotMachineAfrica.size())) + " counter rows for " +
                     Str(static_cast<int64_t>(forge.OpenAfrica.size())) + " OpenAfrica tiers");
    // Zero means no level seen yet: levels 3, 1, 2 give 3, 1, 1. With MuseumLevel empty it stays
    // 0, and then a list starting at 1 or higher is refused.
    int32_t lowest = 0;
    for (const auto& level : k.c.MuseumLevel) lowest = lowest == 0 ? level.Level : std::min(lowest, level.Level);
    // Only the first tier is compared, so the order of the later ones is not tested, and an empty
    // list passes.
    for (const auto& [name, list] :
         {std::pair<const char*, const std::vector<int32_t>*>{"OpenSlotMax", &forge.OpenSlotMax},
          {"OpenAfrica", &forge.OpenAfrica}})
        if (!list->empty() && list->front() > lowest)
            refuse(name, "starts at museum level " + Str(list->front()) + ", above the lowest level " + Str(lowest));
}

}  // namespace samplecheck
