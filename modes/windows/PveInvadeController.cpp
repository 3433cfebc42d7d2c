/*
 * Fills and runs the invasion window from the state PveSystem holds. Open takes the current
 * invasion's level id and merged map, clones cells for its rewards, its distinct monster icons and
 * its table limits from inactive templates, then asks the screens' map preview for the level's
 * map. Update keeps re-reading the reset clock, which swaps the countdown for the grey fight
 * button, and OnClickFight tests the same clock again by itself. A limit row opens a price dialog
 * and, on OK, pays and removes its limit. The clones live in three lists that ClearMade empties at
 * the next open and at close.
 */
#include "modes/windows/PveInvadeController.h"

#include <algorithm>
#include <any>
#include <string>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/view/render/MapPveUILoader.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/map/MapTips.h"
#include "modes/map/PveCameraBlur.h"
#include "modes/map/PveMapUITouch.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "screens/pokedex/PokedexInfoButton.h"

namespace {

// A null component is ignored, so callers can pass a slot's get() without testing it first.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

using accessors::Tables;

// Zero covers both no loaded player and no reset time, and the callers read it as "no deadline".
int32_t ResetTime() {
    const PlayerModel* player = accessors::LoadedPlayer();
    return player ? player->m_invade_reset_time : 0;
}

// The screens' map preview that the panel manager found on "MapPVEUIRoot".
MapPveUILoader* PreviewLoader() {
    // The result is null when the panel manager, the placed object or its loader is absent;
    // ShowPreview and Close both check for that.
    engine::GameObject* placed = UIManager::Instance ? UIManager::Instance->MapPveLoader : nullptr;
    return placed ? placed->GetComponent<MapPveUILoader>() : nullptr;
}

// The reset time has passed: the invasion can no longer be fought.
bool ResetPassed() {
    const int32_t reset = ResetTime();
    // The deadline itself already counts as passed: with a reset at 1000 the fight is still open
    // at 999 and shut at 1000. A reset of 0 never passes.
    return reset != 0 && GameTime::GameSystemTime() >= reset;
}

}  // namespace

// ---- a limit row --------------------------------------------------------------------------------

void PveInvadeLimit::Build(engine::UINode& row) {
    row.Size(600, 100);
    row.Add<PveInvadeLimit>();
    row.Image("Icon").Size(80, 80).Pos(-250, 0);
    row.Text("Name").Size(300, 36).Pos(-40, 20);
    row.Text("Info").Size(300, 36).Pos(-40, -20);
    row.Button("ButtonRemove", "btn_yellow", "PVE_Intrusion_Remove").Size(140, 70).Pos(220, 0);
}

void PveInvadeLimit::Awake() {
    if (RemoveButton) RemoveButton->onClick.AddListener([this] { OnClickRemove(); }, Life());
}

void PveInvadeLimit::Init(const table::MapLimitDefine& row) {
    // Only the address of the table row is kept, and the removal reads it later, so the config row
    // must stay in place as long as this component is used.
    mapLimit = &row;
    if (Icon && UIManager::Instance) Icon->SetSprite(UIManager::Instance->GetSprite(row.Icon));
    if (Name) Name->SetText(Corvane::UILocalize::Get(row.Name));
    if (Info) Info->SetText(Corvane::UILocalize::Get(row.Desc));
}

void PveInvadeLimit::OnClickRemove() {
    PveSystem* pve = PveSystem::Instance;
    if (!pve || !mapLimit) return;
    const std::optional<int64_t> price = pve->InvadeRemoveLimitCost();
    // This tests for an absent price, not for a price of zero: a zero would still open the dialog.
    if (!price) {
        base::LogWarning("an invasion limit without a price: the removal is not offered");
        return;
    }
    const ItemModel cost(static_cast<int32_t>(ItemId::Crystal), static_cast<int32_t>(*price));
    WinTwoButtonArgs args;
    args.type = 3;
    args.title = "PVE_Intrusion_Tip_Remove";
    args.items = {cost};
    // The dialog may still be up when ClearMade destroys this row, for instance after the window
    // is closed, so the callback checks the life token before it touches the object.
    engine::LifeToken life = Life();
    args.ok = [this, life, cost] {
        if (life.Alive()) Remove(cost);
    };
    UIManager::Open<WinTwoButtonController>(std::move(args));
}

void PveInvadeLimit::Remove(const ItemModel& cost) {
    ItemSystem* items = ItemSystem::Instance;
    PveSystem* pve = PveSystem::Instance;
    if (!items || !pve || !mapLimit) return;
    // The balance is tested at the OK, because it may have changed while the dialog was up. Too
    // few crystals leave the limit and its row as they were.
    if (!items->EnoughItem(cost)) {
        campaignmap::TipsRed("Common_Need_Crystal");
        return;
    }
    items->UseItem(cost, false);
    pve->InvadeRemoveLimit(mapLimit->ID);
    // The row is only hidden here. Its object stays in m_limits, and ClearMade destroys it later.
    gameObject()->SetActive(false);
}

