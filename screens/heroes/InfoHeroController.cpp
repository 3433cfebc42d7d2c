/*
 * Shows one hero at a time, with level, stars, experience, skills, feature and wake icons and
 * skins, and feeds it experience books. Open builds the per-config lists and then calls ShowHero,
 * the one redraw that paging, hero events and a fed book also go through. m_hero_id names the hero
 * on view, and m_locked, worked out by each redraw, decides whether books may be fed. The feature
 * rows of the listed heroes exist side by side and are switched on and off, while skill cells are
 * pooled and reused. The last methods let other code set red points, tips and skin marks.
 */
#include "screens/heroes/InfoHeroController.h"

#include <memory>
#include <string>

#include "base/Log.h"
#include "battle/view/hud/SkillInfo.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ScreenParts.h"
#include "tutorial/GuideManager.h"

namespace {

// Feature stages and wake stars above it get no icon.
constexpr int32_t kMaxSteps = 64;

using accessors::Tables;

using screenparts::SetShown;
using screenparts::SetText;
using screenparts::TipsRedText;

// Puts `item` at index step − 1, growing the list; a step out of range is logged and skipped.
template <class T>
bool PlaceAt(std::vector<T*>& list, int32_t step, int32_t limit, T* item, const std::string& what) {
    // Steps count from 1, so 0 has no place. The upper limit keeps a stray number in a table from
    // growing the list without bound.
    if (step < 1 || step > limit) {
        base::LogWarning(what + " " + std::to_string(step) + " is out of the screen's range: not shown");
        return false;
    }
    // Steps passed over are filled with nullptr: placing step 3 in an empty list gives two null
    // entries and then the item. Whoever walks these lists must therefore test each entry.
    if (list.size() < static_cast<size_t>(step)) list.resize(static_cast<size_t>(step), nullptr);
    list[static_cast<size_t>(step) - 1] = item;
    return true;
}

// The entry at step − 1, nullptr when the list has none there.
template <class T>
T* EntryAt(const std::vector<T*>& list, int32_t step) {
    // The test for less than 1 must come first, as a negative step cast to size_t would become a
    // huge number.
    if (step < 1 || static_cast<size_t>(step) > list.size()) return nullptr;
    return list[static_cast<size_t>(step) - 1];
}

}  // namespace

// ---- the feature and wake rows -------------------------------------------------------------

void HeroStageIcon::Awake() {
    // A press only puts out the icon's own red point.
    if (m_button) m_button->onClick.AddListener([this] { SetShown(Obj_RedTips.get(), false); }, Life());
}

void HeroStageIcon::Show(const std::string& sprite, bool reached) {
    if (m_image_icon) {
        m_image_icon->SetSpriteName(sprite);
        // The grey state is applied through UIManager; without an instance the sprite still
        // changes but its colouring stays as it was.
        if (UIManager::Instance) {
            if (reached)
                UIManager::Instance->GrayBack(m_image_icon);
            else
                UIManager::Instance->GrayTo(m_image_icon);
        }
    }
}

// Makes one icon per feature stage and per wake star of the hero and files each under its step. It
// is meant to run once on a fresh clone, since it does not remove icons made earlier.
void HeroFeatureWakeItem::Init(int32_t heroId) {
    m_hero_id = heroId;
    const table::Config* config = Tables();
    if (!config) return;
    const std::string hero = "hero " + std::to_string(heroId);
    auto make = [&](HeroStageIcon* model, std::vector<HeroStageIcon*>& list, int32_t step, const std::string& what) {
        if (!model) return;
        HeroStageIcon* icon = UIManager::CloneChildren(model);
        if (!icon) return;
        // Refresh finds the icon's row and its reached state through this number.
        icon->m_step = step;
        SetShown(icon->Obj_RedTips.get(), false);
        // An icon the list refused would be out of reach of Refresh yet still sit in the row, so
        // it is destroyed.
        if (!PlaceAt(list, step, kMaxSteps, icon, what)) engine::Object::Destroy(icon->gameObject());
    };
    if (auto stages = config->_feature_hero_stage.find(heroId); stages != config->_feature_hero_stage.end())
        for (const auto& [stage, row] : stages->second)
            if (row) make(m_feature_template, FeatureIconList, stage, hero + "'s feature stage");
    if (auto stars = config->_herowake_star.find(heroId); stars != config->_herowake_star.end())
        for (const auto& [star, row] : stars->second)
            if (row) make(m_wake_template, WakeIconList, star, hero + "'s wake star");
    // The templates have no step of their own, and left visible they would show as extra icons.
    SetShown(m_feature_template.get(), false);
    SetShown(m_wake_template.get(), false);
}

