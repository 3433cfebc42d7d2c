#pragma once
// The rows of the unit info page: one attribute of a unit with its buff figure, coloured by
// whether the attribute is raised or lowered now, and one attribute of a tower's next stage
// with an arrow picture saying whether that stage is better, equal or worse (or the max mark
// when there is none). The page decides the texts and figures; the rows pick pictures, colours
// and the buff text.
#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}

enum class BattleAttribute : int32_t {
    AttackNone = 0,
    AttackPhysics = 1,
    AttackMagic = 2,
    AttackReal = 3,
    AttackSpeed = 4,
    Range = 5,
    MoveSpeed = 6,
    HP = 7,
    Life = 8,
    Damage = 9,
    DeffensePhsics = 10,
    DeffenseMagic = 11,
};

class BattleAttributeInfo : public engine::MonoBehaviour {
public:
    BattleAttributeInfo() = default;
    BattleAttributeInfo(const BattleAttributeInfo&) = default;

    engine::Color m_color_addition{0.0f, 0.6862745f, 1.0f, 1.0f};
    engine::Color m_color_reduce{0.9411765f, 0.54901963f, 0.0f, 1.0f};
    engine::Slot<engine::Image> m_image_icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_value{this, "Value", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_add{this, "Add", engine::SlotKind::Optional};

    // For the two speed rows the caller passes the negated change: below 0 is the better one.
    void Init(BattleAttribute att, const std::string& value, float buffAdd, bool percent);

    // A row under `parent` named `name`: "Icon", "Value" and "Add".
    static engine::UINode Build(engine::UINode parent, const char* name);
};

class BattleAttributeUpgradeInfo : public engine::MonoBehaviour {
public:
    BattleAttributeUpgradeInfo() = default;
    BattleAttributeUpgradeInfo(const BattleAttributeUpgradeInfo&) = default;

    std::string m_icon_name_addition = "nextlv_1";
    std::string m_icon_name_equal = "nextlv_2";
    std::string m_icon_name_reduce = "nextlv_3";
    engine::Color m_color_addition{0.60784316f, 1.0f, 0.0f, 1.0f};
    engine::Color m_color_equal = engine::Color::white();
    engine::Color m_color_reduce{1.0f, 0.74509805f, 0.0f, 1.0f};
    engine::Slot<engine::Image> m_image_icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> m_text_value{this, "Value", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> m_obj_max{this, "Max", engine::SlotKind::Optional};

    // `colorRever`: a smaller next value is the better one (a cooldown).
    void Init(float newValue, float oldValue, bool colorRever);
    // An empty `value` shows the new value's plain text.
    void Init(float newValue, float oldValue, const std::string& value, bool colorRever);
    void SetMax();

    // A row under `parent` named `name`: "Icon", "Value" and the max mark "Max".
    static engine::UINode Build(engine::UINode parent, const char* name);

private:
    void Look(const std::string& picture, const engine::Color& color);
};
