#pragma once
// The support-mail button's component: a tap builds a "mailto:" link to the channel's support
// address whose subject names the kind of issue and the player, and whose body lists the player's,
// the device's and the client's facts, and hands it to the phone's mail program. Every text in the
// link is escaped, so nothing a player or the server wrote can add a header or a recipient.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/WidgetHooks.h"

namespace engine {
class Button;
}

class MailTo : public MailLink {
public:
    MailTo() = default;
    MailTo(const MailTo&) = default;

    // The receiving address, set anew from the configuration at every tap.
    static inline std::string MailAddress;
    // A battle time to report; 0 = none.
    int32_t battleTime = 0;
    engine::Button* m_button = nullptr;
    std::vector<MailValue> m_args;

    void SetAttribute(std::vector<MailValue> args) override { m_args = std::move(args); }
    // Builds the link, logs it and opens it; the link.
    std::string OnclickOpen();
    // UTF-8 percent-encoded for a link, a space as "%20".
    static std::string MyEscapeURL(std::string_view text);
    // The local offset from UTC: its sign (none for 0), hours, and minutes when it has them ("+8",
    // "0", "-5", "+5:30").
    static std::string TimeZoneHours(int32_t utcOffsetSeconds);
    // The kind's name as the enumeration names it ("ReportPvp").
    static std::string_view KindName(MailType type);
    // Registers the type by its name, for the templates that add it so.
    static void RegisterType();

protected:
    void Awake() override;
};
