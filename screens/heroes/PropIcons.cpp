#include "screens/heroes/PropIcons.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/ui/UIBuilder.h"
#include "player/PlayerSystem.h"

namespace {

const table::PropDefine* Row(int32_t propId) {
    return ResManager::Config ? ResManager::Config->GetPropById(propId) : nullptr;
}

}  // namespace

void PropLockIcon::Build(engine::UINode& cell) {
    cell.Button("Icon").Size(100, 100).Pos(0, 15);
    cell.Text("Condition", "", 20).Size(120, 30).Pos(0, -55).Raycast(false);
}

void PropLockIcon::InitInfo() {
    const table::PropDefine* row = Row(PropId);
    if (Image_Icon) Image_Icon->SetSpriteName(row ? row->Icon : std::string());
}

void PropUnlockIcon::Build(engine::UINode& cell) {
    cell.Button("Icon").Size(100, 100).Pos(0, 15);
    cell.Text("Level", "", 20).Size(60, 30).Pos(40, 55).Raycast(false);
    cell.Text("Time", "", 20).Size(120, 30).Pos(0, -40).Raycast(false).Active(false);
    cell.Slider("PieceBar").Size(110, 20).Pos(0, -60).Text("Value", "", 16).Size(110, 20).Raycast(false);
    cell.Image("UpGrade", "icon_upgrade").Size(30, 30).Pos(-40, 55).Raycast(false).Active(false);
    cell.Slider("UpgradeBar").Size(110, 20).Pos(0, -60).Active(false);
}

void PropUnlockIcon::InitInfo() {
    const table::PropDefine* row = Row(PropId);
    if (Image_Icon) Image_Icon->SetSpriteName(row ? row->Icon : std::string());
    const PlayerModel* player = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
    int32_t level = 1;
    if (player)
        if (auto owned = player->m_prop_info.find(PropId); owned != player->m_prop_info.end())
            level = owned->second.Level;
    if (Text_Level) Text_Level->SetText(std::to_string(level));
}
