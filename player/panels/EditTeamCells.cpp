/*
 * Builds and fills the three kinds of cell the line-up editor draws: a hero, a tower, and a grid
 * slot that nests one of each plus a locked panel. For each kind, Build lays out the child nodes
 * and adds the component last, Awake hooks the buttons up once, and an Init method writes the
 * pictures, texts and visibility and can run again on the same cell. The hero and tower cells keep
 * the callbacks given to Init, and a press hands the cell itself back through them, so the
 * decision about the line-up stays with the caller. What a tower cell shows may come from another
 * tower row when the main hero's features replace it.
 */
#include "player/panels/EditTeamCells.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/EffectWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/HeroModel.h"
#include "player/panels/EditTeam.h"
#include "tutorial/GuideManager.h"

namespace {

// The guide that presents the hero and tower info pages.
constexpr int32_t kInfoPagesGuide = 11;

// Both overloads ignore null, so callers can pass the result of a slot's get() without checking it
// first.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// True when guides are switched off or guide 11 is in the executed list. Without a GuideManager
// the answer is false, which keeps the info buttons hidden.
bool InfoPagesIntroduced() {
    if (Setting::CloseGuide) return true;
    const GuideManager* guides = GuideManager::Instance;
    return guides &&
           std::find(guides->excuted.begin(), guides->excuted.end(), kInfoPagesGuide) != guides->excuted.end();
}

std::string LevelText(int32_t level) { return Corvane::UILocalize::Get("Tech_U_level", level); }

// The tower row the cell shows: the level-1 row of the type, replaced along the main hero's
// ReplaceUnit features of the stages its level reaches (a replacement is compared again by the
// later stages, so replacements chain).
const table::TowerDefine* ShownTower(const table::Config& config, const table::TowerDefine* row, const EditTeam* editor,
                                     bool& replaced) {
    // Written before the early returns, so a cell that is initialised again does not keep the flag
    // of its previous tower.
    replaced = false;
    if (!row || !editor || !editor->teamData || editor->teamData->HeroId == 0) return row;
    const int32_t heroId = editor->teamData->HeroId;
    const HeroModel* hero = editor->Hero(heroId);
    // A main hero with no model counts as level 0, so stages with a higher TriggerLevel are passed
    // over.
    const int32_t level = hero ? hero->m_level : 0;
    auto stages = config._feature_hero_stage.find(heroId);
    if (stages == config._feature_hero_stage.end()) return row;
    const int32_t count = static_cast<int32_t>(stages->second.size());
    // Stages are looked up by number from 1 to the map's size, which relies on them being numbered
    // from 1 without gaps. The ascending order matters, because a later stage compares against the
    // row an earlier one produced.
    for (int32_t k = 1; k <= count; ++k) {
        auto stage = stages->second.find(k);
        if (stage == stages->second.end() || !stage->second || stage->second->TriggerLevel > level) continue;
        for (int32_t actionId : stage->second->ActionList) {
            const table::HeroFeatureActionDefine* action = config.GetHeroFeatureActionByid(actionId);
            if (!action || action->HeroFeatureType != table::HeroFeatureType::ReplaceUnit) continue;
            // The comparison uses the current row, not the one passed in. If stage 1 turns row 201
            // into 301 and stage 2 turns 301 into 401, a hero who has reached both gets 401, and
            // one who has reached only stage 1 gets 301.
            if (action->ActionArgs1.empty() || static_cast<int32_t>(action->ActionArgs1[0]) != row->id) continue;
            const int32_t to = action->ActionArgs2.empty() ? 0 : static_cast<int32_t>(action->ActionArgs2[0]);
            const table::TowerDefine* next = config.GetTowerByid(to);
            if (!next) {
                base::LogWarning("EditTeamTower: feature action " + std::to_string(actionId) + " names no tower row " +
                                 std::to_string(to) + ": not replaced");
                // The row stays as it was, and the remaining actions of this stage are still
                // tried.
                continue;
            }
            row = next;
            replaced = true;
            // Leaves only the action loop: a stage replaces the tower at most once, and the next
            // stage goes on from the new row.
            break;
        }
    }
    return row;
}

}  // namespace

// Endless battles hide the button whatever the guide state; other battle types wait until the info
// pages have been introduced.
bool ShowHeroInfoButton(int32_t battleType) {
    if (battleType == static_cast<int32_t>(table::BattleType::Endless)) return false;
    return InfoPagesIntroduced();
}