// Looks the rows up again by m_hero_id, so Init must have run. An icon is reached when its step is
// not above the given value: at stage 2 icons 1 and 2 are coloured and icon 3 is grey.
void HeroFeatureWakeItem::Refresh(int32_t stage, int32_t star) {
    const table::Config* config = Tables();
    if (!config) return;
    auto stages = config->_feature_hero_stage.find(m_hero_id);
    for (HeroStageIcon* icon : FeatureIconList) {
        // Null entries are the gaps PlaceAt left between steps.
        if (!icon || stages == config->_feature_hero_stage.end()) continue;
        auto row = stages->second.find(icon->m_step);
        icon->Show(row != stages->second.end() && row->second ? row->second->Icon : std::string(),
                   icon->m_step <= stage);
    }
    auto stars = config->_herowake_star.find(m_hero_id);
    for (HeroStageIcon* icon : WakeIconList) {
        if (!icon || stars == config->_herowake_star.end()) continue;
        auto row = stars->second.find(icon->m_step);
        icon->Show(row != stars->second.end() && row->second ? row->second->FeatureIcon : std::string(),
                   icon->m_step <= star);
    }
}

// Unlike a bare EntryAt this logs a miss, for callers that expect the icon to be there. They must
// still handle nullptr.
HeroStageIcon* HeroFeatureWakeItem::FeatureIcon(int32_t stage) const {
    HeroStageIcon* icon = EntryAt(FeatureIconList, stage);
    if (!icon)
        base::LogWarning("hero " + std::to_string(m_hero_id) + " has no feature icon of stage " +
                         std::to_string(stage));
    return icon;
}

HeroStageIcon* HeroFeatureWakeItem::WakeIcon(int32_t star) const {
    HeroStageIcon* icon = EntryAt(WakeIconList, star);
    if (!icon)
        base::LogWarning("hero " + std::to_string(m_hero_id) + " has no wake icon of star " + std::to_string(star));
    return icon;
}

// ---- the experience books ------------------------------------------------------------------

void ExpBookCell::Awake() {
    if (m_button)
        m_button->onClick.AddListener(
            [this] {
                // Both pointers are null until Init has run, and a press before that does nothing.
                if (!m_page || !m_item) return;
                // The book is selected before OnClickAdd runs, because that method feeds whatever
                // is selected and refuses when nothing is. One press thus selects and feeds.
                m_page->CurrentSelectItemDefine = m_item;
                m_page->OnClickAdd();
            },
            Life());
}

// Keeps the addresses of the page and the item row, not copies, so both must outlive the cell.
// BuildLists clears the cells when the config changes.
void ExpBookCell::Init(InfoHeroController& page, const table::ItemDefine& item) {
    m_page = &page;
    m_item = &item;
    if (m_image_icon) m_image_icon->SetSpriteName(item.Icon);
    ShowCount();
}

void ExpBookCell::ShowCount() {
    // Read afresh on each call, so the cell has to be told to show its count after books are used.
    const int32_t held = m_item ? accessors::Held(m_item->id) : 0;
    SetText(m_text_count, std::to_string(held));
}

// ---- the panel -----------------------------------------------------------------------------

