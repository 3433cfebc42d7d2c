#pragma once
// The PvP screens' places where the chest grooves' requests and the arena widgets (the groove
// cell, the grade card, the reward cell) plug in. Until the PvP manager sends the groove requests
// and the widgets exist, these stand in: the requests are built here with the own uid, and the
// cells show the plain texts of their rows.
#include <cstdint>

#include "core/ItemModel.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
struct ArenaDefine;
}  // namespace table

namespace arenaseams {

// PvpResetTreasurebox (217) {uid}: the chest refresh the player paid for.
void SendResetTreasurebox();
// PvpBuySlot (220) {uid, index}: the groove the player paid for.
void SendBuySlot(int32_t index);

// The groove cell of groove `index` (1-based): "Index" shows the number.
void InitGrooveCell(engine::GameObject& cell, int32_t index);
void BuildGrooveCell(engine::UINode& cell);
// The grade card of an arena row: "Name", "Medal" and "Museum" (the museum level it needs).
void InitGradeCell(engine::GameObject& cell, const table::ArenaDefine& row);
void UpdateGradeCell(engine::GameObject& cell, int32_t needMuseumLv);
void BuildGradeCell(engine::UINode& cell);
// The reward cell of one granted item (an item icon).
void InitRewardCell(engine::GameObject& cell, const ItemModel& item);
void BuildRewardCell(engine::UINode& cell);

}  // namespace arenaseams
