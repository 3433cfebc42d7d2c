#include "battle/sim/core/BattleTimer.h"

#include <utility>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BlockPool.h"

TimerNodePtr BattleTimer::NewNode() { return std::allocate_shared<TimerNode>(BlockAllocator<TimerNode>()); }

TimerNodePtr BattleTimer::AddTimer(uint32_t time, OnTimeOutWithArgs callback, TimerUserData userData) {
    auto node = NewNode();
    node->ExpireTick = index + (time == 0 ? 1u : time);
    node->CallbackWithArgs = std::move(callback);
    node->UserData = std::make_shared<const TimerUserData>(std::move(userData));
    AddTimerNode(node);
    return node;
}

TimerNodePtr BattleTimer::AddTimer(uint32_t time, OnTimeOut callback) {
    auto node = NewNode();
    node->ExpireTick = index + (time == 0 ? 1u : time);
    node->Callback = std::move(callback);
    AddTimerNode(node);
    return node;
}

uint32_t BattleTimer::TicksOf(Fix64 time) {
    return static_cast<uint32_t>(static_cast<int64_t>(time / BattleDefine::FrameLen));
}

TimerNodePtr BattleTimer::TimeOut(Fix64 time, OnTimeOutWithArgs callback, TimerUserData userData) {
    return AddTimer(TicksOf(time), std::move(callback), std::move(userData));
}

TimerNodePtr BattleTimer::TimeOut(Fix64 time, OnTimeOut callback) {
    return AddTimer(TicksOf(time), std::move(callback));
}

void BattleTimer::RemoveTimer(const TimerNodePtr& node) {
    if (!node) return;
    node->CallbackWithArgs = nullptr;
    node->Callback = nullptr;
    node->UserData.reset();
}

void BattleTimer::AddTimerNode(TimerNodePtr node) {
    if (!node->Callback && !node->CallbackWithArgs) return;
    const uint32_t t = node->ExpireTick;
    if ((t | TimeNearMask) == (index | TimeNearMask)) {
        nearTimerNodes[t & TimeNearMask].push_back(std::move(node));
        return;
    }
    // Level L holds ticks that agree with the current one above bit 13 + 6L.
    uint32_t mask = TimeNearNum << TimeLevelShift;
    for (uint32_t level = 0; level < LevelCount - 1; ++level) {
        if ((t | (mask - 1)) == (index | (mask - 1))) {
            const uint32_t slot = (t >> (TimeNearShift + level * TimeLevelShift)) & TimeLevelMask;
            levelTimerNodes[level][slot].push_back(std::move(node));
            return;
        }
        mask <<= TimeLevelShift;
    }
    const uint32_t slot = (t >> (TimeNearShift + (LevelCount - 1) * TimeLevelShift)) & TimeLevelMask;
    levelTimerNodes[LevelCount - 1][slot].push_back(std::move(node));
}

void BattleTimer::Update() {
    Execute();
    Shift();
    Execute();
}

namespace {

// Empties the taken list when the firing or cascading ends, also by an exception (the nodes not
// fired yet are lost, as they were taken from their slot).
struct ClearOnExit {
    std::vector<TimerNodePtr>& list;
    ~ClearOnExit() { list.clear(); }
};

}  // namespace

void BattleTimer::Execute() {
    NodeList& slot = nearTimerNodes[index & TimeNearMask];
    if (slot.empty()) return;
    // Taken out first: whatever the callbacks schedule goes to later ticks, never into this list.
    if (!m_taken.empty()) {
        // A callback stepping its own wheel: the outer list is still being fired.
        const NodeList list = std::exchange(slot, NodeList{});
        Dispatch(list);
        return;
    }
    m_taken.swap(slot);
    const ClearOnExit clear{m_taken};
    Dispatch(m_taken);
}

void BattleTimer::Shift() {
    ++index;
    if ((index & TimeNearMask) != 0) return;
    uint32_t v = index >> TimeNearShift;
    for (uint32_t level = 0; level < LevelCount; ++level) {
        const uint32_t slot = v & TimeLevelMask;
        if (slot != 0) {
            Cascade(levelTimerNodes[level][slot]);
            return;
        }
        v >>= TimeLevelShift;
    }
    // The counter wrapped to 0: nothing cascades.
}

void BattleTimer::Cascade(NodeList& slot) {
    if (!m_taken.empty()) {
        NodeList list = std::exchange(slot, NodeList{});
        for (TimerNodePtr& node : list) AddTimerNode(std::move(node));
        return;
    }
    m_taken.swap(slot);
    const ClearOnExit clear{m_taken};
    for (TimerNodePtr& node : m_taken) AddTimerNode(std::move(node));
}

void BattleTimer::Dispatch(const NodeList& list) {
    static const TimerUserData noUserData;
    for (const TimerNodePtr& node : list) {
        // Shares of the callback, not copies of it: a callback may cancel its own node while it
        // runs.
        if (node->Callback) {
            const OnTimeOut callback = node->Callback;
            callback();
        } else if (node->CallbackWithArgs) {
            const OnTimeOutWithArgs callback = node->CallbackWithArgs;
            const auto userData = node->UserData;
            callback(userData ? *userData : noUserData);
        }
    }
}
