#pragma once
// The hero list (HeroList), the main screen's way to the heroes: a cell per hero of the list
// ("Hero" + the hero id, in the list's order) whose press opens the hero info screen, and a close
// button.
#include <cstdint>

#include "base/OrderedMap.h"
#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}  // namespace engine

class HeroListController : public UIController {
public:
    engine::Slot<engine::Button> m_button_close{this, "Window/ButtonClose"};
    engine::Slot<engine::Button> m_hero_template{this, "Window/Mask/Grid/Hero"};
    base::OrderedMap<int32_t, engine::Button*> m_cells;

    void Open() override;
    void OnClickHero(int32_t heroId);

    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    const void* m_cellsFor = nullptr;
};
