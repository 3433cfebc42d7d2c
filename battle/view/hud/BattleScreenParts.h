#pragma once
// Parts of the battle screen that so far have only the calls its opening and handlers make: the
// enemies-coming tip, the unit info page and the replay card (the hero's bubble: TalkBubbles.h). Each grows
// with its own feature.
#include <cstdint>
#include <memory>
#include <utility>

#include "battle/view/hud/TalkBubbles.h"
#include "engine/Component.h"
#include "engine/Slot.h"

class BattleController;
class BattleInfo;

class BattleTipsEnemyCome : public engine::MonoBehaviour {
public:
    BattleTipsEnemyCome() = default;
    BattleTipsEnemyCome(const BattleTipsEnemyCome&) = default;
    void Init(BattleController& /*screen*/) {}
    // Where the card dungeon's move points start flying from.
    engine::Slot<engine::GameObject> MpPositionGo{this, "MpPositionGo", engine::SlotKind::Optional};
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

class VideoReport : public engine::MonoBehaviour {
public:
    VideoReport() = default;
    VideoReport(const VideoReport&) = default;
    // The replay's set-up record it reports on; `m_info` keeps one alive that a window was given
    // to own (the level window's replay list), the battle screen's stays with its battle.
    const BattleInfo* info = nullptr;
    std::shared_ptr<const BattleInfo> m_info;
    void Init(const BattleInfo& replay) {
        m_info.reset();
        info = &replay;
    }
    void Init(std::shared_ptr<const BattleInfo> replay) {
        m_info = std::move(replay);
        info = m_info.get();
    }
};
