/*
 * Builds one line for each daily zone that has a required win count, then refreshes those lines on
 * demand. Awake clones the lines once from the config table; Init can run repeatedly and only
 * rewrites their counts, the manager's sweep flag and the locked mark. Lines keep pointers into
 * the config table, so its rows have to outlive them.
 */
#include "modes/windows/UnlockSweepTips.h"

#include <string>

#include "base/Format.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/ZoneRules.h"

void UnlockSweepTipsItem::Build(engine::UINode& item) {
    item.Size(600, 50);
    item.Add<UnlockSweepTipsItem>();
    item.Text("Name").Size(440, 40).Pos(-70, 0);
    item.Text("Count").Size(120, 40).Pos(230, 0);
}

void UnlockSweepTipsItem::SetDef(const table::DailyInstanceZoneDefine& row) {
    def = &row;
    ShowName();
}

void UnlockSweepTipsItem::Awake() { ShowName(); }

// Reached from both SetDef and Awake, so the name appears whichever comes first; the call that
// finds no zone or no text yet does nothing.
void UnlockSweepTipsItem::ShowName() {
    if (def && NameText)
        NameText->SetText(
            Corvane::UILocalize::Get("UI_SweepAway_Unlock", {Corvane::UILocalize::Get(def->Title), def->UnlockRush}));
}

void UnlockSweepTips::Build(engine::UINode& tips) {
    tips.Size(640, 300);
    tips.Add<UnlockSweepTips>();
    engine::UINode model = tips.Child("Items").Size(600, 240).Pos(0, 20).Child("Item").Active(false);
    UnlockSweepTipsItem::Build(model);
    tips.Text("Locked", "UI_SweepAway_Locked").Size(600, 40).Pos(0, -130);
}

void UnlockSweepTips::Awake() {
    const table::Config* config = ResManager::Config.get();
    if (!config || !item) return;
    // row must stay a reference: SetDef stores its address, and a loop copy would leave def
    // dangling.
    for (const table::DailyInstanceZoneDefine& row : config->DailyInstanceZone) {
        if (row.UnlockRush == 0) continue;
        auto* line = UIManager::CloneChildren(item.get());
        if (!line) continue;
        line->SetDef(row);
        unlockSweepTipsList.push_back(line);
    }
}

void UnlockSweepTips::Init() {
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    std::vector<modes::ZoneEntry> entries;
    if (zones)
        for (const DailyInstanceZoneSystem::DailyEventData& data : zones->DailyEventDataList)
            entries.push_back(modes::ZoneEntry{.id = data.id, .win_count = data.winCount});
    std::vector<table::DailyInstanceZoneDefine> rows;
    for (UnlockSweepTipsItem* line : unlockSweepTipsList) {
        // A zone without event data, or a missing manager, counts as 0 wins. Wins are not capped
        // in the text: 2 of 3 reads "2/3", and 5 wins would read "5/3".
        const DailyInstanceZoneSystem::DailyEventData* data =
            zones ? zones->GetDailyEventDataById(line->def->id) : nullptr;
        const int32_t wins = data ? data->winCount : 0;
        if (line->CountText) line->CountText->SetText(base::Format("{0}/{1}", wins, line->def->UnlockRush));
        rows.push_back(*line->def);
    }
    // Only zones with a line are handed over as rows, so those with UnlockRush 0 set no condition.
    const bool unlocked = modes::SweepUnlocked(entries, rows);
    if (zones) zones->IsUnlockSweep = unlocked;
    if (LockedSweepGo) LockedSweepGo->SetActive(!unlocked);
}