// ---- hero cell ---------------------------------------------------------------------------------

void EditTeamHero::Build(engine::UINode& node) {
    // The use button comes first and covers the cell. The pictures and texts laid over it take no
    // raycasts, so a press on them still reaches it, while the info button added later catches
    // presses in its own corner.
    node.Button("Use").Size(110, 110);
    node.Image("Quality").Size(110, 110).Raycast(false);
    node.Image("Icon").Size(96, 96).Raycast(false);
    node.Button("Info", "btn_info").Size(36, 36).Pos(45, 45);
    engine::UINode hero = node.Child("HeroInfo").Size(110, 110);
    hero.Text("Level", "", 20).Size(100, 26).Pos(0, -42).Raycast(false);
    hero.Child("Stars").Size(110, 20).Pos(0, 46).Image("Star", "icon_star").Size(18, 18).Raycast(false);
    engine::UINode god = node.Child("GodTowerInfo").Size(110, 110);
    god.Text("Level", "", 20).Size(100, 26).Pos(0, -42).Raycast(false);
    god.Child("Stars").Size(110, 20).Pos(0, 46).Image("Star", "icon_star").Size(18, 18).Raycast(false);
    god.Text("MovePoint", "", 20).Size(50, 26).Pos(-40, 40).Raycast(false);
    // Last: its slots bind to the children when it wakes.
    node.Add<EditTeamHero>();
}

// Registered once here, while Init only swaps the stored callbacks, so filling a cell again does
// not stack listeners. The lambdas capture this, hence the Life() argument.
void EditTeamHero::Awake() {
    if (m_button_use) m_button_use->onClick.AddListener([this] { OnclickUse(); }, Life());
    if (m_button_info) m_button_info->onClick.AddListener([this] { OnclickInfo(); }, Life());
}

void EditTeamHero::Init(const HeroModel& model, std::function<void(EditTeamHero*)> click,
                        std::function<void(EditTeamHero*)> info, bool showInfo, bool mainHero) {
    Show(m_button_info.get(), showInfo);
    CanClick = true;
    m_hero_id = model.m_hero_id;
    m_hero_star = model.m_star;
    const table::Config* config = ResManager::Config.get();
    std::string icon;
    // The full-body variant takes its picture from the skin row, the small one from the hero row.
    // If the row is missing, the sprite name stays empty.
    if (config && ShowFullBody) {
        const table::HeroSkinDefine* skin = config->GetHeroSkinByItemId(model.m_skinId);
        if (skin) icon = skin->Picture;
    } else if (config) {
        const table::HeroDefine* row = config->GetHeroByid(model.m_hero_id);
        if (row) icon = row->Icon;
    }
    if (m_image_icon) m_image_icon->SetSpriteName(icon);
    if (Image_Quality) Image_Quality->SetSpriteName(model.GetHeroQuilityName(0));
    if (HeroLvText) HeroLvText->SetText(LevelText(model.m_level));
    if (GodTowerLvText) GodTowerLvText->SetText(LevelText(model.m_level));
    if (m_hero_id == 0) {
        base::LogError("godTowerId == 0 when EditTeamHero.Init");
        return;
    }
    // The guide hero skips the god-tower lookup, so it causes no warning about a missing row.
    if (m_hero_id != EditTeam::kGuideHero && MovePointText) {
        const table::GodTowerDefine* god = config ? config->GetGodTowerByid(m_hero_id) : nullptr;
        if (god)
            MovePointText->SetText(::MovePointText(god->Cost));
        else
            base::LogWarning("EditTeamHero: hero " + std::to_string(m_hero_id) + " has no god-tower row");
        Show(MovePointText.get(), !mainHero);
    }
    on_click = std::move(click);
    on_click_info = std::move(info);
    if (HeroStarGo) UIManager::ClonePrefab(HeroStarGo.get(), m_hero_star);
    if (GodTowerStarGo) UIManager::ClonePrefab(GodTowerStarGo.get(), m_hero_star);
    // Level and stars were written to both halves above; the role alone decides which half is
    // visible, HeroInfo for the main hero and GodTowerInfo for the others.
    Show(GodTowerInfo.get(), !mainHero);
    Show(HeroInfo.get(), mainHero);
}

// A hero in use disappears from view rather than being greyed out.
void EditTeamHero::RefreshUsing(bool inUse) { gameObject()->SetActive(!inUse); }

void EditTeamHero::OnclickUse() {
    if (on_click && CanClick) on_click(this);
}