void InfoHeroController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Size(1240, 700);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 310);
    window.Button("ButtonLeft", "btn_left").Size(80, 120).Pos(-580, 0);
    window.Button("ButtonRight", "btn_right").Size(80, 120).Pos(580, 0);

    engine::UINode info = window.Child("Info");
    info.Size(500, 300).Pos(-300, 150);
    info.Image("Icon").Size(200, 200).Pos(-140, 0);
    info.Text("Name", "", 36).Size(280, 50).Pos(100, 100);
    info.Text("Level", "", 30).Size(280, 40).Pos(100, 50);
    engine::UINode stars = info.Child("Stars");
    stars.Size(280, 40).Pos(100, 0);
    announce::LayCells(stars, 36, 36);
    stars.Image("Star", "icon_star").Size(36, 36);
    engine::UINode bar = info.Child("Layout").Size(300, 60).Pos(100, -70).Slider("ExpBar");
    bar.Size(240, 30);
    bar.Text("Value", "", 20).Size(240, 30).Raycast(false);
    bar.Button("ButtonAdd", "btn_add").Size(50, 50).Pos(150, 0);

    engine::UINode skills = window.Child("Skills");
    skills.Size(400, 360).Pos(-380, -150);
    announce::LayCells(skills, 360, 110);
    SkillInfo::Build(skills, "Skill");

    window.Image("ObjNewFeatureTips", "red_point").Size(24, 24).Pos(200, 60).Active(false);
    window.Image("ObjNewSkinTips", "red_point").Size(24, 24).Pos(500, -150).Active(false);
    window.Child("RefreshEffect").Size(300, 300).Pos(-300, 150).Active(false);

    engine::UINode item = window.Child("Features").Size(560, 260).Pos(300, 120).Child("Item");
    item.Size(560, 260);
    // Feature and wake rows have the same make-up, so one helper lays out both, each with a single
    // template icon that Init clones.
    auto icons = [](engine::UINode row) {
        announce::LayCells(row, 90, 90);
        engine::UINode icon = row.Child("Icon");
        icon.Size(90, 90);
        icon.Button("Icon").Size(80, 80);
        icon.Image("RedTips", "red_point").Size(24, 24).Pos(35, 35).Raycast(false).Active(false);
        icon.Add<HeroStageIcon>();
    };
    icons(item.Child("Features").Size(560, 100).Pos(0, 60));
    icons(item.Child("Wakes").Size(560, 100).Pos(0, -60));
    item.Add<HeroFeatureWakeItem>();

    SkinViewController::Build(window);

    engine::UINode add = window.Child("ExpAdd");
    // The book window starts hidden.
    add.Stretch().Active(false);
    engine::UINode addWindow = add.Child("Window");
    addWindow.Size(700, 300);
    addWindow.Button("ButtonClose", "btn_close").Size(70, 70).Pos(320, 120);
    engine::UINode books = addWindow.Child("Grid");
    books.Size(640, 160);
    announce::LayCells(books, 120, 140);
    engine::UINode book = books.Button("Item");
    book.Size(120, 140);
    book.Image("Icon").Size(100, 100).Pos(0, 15).Raycast(false);
    book.Text("Count", "", 22).Size(120, 30).Pos(0, -55).Raycast(false);
    book.Add<ExpBookCell>();
}

void InfoHeroController::Awake() {
    auto close = [this] { UIManager::Close(this); };
    if (m_button_close) m_button_close->onClick.AddListener(close, Life());
    if (m_button_left) m_button_left->onClick.AddListener([this] { OpenNextHero(-1); }, Life());
    if (m_button_right) m_button_right->onClick.AddListener([this] { OpenNextHero(1); }, Life());
    if (m_button_add)
        m_button_add->onClick.AddListener(
            [this] {
                // Shown first and counted right after, because books may have been gained or used
                // while the window was hidden.
                SetShown(m_obj_exp_add.get(), true);
                ShowExpBooks();
            },
            Life());
    if (m_button_exp_close)
        m_button_exp_close->onClick.AddListener([this] { SetShown(m_obj_exp_add.get(), false); }, Life());
    // The templates serve only as models for the clones.
    SetShown(m_skill_template.get(), false);
    SetShown(m_feature_wake_template.get(), false);
    SetShown(m_book_template.get(), false);
    // If the hero system does not exist yet at this point, the screen redraws only on its own
    // openings, paging and feeding.
    if (HeroSystem::Instance) {
        auto refresh = [this] {
            // Events also arrive while the panel is closed, and m_isView keeps them from redrawing
            // it. m_hero_id is read when the event fires, so the hero paged to is redrawn, not the
            // one first opened.
            if (m_isView) ShowHero(m_hero_id);
        };
        m_levelChange = HeroSystem::Instance->on_hero_level_change.Subscribe(refresh, Life());
        m_heroChange = HeroSystem::Instance->on_hero_change.Subscribe(refresh, Life());
        m_skinChange = HeroSystem::Instance->Event_HeroSkinChange.Subscribe(refresh, Life());
    }
}

