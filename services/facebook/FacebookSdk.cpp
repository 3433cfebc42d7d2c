/*
 * Implements the SDK interface without a network: each request is written down through
 * sdk::SdkCall and, where it takes a result handler, gets a fixed negative answer. The handlers
 * run later on the main thread, as a real reply would, so callers see the same order of events.
 */
#include "services/facebook/FacebookSdk.h"

#include "services/sdk/SdkScript.h"
#include "services/sdk/SdkService.h"

namespace facebook {
namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    // A space goes in only once there is text, so "public_profile" and "email" give
    // "public_profile email".
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

void Answer(ResultHandler done, Result result) {
    if (!done) return;
    // The result moves into the closure because the caller's local is gone by the time it runs.
    // The pointer handed to done is valid only during that call.
    SdkScript::OnMainThread([done = std::move(done), result = std::move(result)] { done(&result); });
}

Result NotSignedIn() {
    Result result;
    result.Error = "not signed in";
    return result;
}

class RecordingSdk final : public FacebookSdk {
public:
    // Neither callback is run, so code waiting for the end of the initialisation does not go on.
    void Init(std::function<void()>, std::function<void(bool)>) override { sdk::SdkCall("Facebook.Init"); }
    bool IsLoggedIn() override { return false; }
    std::optional<AccessToken> CurrentAccessToken() override { return std::nullopt; }
    void LogInWithReadPermissions(std::vector<std::string> permissions, ResultHandler done) override {
        sdk::SdkCall("Facebook.LogInWithReadPermissions", {Joined(permissions)});
        Result cancelled;
        cancelled.Cancelled = true;
        Answer(std::move(done), std::move(cancelled));
    }
    void API(std::string path, ResultHandler done) override {
        sdk::SdkCall("Facebook.API", {path, "GET"});
        Answer(std::move(done), NotSignedIn());
    }
    // The type needs its namespace, since inside the class the bare name means this method.
    void FeedShare(facebook::FeedShare share, ResultHandler done) override {
        sdk::SdkCall("Facebook.FeedShare", {share.link, share.linkName, share.linkDescription, share.picture});
        Answer(std::move(done), NotSignedIn());
    }
    void ShareLink(ShareLinkContent content, ResultHandler done) override {
        sdk::SdkCall("Facebook.ShareLink",
                     {content.contentURL, content.contentTitle, content.contentDescription, content.photoURL});
        Answer(std::move(done), NotSignedIn());
    }
    void AppRequest(facebook::AppRequest request, ResultHandler done) override {
        sdk::SdkCall("Facebook.AppRequest",
                     {request.message, Joined(request.filters), std::to_string(request.maxRecipients), request.title});
        Answer(std::move(done), NotSignedIn());
    }
    void LogOut() override { sdk::SdkCall("Facebook.LogOut"); }
};

}  // namespace

FacebookSdk& FacebookSdk::Recording() {
    static RecordingSdk recording;
    return recording;
}

}  // namespace facebook
