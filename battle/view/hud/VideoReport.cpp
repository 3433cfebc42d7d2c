/*
 * Fills the battle report card from a recorded battle and builds its widget tree. Both Init
 * overloads of the card end in Fill, which writes the level line, sets the hero cell, then for god
 * towers, towers and runes copies a template to the needed count and hands each copy its entry. A
 * cell looks up its table row by id and writes texts and sprites through helpers that accept
 * unbound widgets. The Build functions create children whose names must match the slot paths
 * declared in the header, or the widgets stay unbound.
 */
#include "battle/view/hud/VideoReport.h"

#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/view/hud/HudParts.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"

namespace {

using battlehud::ShowSprite;
using Corvane::UILocalize;

// The check point of a record's mode argument.
constexpr int32_t kModeArgument = 100000;

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// An empty sprite name removes the current picture. Cells are reused from one record to the next,
// so without this a cell lacking a table row would still show the picture of its previous entry.
void SetPicture(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    if (sprite.empty())
        image->SetSprite(nullptr);
    else
        ShowSprite(image, sprite);
}

std::string LevelLine(int32_t level) { return UILocalize::Get("Tech_U_level", level); }

// The component on child i of the template's parent (the template itself is child 0).
template <class Cell>
Cell* CellAt(Cell* templ, int32_t i) {
    engine::Transform* parent = templ ? templ->transform()->parent() : nullptr;
    // Covers a template without a parent and an index past the last child, so callers only need a
    // null check. For a parent with 3 children, i = 2 gives the last one and i = 3 gives null.
    if (!parent || i >= parent->childCount()) return nullptr;
    return parent->GetChild(i)->gameObject()->template GetComponent<Cell>();
}

// Must run before CellAt is used for the same template, because CellAt only finds children that
// already exist.
template <class Cell>
void CloneCells(Cell* templ, int32_t count) {
    if (!templ) return;
    engine::Transform* parent = templ->transform()->parent();
    UIManager::ClonePrefab(parent ? parent->gameObject() : nullptr, templ->gameObject(), count);
}

}  // namespace

// ---- the cells ----------------------------------------------------------------------------------

void VideoReportHero::Init(const BattleInfo::Hero& hero, const table::Config& config) {
    SetText(LevelText.get(), LevelLine(hero.Level));
    // The god-tower cells come through here too, so their ids are looked up in the hero table like
    // the main hero's.
    const table::HeroDefine* row = config.GetHeroByid(hero.ID, nullptr);
    if (!row) base::LogWarning(base::Format("report card: hero {0} has no row: no picture and no name", hero.ID));
    SetPicture(Icon.get(), row ? row->Icon : std::string());
    if (StarTemplate) UIManager::ClonePrefab(StarTemplate.get(), hero.Star);
    SetText(NameText.get(), row ? UILocalize::Get(row->Name) : std::string());
}

void VideoReportHero::Build(engine::UINode& node) {
    node.Text("LevelText", "", 20).Size(120, 30).Pos(0, 60).Raycast(false);
    node.Image("Icon").Size(100, 100);
    // The path Stars/Star is what StarTemplate binds to. The star starts inactive, so a cell that
    // has not been filled shows none.
    node.Child("Stars").Size(120, 24).Pos(0, -60).Image("Star", "star").Size(20, 20).Active(false);
    node.Text("NameText", "", 20).Size(120, 30).Pos(0, -85).Raycast(false);
}

