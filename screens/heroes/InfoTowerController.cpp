/*
 * Lays out the tower info page and fills it for one tower type. Opening runs ShowTower, which
 * works out ownership, tech level and battle level from the tables, the tech system and the battle
 * set-up, then fills the picture, skills, forge page and attack range. Those results stay in the
 * m_tower_ fields, m_grade and m_owned, which ShowAttack and OnClickUpgrade read later, so
 * ShowTower has to run first. ShowTowerEffect plays the effect, redraws through ShowTower and then
 * runs the stored museum action; Close runs that action if it is still waiting.
 */
#include "screens/heroes/InfoTowerController.h"

#include <any>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/ShopToggle.h"
#include "commerce/panels/WeaponInfo.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/TechSystem.h"
#include "screens/heroes/AnnouncePopup.h"
#include "screens/heroes/ScreenParts.h"

namespace {

using accessors::Tables;

// Null when the tower type has no tech; ShowTower then treats the tower as not owned, at level 1.
const table::TechDefine* TowerTech(const table::Config& config, int32_t towerType) {
    auto it = config._tech_towers.find(towerType);
    return it == config._tech_towers.end() ? nullptr : it->second;
}

const table::TechDefine* WeaponTech(const table::Config& config, int32_t towerType) {
    auto it = config._tech_skill.find(towerType);
    return it == config._tech_skill.end() ? nullptr : it->second;
}

}  // namespace

// The node names and their nesting must match the slot paths in the header, such as
// "Window/Info/ButtonUpgrade"; renaming a node here means changing its slot as well.
void InfoTowerController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::Animation* anim = root.Add<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = kSwitchClip;
    clip.length = 0.3f;
    anim->AddClip(std::move(clip));
    engine::UINode window = root.Child("Window");
    window.Size(1240, 700);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(580, 310);

    engine::UINode info = window.Child("Info");
    info.Size(560, 400).Pos(-300, 100);
    info.Image("Icon").Size(200, 200).Pos(-160, 60);
    info.Text("Name", "", 36).Size(300, 50).Pos(120, 140);
    info.Text("Level", "", 30).Size(300, 40).Pos(120, 90);
    info.Text("Attack", "", 26).Size(300, 40).Pos(120, 40);
    info.Child("ButtonFunctionContainer")
        .Size(200, 80)
        .Pos(120, -60)
        .Button("ButtonFunction", "btn_weapon", "UI_Weapon")
        .Size(200, 80);
    info.Button("ButtonUpgrade", "btn_upgrade", "UI_Upgrade").Size(200, 70).Pos(-160, -110);
    // Has the size and position of ButtonUpgrade so that it covers that button exactly; move or
    // resize the two together.
    info.Child("upgradeGuide")
        .Size(200, 70)
        .Pos(-160, -110)
        .Button("ButtonUpgradeGuide", "btn_upgrade_lock", "UI_Upgrade")
        .Size(200, 70)
        .Active(false);
    info.Child("UpgradeEffect").Size(240, 240).Pos(-160, 60).Active(false);
    // The forge page's slot bar beside the page, where the guides point into it; made first so
    // that it wakes before the page hides it with itself.
    engine::UINode bar = window.Child("WeaponInfo");
    WeaponInfo::BuildBar(bar);
    engine::UINode weapon = window.Child("Weapon");
    WeaponInfo::Build(weapon);
    // The bar is a sibling of the forge page, not its child, so the page is handed the object
    // here.
    weapon.Add<WeaponInfo>()->SetBar(bar.gameObject());

    engine::UINode skills = window.Child("Skills");
    skills.Size(560, 240).Pos(300, 100);
    announce::LayCells(skills, 360, 110);
    SkillInfo::Build(skills, "Skill");

    engine::UINode loot = window.Child("LootBar");
    loot.Size(600, 60).Pos(200, 300);
    for (const char* item : {"Crystal", "GemStone"}) {
        engine::UINode cell = loot.Child(item);
        // The first letter picks the side: "Crystal" goes to -130, "GemStone" to 130.
        cell.Size(240, 60).Pos(item[0] == 'C' ? -130.0f : 130.0f, 0);
        cell.Button("ButtonAdd", "btn_add").Size(50, 50).Pos(95, 0);
    }
}

void InfoTowerController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (m_button_weapon) m_button_weapon->onClick.AddListener([this] { OnClickWeapon(); }, Life());
    if (m_button_upgrade) m_button_upgrade->onClick.AddListener([this] { OnClickUpgrade(); }, Life());
    if (m_button_crystal) m_button_crystal->onClick.AddListener([this] { OnClickCrystalShop(); }, Life());
    if (m_button_gem_stone) m_button_gem_stone->onClick.AddListener([this] { OnClickGemStoneShop(); }, Life());
    // The template serves only as the source for the clones made in ShowSkills, so it stays hidden
    // itself.
    screenparts::SetShown(m_skill_template.get(), false);
}

void InfoTowerController::Open() {
    UIController::Open();
    m_isView = true;
    screenparts::SetShown(m_obj_effect.get(), false);
    ShowTower();
}