// ---- the window ---------------------------------------------------------------------------------

void PveInvadeController::Build(engine::UINode& root) {
    // Opened over the campaign map, which blurs behind it.
    root.Add<PveCameraBlur>();
    engine::UINode window = root.Image("Window", "common_bg").Size(1200, 700);
    window.Text("LevelNumber").Size(300, 40).Pos(-400, 300);
    window.Text("LevelName").Size(400, 40).Pos(-100, 300);
    window.Image("Loading", "loading").Size(80, 80).Pos(300, 100);
    window.Image("MapView").Size(500, 400).Pos(300, 100).Add<PveMapUITouch>();
    // The chain ends at Image, so enemy is the inner EnemyNode and not its container. It is left
    // inactive because it is the template that Open clones; the item and limit nodes below follow
    // the same pattern.
    engine::UINode enemy = window.Child("EnemyNodes").Size(500, 100).Pos(-300, 100).Image("EnemyNode").Size(80, 80);
    enemy.Active(false);
    enemy.Image("Icon").Size(80, 80);
    enemy.Text("Name").Size(80, 24).Pos(0, -50);
    enemy.Add<CommonIcon>();
    enemy.Add<engine::Button>();
    enemy.Add<PokedexInfoButton>();
    engine::UINode item = window.Child("ItemNodes").Size(500, 100).Pos(-300, -20).Image("ItemNode").Size(80, 80);
    item.Active(false);
    item.Text("Count").Size(80, 24).Pos(0, -30);
    item.Add<ItemIcon>();
    engine::UINode limits = window.Child("LimitNodes").Size(600, 300).Pos(-300, -200);
    engine::UINode limit = limits.Child("LimitNode");
    PveInvadeLimit::Build(limit);
    limit.Active(false);
    window.Button("ButtonFight", "btn_yellow", "UI_Fight").Size(200, 80).Pos(400, -280);
    // It has the place and size of ButtonFight: UpdateResetTime shows it over that button and does
    // not hide the one beneath.
    window.Button("ButtonFightGray", "btn_gray", "UI_Fight").Size(200, 80).Pos(400, -280).Active(false);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(560, 320);
    window.Text("ResetTime").Size(300, 36).Pos(400, -200);
    window.Image("BossFlag", "boss_flag").Size(60, 60).Pos(-560, 300).Active(false);
    window.Image("BossFlag1", "boss_flag").Size(60, 60).Pos(-200, 300).Active(false);
}

void PveInvadeController::Awake() {
    if (FightButton) FightButton->onClick.AddListener([this] { OnClickFight(); }, Life());
    if (CloseButton) CloseButton->onClick.AddListener([this] { OnClickClose(); }, Life());
    if (m_map_touch) m_map_touch->Init();
}

// Only clones are in these lists, so the templates survive. Clearing each list after the destroy
// lets Open call this again after Close without touching an object twice.
void PveInvadeController::ClearMade() {
    for (std::vector<engine::GameObject*>* made : {&m_enemies, &m_items, &m_limits}) {
        for (engine::GameObject* go : *made) engine::Object::Destroy(go);
        made->clear();
    }
}