void VideoReportTower::Init(const BattleInfo& battle, const BattleInfo::Tower& tower, const table::Config& config) {
    SetText(LevelText.get(), LevelLine(tower.Level));
    const table::TowerDefine* row = config.GetTowerByid(tower.ID, nullptr);
    if (!row) base::LogWarning(base::Format("report card: tower {0} has no row: no picture and no name", tower.ID));
    SetText(NameText.get(), row ? UILocalize::Get(row->Name) : std::string());
    SetPicture(TowerIcon.get(), row ? row->Icon : std::string());

    // The skill tech is looked up by the tower's own type first. Only when that gives no entry, or
    // a null one, is the type the record pairs with it tried, so a tower that has its own skill
    // tech never takes the other one.
    const table::TechDefine* weapon = nullptr;
    if (auto it = config._tech_skill.find(tower.Type); it != config._tech_skill.end()) weapon = it->second;
    if (!weapon) {
        const int32_t replaced = battle.ReplacedTowerType(tower.Type);
        if (auto it = config._tech_skill.find(replaced); it != config._tech_skill.end()) weapon = it->second;
    }
    if (!weapon)
        base::LogWarning(base::Format("report card: tower type {0} has no weapon tech: no weapon picture", tower.Type));
    int32_t level = 1;
    int32_t value = 0;
    if (weapon) {
        // The first tech with a matching id decides. If the weapon's TechType is 12 and the record
        // holds tech 12 at level 4 with value 15, the cell shows level 4 and "15%". Without a
        // match the defaults above remain.
        for (const BattleInfo::Tech& tech : battle.techs) {
            if (tech.ID != weapon->TechType) continue;
            level = tech.Level;
            value = tech.Value;
            break;
        }
    }
    SetText(WeaponLvText.get(), LevelLine(level));
    SetText(WeaponValueText.get(), base::Format("{0}%", value));
    SetPicture(WeaponIcon.get(), weapon ? weapon->Icon : std::string());
}

void VideoReportTower::Build(engine::UINode& node) {
    node.Text("LevelText", "", 20).Size(120, 30).Pos(0, 60).Raycast(false);
    node.Text("NameText", "", 20).Size(120, 30).Pos(0, -60).Raycast(false);
    node.Image("TowerIcon").Size(100, 100);
    node.Text("WeaponLvText", "", 18).Size(120, 30).Pos(0, -90).Raycast(false);
    node.Text("WeaponValueText", "", 18).Size(120, 30).Pos(0, -115).Raycast(false);
    node.Image("WeaponIcon").Size(40, 40).Pos(40, 40);
}

void VideoReportRune::Init(int32_t runeId, int32_t runeLevel, const table::Config& config) {
    const table::RuneDefine* row = config.GetRuneById(runeId, nullptr);
    if (!row) base::LogWarning(base::Format("report card: rune {0} has no row: no picture and no name", runeId));
    SetText(RuneName.get(), row ? UILocalize::Get(row->Name) : std::string());
    SetText(LevelText.get(), LevelLine(runeLevel));
    SetPicture(IconImage.get(), row ? row->Icon : std::string());
}

void VideoReportRune::Build(engine::UINode& node) {
    node.Image("IconImage").Size(80, 80);
    node.Text("LevelText", "", 18).Size(120, 30).Pos(0, -50).Raycast(false);
    node.Text("RuneName", "", 18).Size(120, 30).Pos(0, -75).Raycast(false);
}

// ---- the card -----------------------------------------------------------------------------------

void VideoReport::Init(const BattleInfo& replay) {
    // Gives up a record owned from an earlier call. From here the card holds only a plain pointer,
    // so the caller must keep the record alive for as long as info is used.
    m_info.reset();
    info = &replay;
    gameObject()->SetActive(true);
    Fill(replay);
}

void VideoReport::Init(std::shared_ptr<const BattleInfo> replay) {
    // The pointer must be taken from m_info, since the parameter is empty after the move. A null
    // record clears info and returns, leaving the card's visibility and contents as they were.
    m_info = std::move(replay);
    info = m_info.get();
    if (!info) return;
    gameObject()->SetActive(true);
    Fill(*info);
}

std::optional<std::string> VideoReport::LevelInfo(const BattleInfo& battle, const table::Config& config) {
    using table::BattleType;
    // Only the last five digits of the mode name the check point: a mode of 300205 gives argument
    // 205. The Pvp line below uses the whole mode instead.
    const int32_t argument = battle.Mode % kModeArgument;
    const table::CheckPointDefine* point = config.GetCheckPointByid(argument, nullptr);
    // These are the two kinds whose lines dereference point below. Another kind that starts
    // reading point must be added here, otherwise a record with an unknown check point would
    // dereference null.
    const bool needsPoint = battle.BattleType == BattleType::Pve || battle.BattleType == BattleType::Endless;
    if (needsPoint && !point) {
        // A shared or ranked record of another player may name a check point this client lacks.
        base::LogWarning(base::Format("report card: check point {0} has no row: the level line stays", argument));
        return std::nullopt;
    }
    switch (battle.BattleType) {
        case BattleType::Pve:
            // The level number holds chapter and stage as hundreds and remainder: 1203 becomes
            // "12-3" and 1210 becomes "12-10". The stage is not padded with a zero.
            return UILocalize::Get("Video_Gate_Name1", base::Format("{0}-{1}", point->Level / 100, point->Level % 100),
                                   UILocalize::Get("UI_Difficulty" + std::to_string(point->Difficult)));
        // Keeps the last four digits, so level 20015 is shown as 15.
        case BattleType::Endless: return UILocalize::Get("Video_Gate_Name2", point->Level % 10000);
        case BattleType::Pvp: return UILocalize::Get("Video_Gate_Name4", battle.Mode);
        case BattleType::EndlessLadder: return UILocalize::Get("Video_Gate_Name3");
        case BattleType::Dungen: return UILocalize::Get("Video_Gate_Name5");
        case BattleType::ClimbingTower:
            return UILocalize::Get("UI_Climb") + UILocalize::Get("UI_Climb_Checkpoint", argument);
        default: return std::nullopt;
    }
}