void InfoTowerController::Close() {
    // A level-up that arrived without an effect to follow is shown now rather than lost.
    RunMuseumUp();
    m_isView = false;
    UIController::Close();
}

// Reads everything anew on each call, so it serves both the opening and the redraw after an
// upgrade. It still fills the page when the tech or the tower row is missing, with level 1, battle
// level 1 or empty texts as fallbacks.
void InfoTowerController::ShowTower() {
    m_tower_type = args.towerType;
    const table::Config* config = Tables();
    const table::TechDefine* tech = config ? TowerTech(*config, m_tower_type) : nullptr;
    const TechModel* owned =
        tech && TechSystem::Instance ? TechSystem::Instance->GetTechByType(tech->TechType) : nullptr;
    m_owned = owned != nullptr;
    m_tower_level = owned ? owned->m_tech_level : 1;
    const table::SetupTech* setUp = nullptr;
    // The set-up's level replaces the player's own: with the tech owned at 7 and listed at 12 in
    // the set-up, the page shows 12. m_owned is left alone and still tells whether the player has
    // the tech.
    if (args.config && tech)
        if (auto it = args.config->m_techs.find(tech->TechType); it != args.config->m_techs.end()) {
            setUp = &it->second;
            m_tower_level = setUp->Level;
        }
    // Two levels are in play: the tech level, shown as text and used for attack and skills, and
    // the battle level derived from it, which selects the tower row.
    m_grade = tech && TechSystem::Instance ? TechSystem::Instance->GetGradeByTech(tech->TechType, m_tower_level) : 1;
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(m_tower_type, m_grade) : nullptr;
    if (!row)
        base::LogWarning("InfoTower: tower type " + std::to_string(m_tower_type) + " has no tower row at level " +
                         std::to_string(m_grade) + ": no picture or name");
    if (m_image_icon) m_image_icon->SetSpriteName(row ? row->Icon : std::string());
    screenparts::SetText(m_text_name, row ? Corvane::UILocalize::Get(row->Name) : std::string());
    screenparts::SetText(m_text_level, Corvane::UILocalize::Get("Tech_U_level", m_tower_level));
    ShowSkills(row);

    if (m_weapon && config) {
        const table::TechDefine* weapon = WeaponTech(*config, m_tower_type);
        const table::SetupTech* weaponSetUp = nullptr;
        if (args.config && weapon)
            if (auto it = args.config->m_techs.find(weapon->TechType); it != args.config->m_techs.end())
                weaponSetUp = &it->second;
        // The weapon of the set-up comes first, with its stored values; next the player's own for
        // an owned tower; otherwise a level 1 weapon without values, whose id is 0 when the tower
        // type has no weapon tech.
        if (weaponSetUp)
            m_weapon->InitOtherWeapon(m_tower_type, weaponSetUp->ID, weaponSetUp->Level, weaponSetUp->Value,
                                      weaponSetUp->Values, m_grade);
        else if (m_owned)
            m_weapon->InitMyWeapon(m_tower_type, m_grade);
        else
            m_weapon->InitOtherWeapon(m_tower_type, weapon ? weapon->TechType : 0, 1, 0, {}, m_grade);
    }
    // Comes after the forge page is set up, because the range includes that page's
    // weaponGrowValue.
    ShowAttack();
}

// The weapon's growth is added to both ends of the range: a row giving 10 and 20 with a growth of
// 5 reads "15~25". Without a tower row the text is emptied, so no range of an earlier tower stays
// behind.
void InfoTowerController::ShowAttack() {
    const table::Config* config = Tables();
    const table::TowerDefine* row = config ? config->GetTowerByTypeAndLevel(m_tower_type, m_grade) : nullptr;
    if (!row) {
        screenparts::SetText(m_text_attack, std::string());
        return;
    }
    const double grow = m_weapon ? m_weapon->weaponGrowValue() : 0.0;
    screenparts::SetText(m_text_attack, base::Format("{0}~{1}", row->GetAttackMinByLevel(m_tower_level) + grow,
                                                     row->GetAttackMaxByLevel(m_tower_level) + grow));
}

void InfoTowerController::ShowSkills(const table::TowerDefine* row) {
    const table::Config* config = Tables();
    // Cells are reused between calls. With five cells from before and three skills now, the first
    // three are set up again and the other two stay hidden.
    for (SkillInfo* cell : m_skills) screenparts::SetShown(cell, false);
    if (!config || !row || !m_skill_template) return;
    size_t used = 0;
    // Hands out the next cell and clones the template only when the existing ones are used up. The
    // result can be null, hence the test at both callers.
    auto next = [&]() -> SkillInfo* {
        if (used == m_skills.size()) m_skills.push_back(UIManager::CloneChildren(m_skill_template.get()));
        return m_skills[used++];
    };
    // Active skills come before passive ones. The Hide test runs before next(), so a hidden skill
    // takes no cell and leaves no gap.
    for (int32_t id : row->ActiveSkill)
        if (const table::ActiveSkillDefine* skill = config->GetActiveSkillByid(id); skill && !skill->Hide)
            if (SkillInfo* cell = next()) cell->Init(*skill, m_tower_level, !m_owned);
    for (int32_t id : row->PassiveSkill)
        if (const table::PassiveSkillDefine* skill = config->GetPassiveSkillByid(id); skill && !skill->Hide)
            if (SkillInfo* cell = next()) cell->Init(*skill, m_tower_level, !m_owned);
}