void InfoHeroController::Open() {
    UIController::Open();
    // Must come before ShowHero, which picks the hero's row out of the lists built here.
    BuildLists();
    CurrentSelectItemDefine = nullptr;
    PendingBookCount = 0;
    SetShown(m_obj_exp_add.get(), false);
    // With onlyClose the arrows are hidden, so the screen stays on the hero it was opened for.
    SetShown(m_button_left.get(), !args.onlyClose);
    SetShown(m_button_right.get(), !args.onlyClose);
    m_isView = true;
    ShowHero(args.heroId);
}

void InfoHeroController::Close() {
    // Cleared before the base closes, so a hero event raised during closing does not redraw the
    // panel.
    m_isView = false;
    UIController::Close();
}

void InfoHeroController::BuildLists() {
    const table::Config* config = Tables();
    // The book cells point at rows of the config they were built from, so the lists are kept for
    // the same config and rebuilt for another.
    if (m_listsFor == config) return;
    m_listsFor = config;
    UIManager::ClearChildren(HeroFeatureWakeList);
    UIManager::ClearChildren(m_books);
    if (!config || !m_feature_wake_template) return;
    for (const table::HeroDefine* hero : config->HeroList) {
        if (!hero) continue;
        HeroFeatureWakeItem* item = UIManager::CloneChildren(m_feature_wake_template.get());
        if (!item) continue;
        item->gameObject()->SetName("Hero" + std::to_string(hero->id));
        item->Init(hero->id);
        // The list is indexed by hero id: hero 12 goes to index 11. An item that gets no place is
        // destroyed, since ShowHero could never hide it.
        if (!PlaceAt(HeroFeatureWakeList, hero->id, kMaxListedHero, item, "hero id"))
            engine::Object::Destroy(item->gameObject());
    }
    if (auto books = config->_items_types.find(static_cast<int32_t>(ItemType::ExpBook));
        books != config->_items_types.end())
        for (const table::ItemDefine* row : books->second) {
            // A book listed twice gets one cell.
            if (!row || m_books.contains(row->id) || !m_book_template) continue;
            ExpBookCell* cell = UIManager::CloneChildren(m_book_template.get());
            if (!cell) continue;
            cell->gameObject()->SetName("Item_" + row->Name);
            cell->Init(*this, *row);
            m_books.insert({row->id, cell});
        }
}

// The logging lookup behind the red point methods. ShowHero uses EntryAt instead, so a redraw adds
// no line for a hero without a feature row.
HeroFeatureWakeItem* InfoHeroController::FeatureWakeItem(int32_t heroId) const {
    HeroFeatureWakeItem* item = EntryAt(HeroFeatureWakeList, heroId);
    if (!item) base::LogWarning("hero " + std::to_string(heroId) + " has no row in the hero screen's feature list");
    return item;
}