// CanClick is not consulted here, so the info page stays reachable on a cell whose use is blocked.
void EditTeamHero::OnclickInfo() {
    if (on_click_info) on_click_info(this);
}

// ---- tower cell --------------------------------------------------------------------------------

void EditTeamTower::Build(engine::UINode& node) {
    // The cell is its own use button: a guide points at the cell (".../EditTeamTower201") and waits
    // for a press on the button there.
    node.Size(110, 130);
    auto* use = node.Add<engine::Button>();
    // The button needs a graphic on the cell node itself, since the icon and the texts above it
    // take no raycasts.
    use->targetGraphic = node.Add<engine::Image>();
    engine::UINode icon = node.Image("Icon").Size(96, 96).Raycast(false);
    // Starts disabled; Init turns the blink on only for a replaced tower.
    icon.Add<SpriteBlink>()->SetEnabled(false);
    node.Text("Cost", "", 20).Size(50, 26).Pos(-40, 50).Raycast(false);
    node.Text("Level", "", 20).Size(100, 26).Pos(0, -52).Raycast(false);
    node.Image("LevelLock", "icon_lock").Size(40, 40).Raycast(false).Active(false);
    node.Button("Info", "btn_info").Size(36, 36).Pos(45, 50);
    // Last: its slots bind to the children when it wakes.
    node.Add<EditTeamTower>();
}

void EditTeamTower::Awake() {
    if (m_button_use) m_button_use->onClick.AddListener([this] { OnclickUse(); }, Life());
    if (m_button_info) m_button_info->onClick.AddListener([this] { OnclickInfo(); }, Life());
}

// The type and level stored in the cell are the ones requested, even when the icon and cost come
// from a replacement row, so callbacks that read the cell see the original tower.
void EditTeamTower::Init(int32_t towerType, int32_t level, std::function<void(EditTeamTower*)> click,
                         std::function<void(EditTeamTower*)> info, const EditTeam* editor) {
    // This guide-based value holds only for a cell without an editor. With one, the battle type
    // alone decides, and the guide is not asked.
    bool showInfo = InfoPagesIntroduced();
    if (editor) {
        const auto type = static_cast<table::BattleType>(editor->battleType);
        showInfo = type != table::BattleType::Endless && type != table::BattleType::Pvp &&
                   type != table::BattleType::EndlessLadder;
    }
    Show(m_button_info.get(), showInfo);
    CanClick = true;
    m_tower_type = towerType;
    m_tower_level = level;
    gameObject()->SetName("EditTeamTower" + std::to_string(towerType));
    const table::Config* config = ResManager::Config.get();
    // The level-1 row is used whatever the tower's level, which appears only in the level text.
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(towerType, 1) : nullptr;
    if (!row) base::LogWarning("EditTeamTower: tower type " + std::to_string(towerType) + " has no level-1 row");
    row = config ? ShownTower(*config, row, editor, m_replaced) : nullptr;
    // Set in both directions, so a reused cell stops blinking when its new tower is not replaced.
    if (m_image_icon)
        if (auto* blink = m_image_icon->gameObject()->GetComponent<SpriteBlink>()) blink->SetEnabled(m_replaced);
    // The full-body name is built from the type of the row shown, so it follows a replacement: a
    // row of type 201 gives "tech_t201".
    if (m_image_icon)
        m_image_icon->SetSpriteName(!row           ? std::string()
                                    : ShowFullBody ? "tech_t" + std::to_string(row->TowerType)
                                                   : row->Icon);
    if (m_text_cost) m_text_cost->SetText(row ? std::to_string(row->Cost) : std::string());
    if (Text_Lv) Text_Lv->SetText(LevelText(level));
    // Init leaves the cell visible and unlocked. A caller that wants it hidden or locked has to
    // say so afterwards.
    RefreshUsing(false);
    RefreshLevelLock(false);
    on_click = std::move(click);
    on_click_info = std::move(info);
}

void EditTeamTower::RefreshUsing(bool inUse) {
    m_unit_using = inUse;
    gameObject()->SetActive(!inUse);
}

// Records the state and shows the icon, nothing more: OnclickUse does not look at m_locked, so a
// press on a locked tower still reaches the callback.
void EditTeamTower::RefreshLevelLock(bool locked) {
    m_locked = locked;
    Show(m_obj_level_lock.get(), locked);
}

void EditTeamTower::OnclickUse() {
    if (on_click && CanClick) on_click(this);
}