bool InfoTowerController::RefusedWhileSpinning() {
    if (!m_weapon || !m_weapon->AutoSpin()) return false;
    screenparts::TipsRedText(Corvane::UILocalize::Get("UI_Automaticing"));
    return true;
}

// The order matters: a running forge blocks everything, an open forge page takes the key for
// itself, and only then does the base class handle it.
void InfoTowerController::OnClickEscape() {
    if (RefusedWhileSpinning()) return;
    if (m_weapon && m_weapon->IsShown()) {
        m_weapon->OnClickClose();
        return;
    }
    UIController::OnClickEscape();
}

void InfoTowerController::OnClickWeapon() {
    if (m_weapon) m_weapon->Show(m_tower_type);
}

void InfoTowerController::OnClickUpgrade() {
    if (RefusedWhileSpinning()) return;
    // Another player's tower, shown from a battle set-up, and a tower not owned have nothing to
    // upgrade.
    TechSystem* techs = TechSystem::Instance;
    const table::Config* config = Tables();
    const table::TechDefine* tech = config ? TowerTech(*config, m_tower_type) : nullptr;
    if (!techs || !tech || args.config || !m_owned) return;
    // Type and level are copied so that the checks below, and the dialog's answer later, work on
    // the values of this press.
    const int32_t type = tech->TechType;
    const int32_t level = m_tower_level;
    // The tech manager itself refuses the last level and too few pieces, with their tips.
    if (tech->IsMaxLevel(level) || !techs->IsHaveEnoughPiece(type)) {
        techs->UpgradeTech(type, 0);
        return;
    }
    // Reaching the need exactly is enough: with a need of 5, museum level 5 passes and level 4
    // gets the tip.
    if (const int32_t need = tech->GetNeedMuseumLv(level); accessors::MuseumLevel() < need) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("UH_Need_Age", need));
        return;
    }
    // A cost of 500 with 320 held leaves 180 to buy; with 500 or more held the result is zero or
    // less and the upgrade goes ahead at once, passing 0 as the missing amount.
    const int32_t missing = tech->GetGemStoneCost(level) - accessors::Held(TechSystem::kGemStone);
    if (missing <= 0) {
        techs->UpgradeTech(type, 0);
        return;
    }
    // Without a crystal price for the missing amount the press ends here, with no dialog.
    const std::optional<int32_t> crystals = Common::TryGemStoneCostCrystal(missing);
    if (!crystals) return;
    if (accessors::Held(TechSystem::kCrystal) < *crystals) {
        UIManager::Open<WinTwoButtonController>({.type = 1, .info = "Common_Need_GemStone", .ok = [] {
                                                     UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal});
                                                 }});
        return;
    }
    UIManager::Open<WinTwoButtonController>({.type = 1,
                                             .info = "Tech_Buy_GemStone",
                                             .number = *crystals,
                                             .ok =
                                                 [type, missing] {
                                                     // The answer comes later, so the tech system is
                                                     // looked up again, and the callback captures plain
                                                     // numbers rather than the panel, which may have
                                                     // closed by then.
                                                     if (TechSystem::Instance)
                                                         TechSystem::Instance->UpgradeTech(type, missing);
                                                 },
                                             .p_type = 1,
                                             .p_value = type});
}

void InfoTowerController::OnClickCrystalShop() {
    if (RefusedWhileSpinning()) return;
    UIManager::Open(ShopArgs{.toggle = ShopToggle::Crystal});
}

void InfoTowerController::OnClickGemStoneShop() {
    if (RefusedWhileSpinning()) return;
    UIManager::Open(UIPanel::WinBuyCoin);
}

// The action is moved out and the member emptied before the call. It therefore runs once, even if
// it closes this panel and Close comes back here, and an action stored during the call is not
// wiped afterwards.
void InfoTowerController::RunMuseumUp() {
    if (!m_museumUp) return;
    auto action = std::move(m_museumUp);
    m_museumUp = nullptr;
    action();
}

engine::Routine InfoTowerController::ShowTowerEffect() {
    // Started on the tech manager: the panel may be gone when the wait ends.
    engine::Ref<InfoTowerController> self(this);
    screenparts::SetShown(m_obj_effect.get(), true);
    co_await engine::WaitForSecondsRealtime(kEffectSeconds);
    // Past the wait, members are reached through self only, since `this` may no longer exist.
    if (!self) co_return;
    screenparts::SetShown(self->m_obj_effect.get(), false);
    // The new level appears only now, after the effect, and the museum's action follows the
    // redraw.
    self->ShowTower();
    self->RunMuseumUp();
}
