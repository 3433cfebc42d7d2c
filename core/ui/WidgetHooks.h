#pragma once
// What the common widgets call in the layers above core/ (the hero manager, the battle-entry
// tips, the tech manager, the support-mail link). Each is an interface the upper layer
// implements and installs on the panel manager (UIManager::SetHeroLookSource, ...), or, for the
// mail link, a component base the screen's widget derives from. With none installed the widget
// does the plain thing said beside each.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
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

// The kind of issue a support mail reports.
enum class MailType : int32_t {
    LoginIssue = 0,
    FeedBack = 1,
    ReportVideo = 2,
    ReportPvp = 3,
    PaymentIssue = 4,
    Review = 5,
    TechnicalBug = 6,
    GameplayHelp = 7,
    AccountProblem = 8,
    Advices = 9,
    ServerIssueLog = 10,
    Others = 11,
};
// One value a support mail carries: a text, or a number (a uid) written in decimal.
using MailValue = std::variant<std::string, int64_t>;

// The support-mail button's component (screens/common MailTo), as the templates below the
// screens reach it: they add it by its type name "MailTo" (when it is registered) and set its
// kind and values. The report kinds take [the player's name, uid, battle log id], the server-issue
// log [its text].
class MailLink : public engine::MonoBehaviour {
public:
    static constexpr const char* kTypeName = "MailTo";

    MailType Type = MailType::FeedBack;
    virtual void SetAttribute(std::vector<MailValue> args) = 0;

protected:
    MailLink() = default;
    MailLink(const MailLink&) = default;
};