// Redraws everything for one hero. The data comes from the battle set-up if it holds the hero,
// else from the player's own hero, else from the model GetLockHero gives; the tables supply the
// name, picture and passive skills.
void InfoHeroController::ShowHero(int32_t heroId) {
    m_hero_id = heroId;
    const table::Config* config = Tables();
    const table::HeroDefine* row = config ? config->GetHeroByid(heroId) : nullptr;
    std::shared_ptr<HeroModel> owned = HeroSystem::Instance ? HeroSystem::Instance->GetHero(heroId) : nullptr;
    std::shared_ptr<HeroModel> shown = owned;
    if (!shown && HeroSystem::Instance) shown = HeroSystem::Instance->GetLockHero(heroId);
    // A battle set-up shows the hero as the set-up has it.
    bool configured = false;
    if (args.config && config)
        if (auto set = args.config->m_heroes.find(heroId); set != args.config->m_heroes.end() && set->second) {
            // A new model is filled from the set-up, so the player's own hero is left untouched.
            shown = std::make_shared<HeroModel>(*config, heroId, set->second->Level, set->second->Exp,
                                                set->second->Star, set->second->SkinId);
            shown->InitFeatures(set->second->Features);
            shown->UpdateSkillInfo();
            configured = true;
        }
    // With no model at all the hero is shown at level 1 with no stars and no experience.
    const int32_t level = shown ? shown->m_level : 1;
    const int32_t star = shown ? shown->m_star : 0;
    const int32_t exp = shown ? shown->m_exp : 0;
    // A hero neither owned nor set up counts as stage 0 whatever its model says, and as stages
    // start at 1 its feature icons are all grey.
    const int32_t stage = (owned || configured) && shown ? shown->m_stage : 0;
    // A hero taken from a battle set-up is locked even if the player owns it, as its shown level
    // is not the one a book would raise.
    m_locked = args.locked || !owned || configured;
    if (!row) base::LogWarning("InfoHero: hero " + std::to_string(heroId) + " has no row");
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Icon : std::string());
    SetText(m_text_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    SetText(m_text_level, std::to_string(level));
    if (m_image_star) UIManager::ClonePrefab(m_image_star->gameObject(), star);
    const int32_t need = row ? row->GetUpgradeExpByLevel(level) : 0;
    // Without a need, as for a missing row, the bar is full, which also avoids dividing by zero.
    // Otherwise 30 of 120 fills a quarter. The value is set without notifying, so drawing the bar
    // does not fire its change listeners.
    if (m_slider_exp)
        m_slider_exp->SetValueWithoutNotify(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 1.0f);
    SetText(m_text_exp, std::to_string(exp) + "/" + std::to_string(need));
    SetShown(m_button_add.get(), !m_locked);
    ShowSkills(shown.get(), level);

    // Hides the rows of the other heroes; only the visible one is then refreshed, so a hidden row
    // may be out of date until its hero is shown.
    for (HeroFeatureWakeItem* item : HeroFeatureWakeList)
        if (item) item->gameObject()->SetActive(item->m_hero_id == heroId);
    if (HeroFeatureWakeItem* item = EntryAt(HeroFeatureWakeList, heroId)) item->Refresh(stage, star);
    if (SkinView) SkinView->Show(heroId);
    // Showing the hero counts as having seen its news, so its red point entry is dropped on each
    // redraw.
    if (HeroSystem::Instance) HeroSystem::Instance->HeroRedTipsDic.erase(heroId);
    // Keeps the counts right when a hero event redraws the screen with the book window open.
    if (m_obj_exp_add && m_obj_exp_add->activeSelf()) ShowExpBooks();
}

// Reuses the cells of the last hero: all are hidden, then taken from the front as needed. After a
// hero with five skills, one with three leaves the last two hidden.
void InfoHeroController::ShowSkills(const HeroModel* hero, int32_t level) {
    const table::Config* config = Tables();
    for (SkillInfo* cell : m_skills) SetShown(cell, false);
    if (!config || !m_skill_template) return;
    size_t used = 0;
    auto next = [&]() -> SkillInfo* {
        // The pool grows only when each of its cells is in use. A clone that failed is stored as
        // null, hence the test at both uses of next.
        if (used == m_skills.size()) m_skills.push_back(UIManager::CloneChildren(m_skill_template.get()));
        return m_skills[used++];
    };
    if (hero) {
        for (size_t i = 0; i < hero->Skills_Id.size(); ++i) {
            const table::ActiveSkillDefine* skill = config->GetActiveSkillByid(hero->Skills_Id[i]);
            if (!skill || skill->Hide) continue;
            // The unlock flags may be fewer than the skills; a skill without a flag counts as
            // locked.
            const bool unlocked = i < hero->Skills_Unlock.size() && hero->Skills_Unlock[i];
            if (SkillInfo* cell = next()) cell->Init(*skill, level, !unlocked);
        }
    }
    // Passive skills come from the hero's row, so they are listed even without a model and are
    // passed as unlocked. The row is found by m_hero_id, which ShowHero sets before calling this.
    if (const table::HeroDefine* row = config->GetHeroByid(m_hero_id))
        for (int32_t id : row->PassiveSkill) {
            const table::PassiveSkillDefine* skill = config->GetPassiveSkillByid(id);
            if (!skill || skill->Hide) continue;
            if (SkillInfo* cell = next()) cell->Init(*skill, level, false);
        }
}

void InfoHeroController::ShowExpBooks() {
    for (auto& [id, cell] : m_books)
        if (cell) cell->ShowCount();
}

