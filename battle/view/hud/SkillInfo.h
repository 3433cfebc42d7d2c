#pragma once
// One skill cell, shared by the hero and tower info screens and the battle's info page: the skill's
// picture, localised name, description at a level, for a passive skill its level text, and its
// lock marks. A cell without lock marks greys its picture while locked instead.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

namespace table {
struct ActiveSkillDefine;
struct PassiveSkillDefine;
}  // namespace table

class SkillInfo : public engine::MonoBehaviour {
public:
    SkillInfo() = default;
    SkillInfo(const SkillInfo&) = default;

    engine::Slot<engine::Image> m_image_icon{this, "Icon"};
    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_desc{this, "Desc"};
    engine::Slot<engine::Text> m_text_level{this, "Level", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> m_obj_lock{this, "Lock", engine::SlotKind::Optional};

    // Shows the cell with the skill at `level`, then Lock(locked).
    void Init(const table::ActiveSkillDefine& skill, int32_t level, bool locked);
    // A passive skill's level text is "MAX" when it upgrades no further, else "Tech_U_level".
    void Init(const table::PassiveSkillDefine& skill, int32_t level, bool locked);
    void Lock(bool locked);

    // A cell under `parent` named `name`: "Icon", "Name", "Desc", "Level" and "Lock".
    static engine::UINode Build(engine::UINode parent, const char* name);
};
