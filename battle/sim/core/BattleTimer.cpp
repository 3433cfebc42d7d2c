/*
 * Schedules callbacks by tick and fires them as the counter advances. A delay becomes an absolute
 * expiry tick, and the node is filed in a near slot or, beyond the current 256-tick block, in a
 * level slot picked by higher bits of that tick. An update steps the counter, refiles at most one
 * level slot when a new block begins, and fires the near slot of the new tick. Cancelling only
 * empties a node, so chains change just by appending or by being taken out whole.
 */
#include "battle/sim/core/BattleTimer.h"

#include <utility>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BlockPool.h"

TimerNodePtr BattleTimer::NewNode() { return std::allocate_shared<TimerNode>(BlockAllocator<TimerNode>()); }

TimerNodePtr BattleTimer::AddTimer(uint32_t time, OnTimeOutWithArgs callback, TimerUserData userData) {
    auto node = NewNode();
    // At least one tick ahead, so a callback scheduling with 0 never lands in the slot being
    // fired.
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

// A node has no link back to its predecessor or slot, so it is emptied rather than unlinked.
void BattleTimer::RemoveTimer(const TimerNodePtr& node) {
    if (!node) return;
    node->CallbackWithArgs = nullptr;
    node->Callback = nullptr;
    node->UserData.reset();
}

void BattleTimer::DropChain(TimerNodePtr& chain) noexcept {
    while (chain) chain = std::move(chain->m_next);
}

BattleTimer::~BattleTimer() {
    for (Slot& slot : nearTimerNodes) DropChain(slot.head);
    for (auto& level : levelTimerNodes)
        for (Slot& slot : level) DropChain(slot.head);
}

void BattleTimer::Append(Slot& slot, TimerNodePtr node) {
    // Read before the move below, which leaves node null.
    TimerNode* last = node.get();
    if (slot.tail)
        slot.tail->m_next = std::move(node);
    else
        slot.head = std::move(node);
    slot.tail = last;
}

void BattleTimer::AddTimerNode(TimerNodePtr node) {
    if (!node->Callback && !node->CallbackWithArgs) return;
    const uint32_t t = node->ExpireTick;
    if ((t | TimeNearMask) == (index | TimeNearMask)) {
        Append(nearTimerNodes[t & TimeNearMask], std::move(node));
        return;
    }
    // Level L holds ticks that agree with the current one above bit 13 + 6L.
    uint32_t mask = TimeNearNum << TimeLevelShift;
    for (uint32_t level = 0; level < LevelCount - 1; ++level) {
        if ((t | (mask - 1)) == (index | (mask - 1))) {
            // At index 250 a delay of 10 expires at 260, past the block ending at 255, so it waits
            // in level 0, slot 260 >> 8 = 1.
            const uint32_t slot = (t >> (TimeNearShift + level * TimeLevelShift)) & TimeLevelMask;
            Append(levelTimerNodes[level][slot], std::move(node));
            return;
        }
        mask <<= TimeLevelShift;
    }
    // No test is needed here: the last level is indexed by the top six bits of the tick, 26 to 31.
    const uint32_t slot = (t >> (TimeNearShift + (LevelCount - 1) * TimeLevelShift)) & TimeLevelMask;
    Append(levelTimerNodes[LevelCount - 1][slot], std::move(node));
}

void BattleTimer::Update() {
    Execute();
    Shift();
    // A cascade in Shift can bring down a node due on this very tick, such as 512 when index
    // becomes 512.
    Execute();
}

void BattleTimer::Execute() {
    Slot& slot = nearTimerNodes[index & TimeNearMask];
    if (!slot.head) return;
    // Taken out first: whatever the callbacks schedule goes to later ticks, never into this chain,
    // and a callback stepping its own wheel finds the slot empty. The nodes not fired when a
    // callback throws are lost with the chain.
    TimerNodePtr chain = std::move(slot.head);
    // Cleared along with the head, or Append would link new nodes behind one already freed.
    slot.tail = nullptr;
    const ChainGuard drop{chain};
    while (chain) {
        const TimerNodePtr node = std::move(chain);
        // Unlinked before firing, so a node the caller keeps does not hold the rest of the chain.
        chain = std::move(node->m_next);
        Fire(*node);
    }
}

void BattleTimer::Shift() {
    ++index;
    if ((index & TimeNearMask) != 0) return;
    uint32_t v = index >> TimeNearShift;
    for (uint32_t level = 0; level < LevelCount; ++level) {
        const uint32_t slot = v & TimeLevelMask;
        // A zero digit means the level above moved on too: at 16384 level 0 gives 0, so level 1,
        // slot 1 cascades.
        if (slot != 0) {
            Cascade(levelTimerNodes[level][slot]);
            return;
        }
        v >>= TimeLevelShift;
    }
    // The counter wrapped to 0: nothing cascades.
}

void BattleTimer::Cascade(Slot& slot) {
    TimerNodePtr chain = std::move(slot.head);
    slot.tail = nullptr;
    const ChainGuard drop{chain};
    while (chain) {
        TimerNodePtr node = std::move(chain);
        chain = std::move(node->m_next);
        // Index has already advanced, so the node now matches it in more high bits and lands
        // lower.
        AddTimerNode(std::move(node));
    }
}

void BattleTimer::Fire(const TimerNode& node) {
    static const TimerUserData noUserData;
    // Shares of the callback, not copies of it: a callback may cancel its own node while it runs.
    if (node.Callback) {
        const OnTimeOut callback = node.Callback;
        callback();
    } else if (node.CallbackWithArgs) {
        const OnTimeOutWithArgs callback = node.CallbackWithArgs;
        // Keeps the arguments alive if the callback cancels its node, which resets UserData.
        const auto userData = node.UserData;
        callback(userData ? *userData : noUserData);
    }
}
