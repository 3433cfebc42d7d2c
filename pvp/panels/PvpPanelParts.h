#pragma once
// What the PvP screens share: the player and its id, the tables, the Common row, the grade of a
// medal count, a picture of an item row and a shown copy of a template.
#include <cstdint>
#include <string>

#include "battle/sim/core/BattleFunc.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/windows/RankRowParts.h"
#include "player/Accessors.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"

namespace pvppanels {

using accessors::LoadedPlayer;
using accessors::Tables;
inline const table::CommonDefine* Common() {
    const table::Config* config = Tables();
    return config ? config->GetCommon() : nullptr;
}
using accessors::LoadedPlayerId;
// The arena row that `medal` medals reach; nullptr for a grade of none (no table, no row).
inline const table::ArenaDefine* Grade(int32_t medal) {
    const table::Config* config = Tables();
    return config ? BattleFunc::GetGrade(*config, medal) : nullptr;
}
// The item row's Icon of a head or frame; empty (logged) for an id without a row.
inline void ShowItemIcon(engine::Image* image, int64_t itemId) { rankrow::ShowItemIcon(image, itemId); }
// A shown copy of a template under its parent, with the template's scale and local position.
inline engine::GameObject* ShownCopy(engine::GameObject* model) {
    engine::GameObject* copy = UIManager::CloneChildren(model);
    if (copy && model) {
        copy->SetActive(true);
        copy->transform()->SetLocalScale(model->transform()->localScale());
        copy->transform()->SetLocalPosition(model->transform()->localPosition());
    }
    return copy;
}

}  // namespace pvppanels
