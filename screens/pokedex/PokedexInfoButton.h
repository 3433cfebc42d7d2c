#pragma once
// The encyclopedia button of a preparation screen's monster icon: a locked entry only says how to
// get it; before a battle only the level window opens the encyclopedia (on the monster tab, the
// window hidden until it closes); elsewhere it opens like the main screen's button.
#include <cstdint>

#include "core/ui/UIPanel.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"

class PokedexInfoButton : public engine::MonoBehaviour {
public:
    PokedexInfoButton() = default;
    PokedexInfoButton(const PokedexInfoButton&) = default;

    engine::Slot<engine::Button> Button_Pokedex{this, "", engine::SlotKind::Optional};
    int32_t PokedexId = 0;
    bool BeforeBattle = false;
    UIPanel BeforePanel{};

    void Init(int32_t id, bool beforeBattle, UIPanel beforePanel);
    void OnClickButtonPokedex();

protected:
    void Awake() override;
};
