/*
 * Builds and fills the arena grade card. Build lays out the children under the names the header's
 * slots look up, with one hidden template cell each for chests and rewards. Init then writes the
 * texts, has UpdateInfo set the lock from the museum level, and passes both item lists to Refill,
 * which replaces the cells of the previous filling. Two Arena rows can be involved: the card's own
 * id gives the level text, the medal count gives the range and the weekly reward.
 */
#include "pvp/panels/ArenaInfoIcon.h"

#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "pvp/panels/ArenaItemIcon.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// One shown copy of the template cell per item, the earlier copies destroyed.
void Refill(ArenaItemIcon* model, std::vector<engine::GameObject*>& copies, const std::vector<ItemModel>& items) {
    // Clearing comes before the template test, so old cells go even when there is no template to
    // copy. An empty item list likewise just empties the row.
    UIManager::ClearChildren(copies);
    if (!model) return;
    // The template itself stays hidden and never shows an item, which is why each copy is switched
    // on by itself below.
    Show(model->gameObject(), false);
    for (const ItemModel& item : items) {
        ArenaItemIcon* cell = UIManager::CloneChildren(model);
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        cell->Init(item);
        copies.push_back(cell->gameObject());
    }
}

}  // namespace

// The child names and their nesting are the slot paths of the header, such as "Chests/Item" and
// "Lock/Des". Renaming or moving a child here means changing its slot too.
void ArenaInfoIcon::Build(engine::UINode& node) {
    node.Image("BackGround").Stretch().Raycast(false);
    node.Text("GradeLevel", "", 24).Size(300, 34).Pos(0, 120).Raycast(false);
    node.Text("ArenaName", "", 28).Size(300, 40).Pos(0, 80).Raycast(false);
    node.Text("LimitMedal", "", 24).Size(300, 34).Pos(0, 40).Raycast(false);
    engine::UINode chests = node.Child("Chests");
    chests.Size(400, 110).Pos(0, -30);
    engine::UINode chest = chests.Child("Item");
    chest.Size(100, 100);
    ArenaItemIcon::Build(chest);
    chest.Active(false);
    engine::UINode rewards = node.Child("Rewards");
    rewards.Size(400, 110).Pos(0, -150);
    engine::UINode reward = rewards.Child("Item");
    reward.Size(100, 100);
    ArenaItemIcon::Build(reward);
    reward.Active(false);
    engine::UINode lock = node.Child("Lock");
    lock.Stretch();
    lock.Text("Des", "", 24).Size(300, 40).Raycast(false);
    node.Add<ArenaInfoIcon>();
}

void ArenaInfoIcon::Init(int32_t arenaId, const std::string& bgName, int32_t gradeLevel, const std::string& arenaName,
                         int32_t medal, int32_t needMuseumLv, const std::vector<int32_t>&, const std::vector<int32_t>&,
                         const std::vector<int32_t>&, const std::vector<int32_t>& chestList) {
    ArenaId = arenaId;
    const table::Config* config = ResManager::Config.get();
    if (BackGround) BackGround->SetSpriteName(bgName);
    const table::ArenaDefine* own = config ? config->GetArenaByid(arenaId) : nullptr;
    SetText(GradeLevel, own ? Corvane::UILocalize::Get(own->Des, gradeLevel) : std::string());
    SetText(ArenaName, Corvane::UILocalize::Get(arenaName));
    UpdateInfo(needMuseumLv);
    const table::ArenaDefine* grade = config ? BattleFunc::GetGrade(*config, medal) : nullptr;
    std::string range;
    std::vector<ItemModel> weekly;
    if (grade) {
        const table::ArenaDefine* next = nullptr;
        // The row with the highest id, equal to the row count, has no successor and is not looked
        // up. With limits 200 and 400 the lower grade shows "200~399"; the last grade shows its
        // limit and "+".
        if (grade->id < static_cast<int32_t>(config->Arena.size())) next = config->GetArenaByid(grade->id + 1);
        range = next ? std::to_string(grade->LimitMedalNumber) + "~" + std::to_string(next->LimitMedalNumber - 1)
                     : std::to_string(grade->LimitMedalNumber) + "+";
        // WeekReward is a flat list of item id and count in turn: {1, 50, 2, 10} means 50 of item
        // 1 and 10 of item 2. An id without a count at the end is ignored.
        for (size_t i = 0; i + 1 < grade->WeekReward.size(); i += 2)
            weekly.emplace_back(grade->WeekReward[i], grade->WeekReward[i + 1]);
    }
    SetText(LimitMedal, range);
    std::vector<ItemModel> chests;
    // The chest list carries ids only, so each chest is shown with a count of 1.
    for (int32_t id : chestList) chests.emplace_back(id, 1);
    Refill(Model, m_chests, chests);
    Refill(IconRewardModel, m_rewards, weekly);
}

void ArenaInfoIcon::UpdateInfo(int32_t needMuseumLv) {
    const int64_t level = accessors::MuseumLevel();
    // Reaching the needed level is enough: with 5 needed, level 4 is locked and level 5 is not.
    // The text is rewritten only while locked, since it sits under the lock object and is hidden
    // with it.
    const bool locked = level < needMuseumLv;
    if (locked) SetText(Text_LockDes, Corvane::UILocalize::Get("PropUpgrade_Player_Unlock", needMuseumLv));
    Show(Obj_Lock, locked);
}
