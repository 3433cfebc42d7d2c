// The attribution record of each device, as a server keeps it for its life:
// - 1551 stores key -> val under the request's device id; val is the decimal text of a 64-bit
//   integer, and a text that is not one is logged and not stored (the key keeps what it held);
// - 1550 answers that device's record as `events`, the field absent while it holds nothing.
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "protocol/meta/sdk.h"
#include "server/GameAnswers.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

struct DeviceRecords {
    std::mutex lock;
    // device -> key -> val, in the order the keys were first set.
    std::map<std::string, std::vector<std::pair<std::string, int64_t>>> devices;
};

bool ParseWhole(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && !text.empty();
}

}  // namespace

void InstallAttributionAnswers(TestGameServer& server) {
    namespace S = SprotoType;
    auto records = std::make_shared<DeviceRecords>();
    server.Answer<S::SetAppsFlyerEvent>([records](const Request&, const S::SetAppsFlyerEvent::request& in) {
        int64_t value = 0;
        const bool number = ParseWhole(in.val(), value);
        if (!number)
            base::LogWarning("testserver: attribution value of " + in.key() + " is not a whole number, not stored");
        if (!number) return;
        std::lock_guard hold(records->lock);
        auto& keys = records->devices[in.device()];
        auto it = keys.begin();
        while (it != keys.end() && it->first != in.key()) ++it;
        if (it != keys.end()) {
            it->second = value;
        } else {
            keys.emplace_back(in.key(), value);
        }
    });
    server.Answer<S::GetAppsFlyerEvents>([records](const Request&, const S::GetAppsFlyerEvents::request& in) {
        S::GetAppsFlyerEvents::response out;
        std::lock_guard hold(records->lock);
        auto device = records->devices.find(in.device());
        if (device == records->devices.end() || device->second.empty()) return out;
        auto& events = out.mutable_events();
        for (const auto& [key, val] : device->second)
            events.insert_or_assign(
                key, std::make_shared<S::AppsFlyerEvent>(S::AppsFlyerEvent::Values{.key = key, .val = val}));
        return out;
    });
}

}  // namespace server