void PveInvadeController::Open() {
    UIController::Open();
    ClearMade();
    const PveSystem* pve = PveSystem::Instance;
    const table::Config* config = Tables();
    pveId = pve ? pve->m_invade_pve_id : 0;
    // The shared pointer keeps this merged map alive for the window even if PveSystem moves on to
    // another one.
    mapInfo = pve ? pve->m_invade_map : nullptr;
    // The marker goes on and the boss marks go off before anything is checked, so that the early
    // return below cannot leave marks from the previous open on screen.
    Show(m_obj_loading.get(), true);
    Show(BossFlag.get(), false);
    Show(BossFlag1.get(), false);
    if (UIManager::IsOpened(UIPanel::Main)) {
        open_main = true;
        UIManager::Close(UIPanel::Main);
    }
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(pveId) : nullptr;
    if (LevelNumber) LevelNumber->SetText(row ? Corvane::UILocalize::Get("Pve_Checkpoint", row->Level) : std::string());
    if (LevelName) LevelName->SetText(row ? Corvane::UILocalize::Get(row->Name) : std::string());
    // Without an invasion, or before its merged map is ready, the window shows only the level: the
    // loading marker stays.
    if (!pve || pve->m_invade_id == 0 || !mapInfo || !row) return;

    Show(BossFlag.get(), mapInfo->InvadeBoss);
    Show(BossFlag1.get(), mapInfo->InvadeBoss);
    if (ItemNode)
        for (const ItemModel& reward : pve->m_invade_reward)
            if (ItemIcon* icon = UIManager::CloneChildren(ItemNode.get())) {
                // The template is inactive, so its clone has to be switched on.
                icon->gameObject()->SetActive(true);
                icon->UpdateIcon(reward);
                m_items.push_back(icon->gameObject());
            }
    if (EnemyNode && mapInfo->MapEnemyInfos) {
        // Monsters are merged by icon, not by id. Icons X, Y, X give two cells in order of first
        // appearance, and the first X supplies the name and the encyclopedia entry for both.
        std::vector<const table::MonsterDefine*> shown;
        for (const table::MonsterDefine* monster : mapInfo->MapEnemyInfos->GetAllMonsters(*config)) {
            if (!monster) continue;
            const bool seen = std::any_of(shown.begin(), shown.end(), [monster](const table::MonsterDefine* m) {
                return m->Icon == monster->Icon;
            });
            if (!seen) shown.push_back(monster);
        }
        for (const table::MonsterDefine* monster : shown)
            if (CommonIcon* icon = UIManager::CloneChildren(EnemyNode.get())) {
                icon->gameObject()->SetActive(true);
                icon->Init(monster->Icon, Corvane::UILocalize::Get(monster->Name), "", nullptr, "");
                // Every monster keeps its picture and its encyclopedia button, met or not.
                if (auto* pokedex = icon->GetComponent<PokedexInfoButton>())
                    pokedex->Init(monster->PokexdexId, true, UIPanel::PveInvade);
                m_enemies.push_back(icon->gameObject());
            }
    }
    if (LimitNode) {
        auto& limits = mapInfo->MapLimitInfos.LimitDataDic;
        // Only the limits of this kind are listed; other kinds in the dictionary get no row.
        if (auto table = limits.find(EnumLimitType::ConfigTableLimit); table != limits.end()) {
            for (const Fix64& id : table.value().LimitPara) {
                // The ids are stored as Fix64 and cast back to whole row ids. config needs no
                // check here: the early return above guarantees a row, and a row can only come
                // from config.
                const table::MapLimitDefine* limit = config->GetMapLimitByID(static_cast<int32_t>(id));
                if (!limit) {
                    base::LogWarning("an invasion limit without its row: not listed");
                    continue;
                }
                if (PveInvadeLimit* made = UIManager::CloneChildren(LimitNode.get())) {
                    made->gameObject()->SetActive(true);
                    made->Init(*limit);
                    m_limits.push_back(made->gameObject());
                }
            }
        }
    }
    ShowPreview(row->MapInfo);
    // The marker goes off even when ShowPreview found no loader, since it stands for the
    // invasion's data and not for the preview.
    Show(m_obj_loading.get(), false);
}

void PveInvadeController::ShowPreview(const std::string& mapName) {
    MapPveUILoader* loader = PreviewLoader();
    if (!loader) {
        base::LogWarning("invasion window: no map preview loader: the level's map is not shown");
        return;
    }
    loader->LoadMap(mapName, m_map_touch.get(), nullptr);
}

void PveInvadeController::Close() {
    UIController::Close();
    ClearMade();
    if (MapPveUILoader* loader = PreviewLoader()) loader->ClearMap();
}

void PveInvadeController::OnClickClose() {
    UIManager::Close(this);
    // Close by itself does not bring the main screen back; this happens only on the path of the
    // close button and the back key.
    if (open_main) UIManager::Open(UIPanel::Main);
}

void PveInvadeController::UpdateResetTime() {
    const int32_t reset = ResetTime();
    if (ResetPassed()) {
        Show(ResetTimeText.get(), false);
        Show(FightGrayButton.get(), true);
        return;
    }
    Show(ResetTimeText.get(), true);
    Show(FightGrayButton.get(), false);
    if (!ResetTimeText) return;
    // A reset at or before the clock has returned above, so the difference is the time still left:
    // a reset of 5000 at a clock of 4400 passes 600 to TimeShow. Without a deadline the text is
    // shown but empty.
    ResetTimeText->SetText(reset == 0
                               ? std::string()
                               : Corvane::UILocalize::Get("PVE_Intrusion_Tip_Time",
                                                          Common::TimeShow(reset - GameTime::GameSystemTime(), true)));
}

void PveInvadeController::OnClickFight() {
    const PveSystem* pve = PveSystem::Instance;
    // The invasion is read from PveSystem at the click, not from pveId and mapInfo kept at the
    // open, so the battle belongs to the current invasion. The clock is tested here because the
    // fight button itself is never disabled.
    if (!pve || ResetPassed() || pve->m_invade_id == 0 || !pve->m_invade_map) return;
    const table::Config* config = Tables();
    const table::CheckPointDefine* row = config ? config->GetCheckPointByid(pve->m_invade_pve_id) : nullptr;
    BattleSystem* battles = BattleSystem::Instance;
    if (!row || !battles) return;
    // The window edits no line-up: the invasion plays the Default line-up, with no configuration.
    battles->TryReconnectBattle([row] {
        if (BattleSystem::Instance) BattleSystem::Instance->StartBattleInvade(*row);
    });
}
