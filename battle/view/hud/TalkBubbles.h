#pragma once
// The battle screen's speaking widgets: the main hero's bubble (`HeroTalk`: a random line of the
// hero's row when its move points change, or a line a caller passes), the full-screen message that
// holds the game until it is closed (`BgTalk`), and a PvP side's player badge over its hero
// (`BattleTipsMeInPvp`: head picture, frame and name for 22 s of game time, the local player's
// hero blinking). All are presentation: nothing here draws from the battle's generator.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
}
namespace table {
struct HeroDefine;
}
class Battle;
class BattleController;
class UIFollowTarget;

class HeroTalk : public engine::MonoBehaviour {
public:
    HeroTalk() = default;
    HeroTalk(const HeroTalk&) = default;

    // The bubble's animation state that shows it (the animation hides it again).
    static constexpr const char* TalkState = "BattleTipsTalk";

    engine::Slot<engine::Text> Content{this, "Content", engine::SlotKind::Optional};
    const table::HeroDefine* heroDef = nullptr;
    Battle* battle = nullptr;

    // Follows the screen's hero with the battle camera, above its head; hidden until it talks.
    void Init(BattleController& screen);
    void Talk(std::string_view key);
    // A line of the hero's row when the points changed, unless they fell to 3 or less or the
    // hero's route is being planned.
    void OnMovePointChanged(int32_t before, int32_t after);
    // The key of the last line said ("" before the first).
    const std::string& LastKey() const { return m_lastKey; }

private:
    bool RoutePending() const;
    std::string m_lastKey;
};

// One message at a time; a message asked for while one is open waits its turn, and the time scale
// from before the first comes back when the last is closed.
class BgTalk : public engine::MonoBehaviour {
public:
    BgTalk() = default;
    BgTalk(const BgTalk&) = default;

    engine::Slot<engine::Button> CloseButton{this, "CloseButton", engine::SlotKind::Optional};
    engine::Slot<engine::Text> InfoText{this, "InfoText", engine::SlotKind::Optional};
    float timeScale = 1;

    void ShowTalk(std::string_view key);
    // The close button's press.
    void OnClose();
    bool IsOpen() const { return m_open; }
    int32_t Waiting() const { return static_cast<int32_t>(m_waiting.size()); }

protected:
    void Awake() override;

private:
    void ShowText(std::string_view key);
    bool m_open = false;
    std::deque<std::string> m_waiting;
};

class BattleTipsMeInPvp : public engine::MonoBehaviour {
public:
    static constexpr float ShowDelay = 2.0f;
    static constexpr float ShowTime = 18.0f;
    static constexpr float OutTime = 2.0f;

    BattleTipsMeInPvp() = default;
    BattleTipsMeInPvp(const BattleTipsMeInPvp&) = default;

    engine::Slot<engine::Image> IconFrame{this, "IconFrame", engine::SlotKind::Optional};
    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Name{this, "Name", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> TipsNode{this, "TipsNode", engine::SlotKind::Optional};
    Battle* battle = nullptr;

    // The side's player on the badge over its hero; a hero without a view shows none (logged).
    void Init(Battle& side);
    engine::Routine ShowMe();
};
