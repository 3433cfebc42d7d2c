/*
 * Shows the player's items as cells cloned from one hidden template. The first Open fills the map
 * of cells and subscribes to inventory changes; later opens only refresh the counts, and each
 * change event updates a cell or adds one.
 */
#include "player/panels/CorvaneController.h"

#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"

void CorvaneController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    root.Image("Window").Size(1100, 680);
    root.Button("ButtonClose", "btn_close").Size(80, 80).Pos(520, 300);
    engine::UINode items = root.Child("Items");
    items.Size(1000, 560).Pos(0, -20);
    engine::UINode cell = items.Image("Item").Size(110, 110);
    engine::UINode count = cell.Text("Count").Size(110, 30).Pos(0, -40).Raycast(false);
    // Pointed here rather than found at wake: a cell made while the bag is closed is not awake.
    auto* icon = cell.Add<ItemIcon>();
    icon->m_image_icon = cell.Get<engine::Image>();
    icon->m_text_count = count.Get<engine::Text>();
    // The template stays hidden, so AddIcon has to activate every clone.
    cell.Active(false);
}

void CorvaneController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (m_icon_model) m_icon_model->gameObject()->SetActive(false);
}

void CorvaneController::Open() {
    UIController::Open();
    // An existing map marks an earlier open: building again would double the cells and the
    // subscription.
    if (m_items) {
        for (auto& [id, icon] : *m_items)
            if (icon) icon->UpdateCount(accessors::Held(id));
        return;
    }
    // Created before subscribing, because OnItemChange ignores events while there is no map.
    m_items.emplace();
    if (ItemSystem::Instance)
        m_itemChange =
            ItemSystem::Instance->m_item_change_event.Subscribe([this](int32_t id) { OnItemChange(id); }, Life());
    // Without a loaded player the bag stays empty, but the subscription is already in place, so
    // later changes still add cells.
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return;
    for (const auto& [id, item] : player->m_items) AddIcon(item.m_id, item.m_count);
}

void CorvaneController::OnItemChange(int32_t itemId) {
    if (!m_items) return;
    const int32_t count = accessors::Held(itemId);
    if (auto it = m_items->find(itemId); it != m_items->end()) {
        if (it->second) it->second->UpdateCount(count);
        return;
    }
    AddIcon(itemId, count);
}

ItemIcon* CorvaneController::AddIcon(int32_t itemId, int32_t count) {
    ItemIcon* icon = m_icon_model ? UIManager::CloneChildren(m_icon_model.get()) : nullptr;
    if (!icon) return nullptr;
    icon->gameObject()->SetActive(true);
    icon->UpdateIcon(itemId, count);
    // Needs m_items to exist; both callers make sure of it.
    m_items->insert({itemId, icon});
    return icon;
}
