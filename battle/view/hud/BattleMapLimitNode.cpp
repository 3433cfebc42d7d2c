/*
 * Turns the parameters of a map's table-backed limits into a row of icons and answers long presses
 * on them. Init decides whether the node applies and converts the parameters to row ids;
 * ConfigTableLimit lays out the icons and records in LimitDefineMap which table row each one
 * stands for. The press handler depends on that map alone, so an icon without an entry has no
 * description to show. Build creates the child names that the slots in the class look up.
 */
#include "battle/view/hud/BattleMapLimitNode.h"

#include <string>

#include "base/Log.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapTypes.h"
#include "battle/view/hud/HudParts.h"
#include "config/Config.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"

namespace {

using table::BattleType;

// A test battle passes before the type is looked at. For the three campaign-like types the mode
// argument is used as a check point id, and an id with no row counts as not shown.
bool Shows(const Battle& side) {
    const BattleInfo& info = *side.BattleInfo;
    const BattleType type = info.BattleType;
    if (info.IsTest) return true;
    if (type != BattleType::Pve && type != BattleType::Endless && type != BattleType::EndlessLadder) return true;
    const table::CheckPointDefine* row = side.Config().GetCheckPointByid(BattleFunc::GetModeArg(info.Mode));
    return row && row->is_cup_pve();
}

}  // namespace

void BattleMapLimitNode::Init(const Battle& side, const MapLimitInfos& limits) {
    // Dropped first, so icons of an earlier fill no longer resolve to rows even when this call
    // ends by hiding the node.
    LimitDefineMap.clear();
    battlehud::Show(Intro, false);
    if (limits.LimitDataDic.empty() || !Shows(side)) {
        gameObject()->SetActive(false);
        return;
    }
    for (const auto& [type, limit] : limits.LimitDataDic) {
        if (type != EnumLimitType::ConfigTableLimit) continue;
        std::vector<int32_t> ids;
        // Parameters are fixed-point while row ids are integers: 12.9 becomes 12.
        for (Fix64 para : limit.LimitPara) ids.push_back(static_cast<int32_t>(Fix64::Floor(para)));
        ConfigTableLimit(side, ids);
    }
}

void BattleMapLimitNode::ConfigTableLimit(const Battle& side, const std::vector<int32_t>& ids) {
    if (ids.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    // An earlier call may have switched the node off, so a non-empty list switches it on again.
    gameObject()->SetActive(true);
    if (!Grid || !Icon) return;
    UIManager::ClonePrefab(Grid.get(), Icon.get(), static_cast<int32_t>(ids.size()));
    battlehud::Relayout(Grid.get());
    engine::Transform* grid = Grid->transform();
    // Bounded by the children really present as well as by the ids, so GetChild is never asked for
    // an index past the end.
    for (size_t i = 0; i < ids.size() && static_cast<int32_t>(i) < grid->childCount(); ++i) {
        engine::GameObject* icon = grid->GetChild(static_cast<int32_t>(i))->gameObject();
        const table::MapLimitDefine* row = side.Config().GetMapLimitByID(ids[i]);
        if (!row) {
            // A parameter naming no row: the icon stays hidden.
            base::LogError("map limit row " + std::to_string(ids[i]) + " missing");
            icon->SetActive(false);
            continue;
        }
        battlehud::ShowSprite(icon->GetComponent<engine::Image>(), row->Icon);
        if (auto* press = icon->GetComponent<LongPressEventTrigger>()) {
            // Removed, then added: a second fill never subscribes twice.
            press->OnLongPress.RemoveAllListeners();
            press->OnLongPressRelease.RemoveAllListeners();
            press->OnLongPress.AddListener([this](engine::GameObject* go) { OnLongPress(go); }, Life());
            press->OnLongPressRelease.AddListener([this](engine::GameObject* go) { OnLongPressRelease(go); }, Life());
        }
        // Reached only for ids that have a row; a hidden icon gets no entry.
        LimitDefineMap[icon] = row;
    }
}

void BattleMapLimitNode::OnLongPress(engine::GameObject* icon) {
    auto it = LimitDefineMap.find(icon);
    if (it == LimitDefineMap.end()) return;
    battlehud::Show(Intro, true);
    if (Name) Name->SetKey(it->second->Name);
    if (Info) Info->SetKey(it->second->Desc);
    battlehud::ShowSprite(SmallIcon, it->second->Icon);
}

void BattleMapLimitNode::OnLongPressRelease(engine::GameObject* /*icon*/) { battlehud::Show(Intro, false); }

void BattleMapLimitNode::Build(engine::UINode node) {
    engine::UINode grid = node.Child("Grid").Size(300, 60);
    auto* row = grid.Add<engine::HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    engine::UINode icon = grid.Image("Icon").Size(60, 60).Active(false);
    // The trigger sits on the icon that serves as the clone source; ConfigTableLimit looks for it
    // on each grid child before subscribing.
    icon.Add<LongPressEventTrigger>();
    engine::UINode intro = node.Child("Intro").Active(false);
    intro.Text("Name").Add<Corvane::UILocalization>();
    intro.Text("Info", "", 18).Add<Corvane::UILocalization>();
    intro.Image("SmallIcon");
    node.Add<BattleMapLimitNode>();
}
