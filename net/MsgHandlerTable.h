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

// Where a row's message goes: the application root installs the route to its managers (each
// row's operation on the manager's instance). Until then a message of a row is decoded and
// dropped.
using MsgHandlerRoute = std::function<void(const MsgHandlerRow& row, const netconn::Incoming& message)>;
