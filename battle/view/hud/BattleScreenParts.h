#pragma once
// Parts of the battle screen that so far have only the calls its opening and handlers make: the
// enemies-coming tip, the hero's talk bubble, the unit info page and the replay card. Each grows
// with its own feature.
#include <cstdint>
#include <memory>
#include <utility>

#include "battle/view/hud/VideoReport.h"
#include "engine/Component.h"

class BattleController;
class BattleInfo;

class BattleTipsEnemyCome : public engine::MonoBehaviour {
public:
    BattleTipsEnemyCome() = default;
    BattleTipsEnemyCome(const BattleTipsEnemyCome&) = default;
    void Init(BattleController& /*screen*/) {}
};

class HeroTalk : public engine::MonoBehaviour {
public:
    HeroTalk() = default;
    HeroTalk(const HeroTalk&) = default;
    void Init(BattleController& /*screen*/) {}
    void OnMovePointChanged(int32_t /*before*/, int32_t /*after*/) {}
};

class BattleInfoPage : public engine::MonoBehaviour {
public:
    BattleInfoPage() = default;
    BattleInfoPage(const BattleInfoPage&) = default;
    // After the screen hid the page.
    void OnHidden() {}

    // What the screen asked the page to show: its kind, the row or unit (none for a button whose
    // unit is of another kind) and the level. The page's rows come with the unit info page.
    enum class Subject : int32_t { None, Enemy, HeroSkill, Prop, Tower, Hero, GodTower };
    Subject subject = Subject::None;
    const void* shown = nullptr;
    int32_t level = 0;
    void Show(Subject kind, const void* what, int32_t atLevel = 0) {
        subject = kind;
        shown = what;
        level = atLevel;
        gameObject()->SetActive(true);
    }
};