void EditTeamTower::OnclickInfo() {
    if (on_click_info) on_click_info(this);
}

// ---- grid cell ---------------------------------------------------------------------------------

void EditTeamGrid::Build(engine::UINode& node) {
    node.Image("BaseTower", "grid_tower").Size(120, 140).Raycast(false);
    node.Image("BaseHero", "grid_hero").Size(130, 130).Raycast(false);
    node.Image("BaseGodTower", "grid_godtower").Size(120, 120).Raycast(false);
    engine::UINode hero = node.Child("Hero").Size(110, 110);
    // The nested cells are complete, components included, before the grid component is added
    // below, so its slots can find them.
    EditTeamHero::Build(hero);
    engine::UINode tower = node.Child("Tower").Size(110, 130);
    EditTeamTower::Build(tower);
    node.Image("GridLock", "icon_lock").Size(60, 60).Raycast(false).Active(false);
    engine::UINode locked = node.Child("Locked").Size(120, 140);
    locked.Image("Look", "grid_locked").Size(120, 140).Raycast(false);
    locked.Text("Text", "", 20).Size(110, 60).Raycast(false);
    locked.Button("Unlock", "btn_unlock").Size(100, 100);
    locked.Active(false);
    // Last: its slots bind to the children when it wakes.
    node.Add<EditTeamGrid>();
}

// Each of the grid's Init methods sets the visibility of the parts the others may have shown, so
// one cell can change kind between refreshes. A null model means an empty slot: the base stays
// visible without a hero on it.
void EditTeamGrid::InitHero(const EditTeam& editor, const HeroModel* model, std::function<void(::EditTeamHero*)> click,
                            bool mainHero) {
    Show(BaseTower.get(), false);
    Show(EditTeamTower.get(), false);
    Show(GridLockGo.get(), false);
    Show(LockedGodTower.get(), false);
    Show(BaseHero.get(), mainHero);
    Show(BaseGodTower.get(), !mainHero);
    if (!EditTeamHero) return;
    // Activated before Init, because a cell's slots bind when it wakes and Init writes through
    // them.
    Show(EditTeamHero.get(), model != nullptr);
    if (model) EditTeamHero->Init(*model, std::move(click), {}, ShowHeroInfoButton(editor.battleType), mainHero);
}

// Tower type 0 is an empty slot. The two locks are independent: towerLocked marks the tower in the
// slot, gridLocked marks the slot itself and shows even when it is empty.
void EditTeamGrid::InitTower(const EditTeam& editor, int32_t towerType, int32_t level, bool towerLocked,
                             bool gridLocked, std::function<void(::EditTeamTower*)> click) {
    Show(BaseHero.get(), false);
    Show(BaseGodTower.get(), false);
    Show(EditTeamHero.get(), false);
    Show(LockedGodTower.get(), false);
    Show(BaseTower.get(), true);
    if (EditTeamTower) {
        Show(EditTeamTower.get(), towerType != 0);
        if (towerType != 0) {
            EditTeamTower->Init(towerType, level, std::move(click), {}, &editor);
            // Must follow Init, which clears the lock.
            EditTeamTower->RefreshLevelLock(towerLocked);
        }
    }
    Show(GridLockGo.get(), gridLocked);
}

// Shows the locked panel alone, with either the unlock button or the text naming the museum level
// required, never both.
void EditTeamGrid::InitLockedUnit(int32_t unlockMuseumLv, bool canUnlock, std::function<void()> click) {
    Show(BaseHero.get(), false);
    Show(BaseGodTower.get(), false);
    Show(BaseTower.get(), false);
    Show(EditTeamHero.get(), false);
    Show(EditTeamTower.get(), false);
    Show(GridLockGo.get(), false);
    Show(LockedGodTower.get(), true);
    Show(UnlockButtonGo.get(), canUnlock);
    Show(LockedGodTowerText.get(), !canUnlock);
    if (!canUnlock && LockedGodTowerText)
        LockedGodTowerText->SetText(Corvane::UILocalize::Get("UI_Museum_CantUpgrade", unlockMuseumLv));
    if (UnlockButton) {
        // Unlike the buttons bound in Awake, this one receives its callback on each call. Without
        // the removal, a cell set up twice would run the old callback as well as the new one on a
        // single press.
        UnlockButton->onClick.RemoveAllListeners();
        UnlockButton->onClick.AddListener(std::move(click), Life());
    }
}
