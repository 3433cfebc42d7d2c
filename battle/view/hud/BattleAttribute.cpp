/*
 * Paints two kinds of info row from figures the caller has already worked out. One shows a value
 * with its buff figure, the other compares a next value with the present one. The rows keep no
 * numbers of their own, so a page may call Init again on every frame, and each call rewrites the
 * value text and its colour. The Build functions create the children under the names the slots
 * look for.
 */
#include "battle/view/hud/BattleAttribute.h"

#include "base/Format.h"
#include "battle/view/hud/HudParts.h"
#include "core/Common.h"
#include "engine/ui/UIBuilder.h"

namespace {

// Has one decimal in every case, so 5 with `percent` gives "5.0%" and -2.5 without it gives
// "-2.5".
std::string Figure(float value, bool percent) {
    std::string text = base::Format("{0:F1}", value);
    if (percent) text += "%";
    return text;
}

}  // namespace

void BattleAttributeInfo::Init(BattleAttribute att, const std::string& value, float buffAdd, bool percent) {
    // The values 1 to 3 are the three attack kinds. Any other attribute except AttackNone leaves
    // the picture as it is.
    const auto kind = static_cast<int32_t>(att);
    // AttackNone shows no picture (the shared service names the true-damage one for it).
    if (kind >= 1 && kind <= 3)
        battlehud::ShowSprite(m_image_icon, Common::GetAttackSpriteOfAttribute(kind));
    else if (att == BattleAttribute::AttackNone)
        battlehud::ShowSprite(m_image_icon, "");
    if (m_text_value) m_text_value->SetText(value);
    // The speed rows show a word rather than a number, so the buff appears in the colour alone and
    // the figure is emptied. The sign is read the other way round here, and the early return keeps
    // the general colouring below from undoing it.
    if (att == BattleAttribute::AttackSpeed || att == BattleAttribute::MoveSpeed) {
        if (m_text_add) m_text_add->SetText("");
        if (m_text_value)
            m_text_value->color = buffAdd < 0   ? m_color_addition
                                  : buffAdd > 0 ? m_color_reduce
                                                : engine::Color::white();
        return;
    }
    if (buffAdd == 0) {
        if (m_text_add) m_text_add->SetText("");
        if (m_text_value) m_text_value->color = engine::Color::white();
        return;
    }
    // A lowered figure carries its own minus sign.
    const engine::Color& color = buffAdd > 0 ? m_color_addition : m_color_reduce;
    if (m_text_add) {
        // A buff of 5 with `percent` reads "+5.0%", one of -2.5 without it "-2.5".
        m_text_add->SetText((buffAdd > 0 ? "+" : "") + Figure(buffAdd, percent));
        m_text_add->color = color;
    }
    if (m_text_value) m_text_value->color = color;
}

engine::UINode BattleAttributeInfo::Build(engine::UINode parent, const char* name) {
    engine::UINode row = parent.Child(name);
    row.Size(300, 40);
    row.Image("Icon").Size(36, 36).Pos(-130, 0);
    row.Text("Value").Size(160, 36).Pos(0, 0);
    row.Text("Add").Size(90, 36).Pos(110, 0);
    row.Add<BattleAttributeInfo>();
    return row;
}

void BattleAttributeUpgradeInfo::Init(float newValue, float oldValue, bool colorRever) {
    Init(newValue, oldValue, std::string(), colorRever);
}

void BattleAttributeUpgradeInfo::Init(float newValue, float oldValue, const std::string& value, bool colorRever) {
    // Takes back the mark of an earlier SetMax, as the row is reused from one tower to the next.
    battlehud::Show(m_obj_max, false);
    if (newValue > oldValue || (newValue < oldValue && colorRever))
        Look(m_icon_name_addition, m_color_addition);
    else if (newValue != oldValue)
        Look(m_icon_name_reduce, m_color_reduce);
    else
        Look(m_icon_name_equal, m_color_equal);
    if (m_text_value) m_text_value->SetText(value.empty() ? base::ToText(newValue) : value);
}

// Empties the value text, because the max mark takes its place until the next Init.
void BattleAttributeUpgradeInfo::SetMax() {
    battlehud::Show(m_obj_max, true);
    battlehud::ShowSprite(m_image_icon, m_icon_name_equal);
    if (m_image_icon) m_image_icon->color = m_color_equal;
    if (m_text_value) m_text_value->SetText("");
}

void BattleAttributeUpgradeInfo::Look(const std::string& picture, const engine::Color& color) {
    battlehud::ShowSprite(m_image_icon, picture);
    if (m_image_icon) m_image_icon->color = color;
    if (m_text_value) m_text_value->color = color;
}

engine::UINode BattleAttributeUpgradeInfo::Build(engine::UINode parent, const char* name) {
    engine::UINode row = parent.Child(name);
    row.Size(200, 40);
    row.Image("Icon").Size(30, 30).Pos(-80, 0);
    row.Text("Value").Size(140, 36).Pos(20, 0);
    row.Image("Max", "info_max").Size(60, 30).Pos(20, 0).Active(false);
    row.Add<BattleAttributeUpgradeInfo>();
    return row;
}
