#pragma once
// The social network's SDK as the client uses it (services/README.md, "Outside services"): one
// initialisation, the signed-in state and its access token, the interactive log-in, graph reads,
// the feed share, the share-link dialog, app requests and the log-out. Every answer arrives on the
// main thread. The client reaches it through SdkService<facebook::FacebookSdk>::Get().
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace facebook {

struct AccessToken {
    std::string UserId;
    std::string TokenString;
    // Compared with the device's local clock (engine::DeviceClock), never the game clock.
    std::chrono::system_clock::time_point ExpirationTime;
};

// What every answer carries; a field a kind of answer has not stays empty.
struct Result {
    std::string Error;  // empty: no error
    bool Cancelled = false;
    std::string RawResult;  // the reply's text
    // The reply as a dictionary, held as the JSON object text the SDK's writer makes of it.
    std::string ResultDictionary;
    std::shared_ptr<engine::Texture2D> Texture;  // a picture reply's picture
    std::vector<std::string> To;                 // an app request's recipients
};

using ResultHandler = std::function<void(const Result*)>;

struct FeedShare {
    std::string toId, link, linkName, linkCaption, linkDescription, picture, mediaSource;
};

struct ShareLinkContent {
    std::string contentURL, contentTitle, contentDescription, photoURL;
};

struct AppRequest {
    std::string message;
    std::vector<std::string> to;
    std::vector<std::string> filters;
    std::vector<std::string> excludeIds;
    int32_t maxRecipients = 0;
    std::string data;
    std::string title;
};

class FacebookSdk {
public:
    virtual ~FacebookSdk() = default;

    // Once per process; `onInitComplete` runs when the SDK is ready, `onHideUnity` when the game
    // is hidden or shown again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual bool IsLoggedIn() = 0;
    // The current token; none when nobody is signed in.
    virtual std::optional<AccessToken> CurrentAccessToken() = 0;
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions, ResultHandler done) = 0;
    // A graph read (GET) of the path, parameters included.
    virtual void API(std::string path, ResultHandler done) = 0;
    virtual void FeedShare(FeedShare share, ResultHandler done) = 0;
    virtual void ShareLink(ShareLinkContent content, ResultHandler done) = 0;
    virtual void AppRequest(AppRequest request, ResultHandler done) = 0;
    virtual void LogOut() = 0;

    // Without the SDK: nobody signed in, no token; a log-in is answered cancelled, a graph read
    // and every share with the error "not signed in", each at the next frame. One SdkTrace line
    // per call, tokens never written.
    static FacebookSdk& Recording();
};

}  // namespace facebook
