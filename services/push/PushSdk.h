#pragma once
// The push messaging SDK as the client uses it: token and message handlers added and removed,
// topic subscription, and the asynchronous check of the SDK's dependencies. Handlers and the
// check's completion may run on any thread. The client reaches it through
// SdkService<push::PushSdk>::Get(); the recording default writes each call as one SdkTrace line,
// finds the dependencies available (on the main thread at the next frame) and never issues a
// token or a message.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace push {

struct Notification {
    std::string Title;
    std::string Body;
};

struct Message {
    std::optional<Notification> notification;
    std::string From;
    std::optional<std::string> Link;
    // Text keys and values, in the order the SDK gives them.
    std::vector<std::pair<std::string, std::string>> Data;
};

enum class DependencyStatus : int32_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view StatusName(DependencyStatus status);

using HandlerId = uint64_t;
using TokenHandler = std::function<void(const std::string& token)>;
using MessageHandler = std::function<void(const Message& message)>;

class PushSdk {
public:
    virtual ~PushSdk() = default;

    virtual HandlerId AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveTokenReceived(HandlerId id) = 0;
    virtual HandlerId AddMessageReceived(MessageHandler handler) = 0;
    virtual void RemoveMessageReceived(HandlerId id) = 0;
    virtual void Subscribe(const std::string& topic) = 0;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;

    static PushSdk& Recording();
};

}  // namespace push