void VideoReport::Fill(const BattleInfo& battle) {
    const auto& config = ResManager::Config;
    // Without tables the card has already been activated by Init but keeps whatever it showed
    // before.
    if (!config) return;
    // With nullopt the text is not touched, so a card reused for another record still carries the
    // earlier line.
    if (auto line = LevelInfo(battle, *config); line && LevelInfoText) LevelInfoText->SetText(*line);
    if (HeroInfo) HeroInfo->Init(battle.hero, *config);

    const auto godTowers = static_cast<int32_t>(battle.godTowers.size());
    // The copies are made first, then filled by index: child i of the template's parent belongs to
    // entry i of the list. The tower and rune rows below follow the same pattern.
    CloneCells(GodTowerTemplate.get(), godTowers);
    for (int32_t i = 0; i < godTowers; ++i)
        if (auto* cell = CellAt(GodTowerTemplate.get(), i)) cell->Init(battle.godTowers[i], *config);

    // The levels the record's techs give its towers, worked out on a scratch record: the card
    // never changes the record it shows (a running replay's own).
    BattleInfo levels;
    levels.techs = battle.techs;
    levels.towerList = battle.towerList;
    levels.ReplaceTowerDict = battle.ReplaceTowerDict;
    BattleTech::GetTowerMaxLevel(levels, *config);
    // The count is read after the level calculation and from the scratch list, the same list the
    // loop indexes. Each cell gets its tower from that list, but the original record for the
    // weapon's level and value.
    const auto towers = static_cast<int32_t>(levels.towerList.size());
    CloneCells(TowerTemplate.get(), towers);
    for (int32_t i = 0; i < towers; ++i)
        if (auto* cell = CellAt(TowerTemplate.get(), i)) cell->Init(battle, levels.towerList[i], *config);

    const auto runes = static_cast<int32_t>(battle.RuneList.size());
    CloneCells(RuneTemplate.get(), runes);
    for (int32_t i = 0; i < runes; ++i)
        if (auto* cell = CellAt(RuneTemplate.get(), i))
            cell->Init(battle.RuneList[i].Id, battle.RuneList[i].Level, *config);
}

void VideoReport::Build(engine::UINode& node) {
    node.Text("LevelInfoText", "", 24).Size(400, 40).Pos(0, 130).Raycast(false);
    // Each cell's widgets before its component, so that a live card binds them at once.
    engine::UINode hero = node.Child("HeroInfo").Size(120, 160).Pos(-150, 40);
    VideoReportHero::Build(hero);
    hero.Add<VideoReportHero>();
    // Creates a named row and returns its only child, the inactive template. CellAt relies on the
    // template being child 0, so nothing may be added to the row before it.
    const auto row = [&node](const char* name, float y) {
        engine::UINode parent = node.Child(name).Size(400, 120).Pos(0, y);
        return parent.Child("Template").Size(120, 120).Active(false);
    };
    engine::UINode god = row("GodTowers", 40);
    VideoReportHero::Build(god);
    god.Add<VideoReportHero>();
    engine::UINode tower = row("Towers", -80);
    VideoReportTower::Build(tower);
    tower.Add<VideoReportTower>();
    engine::UINode rune = row("Runes", -200);
    VideoReportRune::Build(rune);
    rune.Add<VideoReportRune>();
}
