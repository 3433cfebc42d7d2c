#pragma once
// The timer wheel of a battle side, counted in logic frames (one tick per frame): 256 near slots
// for the ticks of the current 256-tick block and four levels of 64 slots for later ones, each
// level slot cascading into the lower ones when the tick counter crosses its boundary.
//
// Nodes due on the same tick fire in the order they were scheduled, whether they were placed in
// the near slots directly or arrived there by cascade: every slot is appended at its end and a
// cascade keeps slot order. A node scheduled during frame F with time d >= 1 fires in the Update
// of frame F + d. Nothing repeats: a callback that wants to run again schedules a new node.
//
// Nodes come from the block pool and their callbacks live in shared blocks of it (TimerCallback);
// a slot is a chain through its nodes rather than a list with a buffer of its own, so a battle's
// steady stream of timers allocates nothing once the pool holds blocks for its busiest ticks.
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/core/TimerCallback.h"

using TimerUserData = std::vector<std::any>;
using OnTimeOut = TimerCallback<void()>;
using OnTimeOutWithArgs = TimerCallback<void(const TimerUserData& userData)>;

// One scheduled callback, shared by the wheel and the caller (who may keep it to cancel it). A
// fired node keeps its callback: it reads as set until it is cancelled.
struct TimerNode {
    uint32_t ExpireTick = 0;
    OnTimeOutWithArgs CallbackWithArgs;
    OnTimeOut Callback;
    std::shared_ptr<const TimerUserData> UserData;

private:
    friend class BattleTimer;
    // The node after this one in the slot it waits in; none once it is fired or dropped.
    std::shared_ptr<TimerNode> m_next;
};
using TimerNodePtr = std::shared_ptr<TimerNode>;

class BattleTimer {
public:
    BattleTimer() = default;
    ~BattleTimer();
    BattleTimer(const BattleTimer&) = delete;
    BattleTimer& operator=(const BattleTimer&) = delete;

    static constexpr uint32_t TimeNearShift = 8;
    static constexpr uint32_t TimeNearNum = 1u << TimeNearShift;
    static constexpr uint32_t TimeNearMask = TimeNearNum - 1;
    static constexpr uint32_t TimeLevelShift = 6;
    static constexpr uint32_t TimeLevelNum = 1u << TimeLevelShift;
    static constexpr uint32_t TimeLevelMask = TimeLevelNum - 1;
    static constexpr uint32_t LevelCount = 4;

    // Fires time ticks from now; a time of 0 counts as 1. Answers the node, which is not placed
    // when the callback is empty.
    TimerNodePtr AddTimer(uint32_t time, OnTimeOutWithArgs callback, TimerUserData userData);
    TimerNodePtr AddTimer(uint32_t time, OnTimeOut callback);
    TimerNodePtr NextFrame(OnTimeOut callback) { return AddTimer(1, std::move(callback)); }

    // Seconds of battle time, floored to whole logic frames (1 s is 15 ticks, 0.5 s is 7, anything
    // shorter than a frame is 1 tick).
    TimerNodePtr TimeOut(Fix64 time, OnTimeOutWithArgs callback, TimerUserData userData);
    TimerNodePtr TimeOut(Fix64 time, OnTimeOut callback);

    // Cancels a node: it stays in its slot, does nothing when its tick comes and is dropped by a
    // cascade. A null node or a second removal is harmless.
    static void RemoveTimer(const TimerNodePtr& node);

    // Advances one tick and fires what falls due. Exceptions of callbacks are not caught: the rest of
    // the slot being fired is lost and the exception leaves Update.
    void Update();

    uint32_t Index() const { return index; }

private:
    // The nodes due in one slot, first scheduled first; the wheel's share of each node is held by
    // the one before it.
    struct Slot {
        TimerNodePtr head;
        TimerNode* tail = nullptr;
    };

    static uint32_t TicksOf(Fix64 time);
    void AddTimerNode(TimerNodePtr node);
    void Execute();
    void Shift();
    void Cascade(Slot& slot);
    static void Fire(const TimerNode& node);
    static void Append(Slot& slot, TimerNodePtr node);
    static TimerNodePtr NewNode();
    // Frees a chain taken out of its slot node by node: freed from its head alone, each node
    // would free the next inside its own destructor, one stack frame per node of the slot.
    static void DropChain(TimerNodePtr& chain) noexcept;
    // Drops what is left of a chain being walked, also when a callback's exception leaves it.
    struct ChainGuard {
        TimerNodePtr& chain;
        ~ChainGuard() { DropChain(chain); }
    };

    std::array<Slot, TimeNearNum> nearTimerNodes;
    std::array<std::array<Slot, TimeLevelNum>, LevelCount> levelTimerNodes;
    uint32_t index = 0;
};
