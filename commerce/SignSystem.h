#pragma once
// The daily sign-in: one reward a day from a 28-day table, rows 1 to 28 for the first cycle and 29
// to 56 for every later one. The player load writes the day number and whether today's reward is
// taken; the claim (SignGetReward, 128) and the next day's time (SignGetTimestamp, 129) go to the
// server, and a granted claim credits the day's reward here. The sign-in tab of the events panel
// is reached through SignView, which the tab registers while it lives.
#include <cstdint>
#include <string>

#include "base/Fix64.h"
#include "core/ui/PanelViews.h"
#include "net/BoundManager.h"
#include "net/dispatch/SignSystemHandlers.h"
#include "services/ChannelSdks.h"

// What a day cell shows.
enum class EnumSignType : int32_t { Get = 1, Reach = 2, Approach = 3 };

// The sign-in tab as the manager refreshes it.
class SignView {
public:
    virtual ~SignView() = default;
    // The cells for that day number, the day text and the red dot.
    virtual void UpdateSignView(int32_t signId) = 0;
    // The claim button usable or greyed.
    virtual void ShowButton(bool enabled) = 0;
};

class SignSystem : public BoundManager<SignSystem, netdispatch::SignSystemHandlers> {
public:
    static constexpr int32_t kCycle = 28;

    // Written at the player load: the sign-in count and whether today's sign-in is done.
    int32_t CurrentSignId = 0;
    bool SignSymbol = false;
    // Seconds left until the next sign-in day; 99999 until the server has told the time.
    Fix64 NextUpdateTime = Fix64::FromInt64(99999);
    // Past the first cycle; set (never cleared) by any day computation above 28.
    bool IsRepeatSign = false;

    // Day arithmetic. The repeat test is n / 28 in single precision above 1, as the day numbers
    // were always tested; it sets IsRepeatSign.
    bool RepeatTest(int32_t n);
    // n mod 28 with 0 read as 28.
    static int32_t GetSignDay(int32_t n);
    // The reward row of day number n: the day in cycle, plus 28 once repeating.
    int32_t GetSignItemId(int32_t n);

    // SignGetReward (128) and SignGetTimestamp (129), both with the loaded player's id.
    void CS_SignGet();
    void CS_GetNextSignTime();

    // The server's time of the next day; the countdown follows the game clock from it.
    void SC_NextSignTime(const SprotoType::SignGetTimestamp::response& reply) override;
    // A code whose low 32 bits are not 0 grants the day's reward; 0 refuses it.
    void SC_GetReward(const SprotoType::SignGetReward::response& reply) override;

    // The tab's day change, tested every frame while it is shown: the countdown at 0 asks for the
    // next time and, when today was claimed, moves to the next day. True when the day moved.
    bool CheckDayChange();

    // The sign-in tab while it lives, offered by the tab and by the event panel that holds it.
    PanelView<SignView> m_view;
    SignView* View() const { return m_view.get(); }

protected:
    void Update() override;

private:
    // The server's next-day second, 0 until told (and after each day change).
    int64_t m_next_ts = 0;
};
