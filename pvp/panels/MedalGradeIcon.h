#pragma once
// The arena grade badge of the PvP screens (MedalGradeIcon): the grade's picture, its name and the
// medals it needs, with a tip shown on demand.
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

namespace table {
struct ArenaDefine;
}  // namespace table

class MedalGradeIcon : public engine::MonoBehaviour {
public:
    MedalGradeIcon() = default;
    MedalGradeIcon(const MedalGradeIcon&) = default;

    engine::Slot<engine::Image> m_image_grade{this, "Grade"};
    engine::Slot<engine::GameObject> m_obj_tips{this, "Tips"};
    engine::Slot<engine::Text> m_text_name_grade{this, "Tips/Name"};
    engine::Slot<engine::Text> m_text_medal_grade{this, "Tips/Medal"};

    // Kept as the game shows it: the name label carries the row's Name key itself, not its text.
    void Init(const table::ArenaDefine& row);
    void Tips(bool show);

    static void Build(engine::UINode& node);
};
