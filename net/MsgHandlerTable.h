#pragma once
// The one table of received messages: tag -> manager -> operation. The network manager registers
// every row on the connection when it is created; tags not in it have no handler.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace netconn {
struct Incoming;
}

struct MsgHandlerRow {
    int32_t tag = 0;
    std::string_view manager;    // the component's class name, e.g. "PlayerSystem"
    std::string_view operation;  // its handler, e.g. "SCLoadPlayer"
};

// In registration order; the attribution component's row comes first.
std::span<const MsgHandlerRow> MsgHandlerTable();

// What a row's message reaches: the named operation on the manager's instance, with the frame and
// its decoded record.
using MsgOperation = std::function<void(const netconn::Incoming& message)>;
