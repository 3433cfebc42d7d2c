#pragma once
// What the common widgets call in the layers above core/ (the hero manager, the battle-entry
// tips, the tech manager, the support-mail link). Each is an interface the upper layer
// implements and installs on the panel manager (UIManager::SetHeroLookSource, ...), or, for the
// mail link, a component base the screen's widget derives from. With none installed the widget
// does the plain thing said beside each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "engine/Component.h"

namespace table {
struct TipsDefine;
}

// The hero manager's looks (player/HeroSystem): the quality frame's sprite name of the hero of
// that id, the player's own hero when owned, else the not-yet-owned one, with skin 0. Without a
// source a hero item's cell shows no quality frame sprite.
class UIHeroLookSource {
public:
    virtual ~UIHeroLookSource() = default;
    virtual std::string HeroQualityFrame(int32_t heroId) const = 0;
};

// The battle-entry tips service and the battle log (battle/session: EnterBattleTips). Without a
// source the loading tip without a row shows nothing and the lines go to the engine log.
class UILoadingTipsSource {
public:
    virtual ~UILoadingTipsSource() = default;
    virtual const table::TipsDefine* GetTips() = 0;
    virtual const table::TipsDefine* GetTips(int32_t type) = 0;
    virtual void WriteBattleLog(std::string_view line, bool error) = 0;
};

// The tech manager's upgrade-finished event (player/TechSystem: on_tech_finish, the tech type).
class UITechEvents {
public:
    virtual ~UITechEvents() = default;
    virtual base::Event<int32_t>& on_tech_finish() = 0;
};

// The support-mail link on the "oops" dialog; the settings screens' MailTo derives from it.
class MailLink : public engine::MonoBehaviour {
public:
    // The mail carries these texts.
    virtual void SetAttribute(const std::vector<std::string>& attributes) = 0;

protected:
    MailLink() = default;
    MailLink(const MailLink&) = default;
};
