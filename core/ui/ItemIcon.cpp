/*
 * Fills item cells and general icon buttons with pictures and localised texts, and shows an item's
 * tips while its cell is held down. UpdateIcon remembers the item id, and the press handlers set
 * up in Awake use that id later to fill the tips panel. The general icon works the same way: Awake
 * registers one click listener, and Init supplies the action it runs. Widgets that are not set are
 * skipped, so a prefab may leave some out.
 */
#include "core/ui/ItemIcon.h"

#include "base/Log.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

std::shared_ptr<engine::Sprite> SpriteOf(std::string_view name) {
    return UIManager::Instance ? UIManager::Instance->GetSprite(name) : nullptr;
}

void Show(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}

// The path is relative to the object, which must not be null; a missing node and a node without a
// text both give nullptr.
engine::Text* TextAt(engine::GameObject* go, std::string_view path) {
    engine::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// ---- ItemIconTips -----------------------------------------------------------------------------

void ItemIconTips::UpdateTips(int32_t itemId, int32_t) {
    // For id 0, as for an id without a row, the panel keeps the texts it had.
    if (itemId == 0) return;
    const table::ItemDefine* item = ItemRowOf(itemId);
    if (!item) return;
    if (ItemName) ItemName->SetText(Corvane::UILocalize::Get(item->Name));
    if (ItemContent) {
        ItemContent->SetText(Corvane::UILocalize::Get(item->Desc));
        Show(ItemContent, true);
    }
    if (TotalGo) {
        TotalGo->SetActive(false);
        if (IncludeGo) IncludeGo->SetActive(false);
    }
}

// ---- ItemIcon ---------------------------------------------------------------------------------

void ItemIcon::Awake() {
    engine::GameObject* go = gameObject();
    // The lookups only fill fields that are still unset, so references assigned beforehand win.
    if (!m_image_icon) m_image_icon = go->GetComponent<engine::Image>();
    if (!m_text_count) m_text_count = go->GetComponentInChildren<engine::Text>(true);
    if (!m_text_name) m_text_name = TextAt(go, "Tips/Name");
    if (!m_text_info) m_text_info = TextAt(go, "Tips/Info");
    // The press relay is added only when the tips panel is already set at this point and no
    // UIButtonPress sits on the object; a panel assigned later gets no relay.
    if (!go->GetComponent<UIButtonPress>() && ItemIconTips) {
        EventTriggerListener* relay = EventTriggerListener::Get(go);
        relay->onDown += [this](engine::GameObject*) {
            if (!ItemIconTips) return;
            // Filled again at each press, before it is shown, so the panel has this cell's item
            // even if it was last filled for another.
            ItemIconTips->UpdateTips(m_item_id);
            ItemIconTips->gameObject()->SetActive(true);
        };
        relay->onUp += [this](engine::GameObject*) {
            if (ItemIconTips) ItemIconTips->gameObject()->SetActive(false);
        };
    }
}

void ItemIcon::UpdateIcon(int32_t item_id, int32_t count) {
    m_item_id = item_id;
    m_item_count = count;
    const table::ItemDefine* item = ItemRowOf(item_id);
    // Runs before the check for a missing row, so item may be nullptr here.
    ShowItemPicture(*this, {m_image_icon, Image_Hero, Image_HeroQuility, HeroStarGo, HeadImage}, item);
    if (m_text_count) m_text_count->SetText(std::to_string(count));
    if (!item) {
        base::LogWarning("item cell: item " + std::to_string(item_id) + " has no row, shown without a picture");
        // Clears the texts so that a reused cell does not go on showing the name and description
        // of its earlier item; the count set above stays.
        if (m_text_name) m_text_name->SetText("");
        if (m_text_info) m_text_info->SetText("");
        return;
    }
    if (m_text_name) m_text_name->SetText(Corvane::UILocalize::Get(item->Name));
    if (m_text_info) m_text_info->SetText(Corvane::UILocalize::Get(item->Desc));
    if (ItemIconTips) ItemIconTips->UpdateTips(item_id);
}

void ItemIcon::UpdateCount(int32_t count) {
    // A count of 12 reads "x12" here, while UpdateIcon writes the bare "12".
    if (m_text_count) m_text_count->SetText("x" + std::to_string(count));
}

// ---- CommonIcon -------------------------------------------------------------------------------

void CommonIcon::Awake() {
    // An assigned button wins over the one on this object; with neither, the icon takes no clicks.
    engine::Button* button = m_button_icon ? m_button_icon : GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.AddListener(
        [this] {
            // Reads the action at click time, so Init may run before or after Awake, and repeated
            // calls swap the action without adding listeners.
            if (on_click_button) on_click_button();
        },
        Life());
}

void CommonIcon::Init(std::string_view icon_name, std::string_view text, std::string_view info,
                      std::function<void()> action, std::string_view name) {
    if (m_image_icon) m_image_icon->SetSprite(SpriteOf(icon_name));
    if (Image_Lock) Image_Lock->SetSprite(SpriteOf(icon_name));
    if (m_text_name) m_text_name->SetText(std::string(text));
    if (m_text_info) m_text_info->SetText(std::string(info));
    // An empty name leaves the quality picture as it was, so a reused icon keeps the earlier one.
    if (Image_Quality && !name.empty()) Image_Quality->SetSprite(SpriteOf(name));
    // Replaces the earlier action even when the new one is empty, after which a click does
    // nothing.
    on_click_button = std::move(action);
}
