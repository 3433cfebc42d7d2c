#include "protocol/SprotoMessage.h"

#include <algorithm>

namespace sproto {

const MessageInfo* FindMessage(std::span<const MessageInfo> table, int tag) {
    auto it = std::lower_bound(table.begin(), table.end(), tag, [](const MessageInfo& m, int t) { return m.tag < t; });
    return it != table.end() && it->tag == tag ? &*it : nullptr;
}

std::string LogFormOf(const SprotoTypeBase& record) { return record.LogForm(); }

}  // namespace sproto
