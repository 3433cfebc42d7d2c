#pragma once
// The battle screen's tip of an encyclopedia entry met for the first time: the entry's icon and a
// title by its kind (a monster, a terrain object, a tower). It ages on the battle screen, which
// removes it when its time is up; its more-info button pauses a battle that is not live PvP,
// opens the encyclopedia on the entry and ends the tip.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class BattleController;

class PokedexTipInBattle : public engine::MonoBehaviour {
public:
    PokedexTipInBattle() = default;
    PokedexTipInBattle(const PokedexTipInBattle&) = default;

    // Seconds left; the template's value is each tip's start.
    float LifeTime = 20.0f;
    int32_t PokedexID = 0;
    // The screen that shows it (set by the screen before Init).
    BattleController* screen = nullptr;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Title{this, "Title", engine::SlotKind::Optional};
    engine::Slot<engine::Button> MoreInfo{this, "MoreInfo", engine::SlotKind::Optional};

    // The icon and the title key of the entry's kind; an entry without a row, or whose monster,
    // brush or tower row is missing, sets nothing (logged).
    void Init();
    // Pauses the battle for the encyclopedia (not a live PvP match), opens it on the entry with the
    // jump code of its kind, and ends the tip.
    void OnClickMoreInfo();

    static const char* TitleKey(int32_t pokedexType);
    // The encyclopedia's jump code of an entry kind; 0 for a kind it has none for.
    static int32_t JumpCode(int32_t pokedexType);

protected:
    void Awake() override;
};
