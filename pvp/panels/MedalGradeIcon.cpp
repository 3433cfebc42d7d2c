#include "pvp/panels/MedalGradeIcon.h"

#include <string>

#include "config/Config.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"

void MedalGradeIcon::Build(engine::UINode& node) {
    // The picture takes the touches, so that a placing screen can show the tip while it is held.
    node.Image("Grade").Size(100, 100);
    engine::UINode tips = node.Child("Tips");
    tips.Size(220, 90).Pos(0, 100);
    tips.Text("Name", "", 22).Size(220, 30).Pos(0, 20).Raycast(false);
    tips.Text("Medal", "", 22).Size(220, 30).Pos(0, -20).Raycast(false);
    tips.Active(false);
    node.Add<MedalGradeIcon>();
}

void MedalGradeIcon::Init(const table::ArenaDefine& row) {
    if (m_image_grade) m_image_grade->SetSpriteName(row.ArenaIcon);
    if (m_text_name_grade) m_text_name_grade->SetText(row.Name);
    if (m_text_medal_grade) m_text_medal_grade->SetText(std::to_string(row.LimitMedalNumber));
}

void MedalGradeIcon::Tips(bool show) {
    if (m_obj_tips) m_obj_tips->SetActive(show);
}