// Feeds one selected book to the hero on view. The checks run in order and the first that fails
// ends the call, so the player sees one message at most.
void InfoHeroController::OnClickAdd() {
    if (!CurrentSelectItemDefine) {
        TipsRedText(Corvane::UILocalize::Get("UI_Exp_Talk1"));
        return;
    }
    int32_t museumLevel = 0;
    // The call fills in museumLevel, which the message then shows.
    if (HeroSystem::Instance && HeroSystem::Instance->IsHeroExpLockedByStar(m_hero_id, museumLevel)) {
        TipsRedText(Corvane::UILocalize::Get("Star_Insufficient1", museumLevel));
        return;
    }
    const int32_t held = accessors::Held(CurrentSelectItemDefine->id);
    // Books already pending are not free to use: with 3 held and 3 pending the press is refused,
    // with 2 pending it goes on.
    if (held <= PendingBookCount) {
        TipsRedText(Corvane::UILocalize::Get("UI_Exp_Talk3"));
        return;
    }
    std::shared_ptr<HeroModel> hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(m_hero_id) : nullptr;
    // Hiding the add button is not enough, because the book cells call this method directly. The
    // lock is therefore tested here too.
    if (!hero || m_locked) {
        base::LogWarning("InfoHero: hero " + std::to_string(m_hero_id) + " is not the player's: no book fed");
        return;
    }
    // A fed book changes level and experience, hence the full redraw. The counts are refreshed
    // even when the book was not used.
    if (HeroSystem::Instance->UseExpBook(*hero, CurrentSelectItemDefine->id, 1)) ShowHero(m_hero_id);
    ShowExpBooks();
}

// ---- the hero manager's view ---------------------------------------------------------------

void InfoHeroController::OpenNextHero(int32_t direction) {
    const table::Config* config = Tables();
    // Direction 0, or no next hero, keeps the current one and simply redraws it.
    if (direction != 0 && config) {
        if (const table::HeroDefine* next = config->GetNextHero(config->GetHeroByid(m_hero_id), direction))
            m_hero_id = next->id;
    }
    ShowHero(m_hero_id);
}

void InfoHeroController::ShowNewFeatureTips(bool shown) { SetShown(Obj_NewFeatureTips.get(), shown); }

void InfoHeroController::ShowNewSkinTips(bool shown) { SetShown(Obj_NewSkinTips.get(), shown); }

// Returns false when the hero has no feature row or no icon at that stage, so the caller knows
// that no point was lit.
bool InfoHeroController::ShowFeatureRedPoint(int32_t heroId, int32_t stage) {
    HeroFeatureWakeItem* item = FeatureWakeItem(heroId);
    HeroStageIcon* icon = item ? item->FeatureIcon(stage) : nullptr;
    if (!icon) return false;
    SetShown(icon->Obj_RedTips.get(), true);
    return true;
}

void InfoHeroController::HideWakeRedPoints(int32_t heroId) {
    // Goes through the whole list rather than up to the hero's star, so points on wake icons not
    // yet reached go out too.
    if (HeroFeatureWakeItem* item = FeatureWakeItem(heroId))
        for (HeroStageIcon* icon : item->WakeIconList)
            if (icon) SetShown(icon->Obj_RedTips.get(), false);
}

// Passes the same two values to each skin icon, whichever hero it belongs to.
void InfoHeroController::UpdateSkinIcons(bool first, bool second) {
    if (!SkinView) return;
    for (auto& [skin, icon] : SkinView->SkinDic)
        if (icon) icon->UpdateSkinInfo(first, second);
}

void InfoHeroController::MarkSkinWorn(int32_t heroId, int32_t skinItemId) {
    if (!SkinView) return;
    // First the mark is taken off all of this hero's skins, then the worn one is updated, so the
    // old skin does not keep its mark. The icons of other heroes are not touched.
    for (auto& [skin, icon] : SkinView->SkinDic)
        if (icon && icon->HeroId == heroId) SetShown(icon->Obj_Use.get(), false);
    auto it = SkinView->SkinDic.find(skinItemId);
    // The id must be known and belong to this hero; otherwise no icon is updated and the hero's
    // marks stay off.
    if (it != SkinView->SkinDic.end() && it->second && it->second->HeroId == heroId)
        it->second->UpdateSkinInfo(true, true);
}

void InfoHeroController::SetRefreshEffect(bool on) { SetShown(Obj_RefreshEffect.get(), on); }

bool InfoHeroController::HasPendingSkinTips() const {
    if (!SkinView) return false;
    // An entry may be present and false, so the values are tested and a filled map alone does not
    // count as pending.
    for (const auto& [skin, pending] : SkinView->SkinTipsDic)
        if (pending) return true;
    return false;
}

void InfoHeroController::ShowGetButton(bool shown) {
    if (SkinView && SkinView->Button_Get) SkinView->Button_Get->gameObject()->SetActive(shown);
}
