/*
 * Fills a skill cell from an active or a passive skill row and marks it locked or open. Both Init
 * overloads fetch the description from the config, pass through one shared helper and end in Lock.
 * Build makes the matching node tree, whose child names must stay equal to the slot paths the
 * component binds.
 */
#include "battle/view/hud/SkillInfo.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"

namespace {

// Works for both row types because each has an Icon and a Name. The description is passed in, as
// each type has its own config call for it.
template <class Row>
void Show(SkillInfo& cell, const Row& skill, std::string desc) {
    cell.gameObject()->SetActive(true);
    if (cell.m_image_icon) cell.m_image_icon->SetSpriteName(skill.Icon);
    if (cell.m_text_name) cell.m_text_name->SetText(Corvane::UILocalize::Get(skill.Name));
    if (cell.m_text_desc) cell.m_text_desc->SetText(std::move(desc));
}

}  // namespace

void SkillInfo::Init(const table::ActiveSkillDefine& skill, int32_t level, bool locked) {
    const table::Config* config = ResManager::Config.get();
    Show(*this, skill, config ? config->GetActiveSkillDesc(skill.id, level) : std::string());
    Lock(locked);
}

void SkillInfo::Init(const table::PassiveSkillDefine& skill, int32_t level, bool locked) {
    const table::Config* config = ResManager::Config.get();
    Show(*this, skill, config ? config->GetPassiveSkillDesc(skill.id, level) : std::string());
    // An UpgradeTo below 1 means there is no next level. The active overload leaves this text
    // untouched.
    if (m_text_level)
        m_text_level->SetText(skill.UpgradeTo < 1 ? std::string("MAX")
                                                  : Corvane::UILocalize::Get("Tech_U_level", level));
    Lock(locked);
}

// Both values must be handled, since a reused cell may still be grey or show the lock from its
// last skill.
void SkillInfo::Lock(bool locked) {
    if (m_obj_lock) {
        m_obj_lock->SetActive(locked);
        return;
    }
    if (!UIManager::Instance || !m_image_icon) return;
    if (locked)
        UIManager::Instance->GrayTo(m_image_icon);
    else
        UIManager::Instance->GrayBack(m_image_icon);
}

engine::UINode SkillInfo::Build(engine::UINode parent, const char* name) {
    engine::UINode cell = parent.Child(name);
    cell.Size(360, 110);
    cell.Image("Icon").Size(90, 90).Pos(-130, 0);
    cell.Text("Name").Size(240, 36).Pos(50, 30);
    cell.Text("Desc", "", 18).Size(240, 60).Pos(50, -20);
    cell.Text("Level").Size(90, 30).Pos(-130, -50);
    cell.Image("Lock", "icon_lock").Size(40, 40).Pos(-110, 20).Active(false);
    cell.Add<SkillInfo>();
    return cell;
}
