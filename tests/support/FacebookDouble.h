#pragma once
// A scripted social network SDK for tests: install it for a scope
// (SdkService<facebook::FacebookSdk>::Install use(double)), sign a user in with SignIn, queue the
// answers of the log-in dialog and of graph paths, and read back the calls. It writes the same
// SdkTrace lines as the recording default (never a token) and answers at the next frame.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/DeviceClock.h"
#include "services/facebook/FacebookSdk.h"
#include "services/sdk/SdkScript.h"
#include "services/sdk/SdkService.h"

namespace testsupport {

class FacebookDouble final : public facebook::FacebookSdk {
public:
    SdkScript script;
    // Signed in while set.
    std::optional<facebook::AccessToken> token;
    bool initialised = false;
    std::vector<std::string> paths;  // the graph reads, in order
    std::vector<facebook::FeedShare> feeds;
    std::vector<facebook::ShareLinkContent> links;
    std::vector<facebook::AppRequest> requests;
    int dialogs = 0;           // interactive log-ins started
    bool answerShares = true;  // false: the share dialogs never answer

    // Signs a user in with a token that expires `valid` after the device's clock.
    void SignIn(std::string userId, std::string tokenText, std::chrono::seconds valid = std::chrono::hours(1)) {
        token = facebook::AccessToken{std::move(userId), std::move(tokenText), engine::DeviceClock::Now() + valid};
    }
    static facebook::Result Cancelled() {
        facebook::Result result;
        result.Cancelled = true;
        return result;
    }
    static facebook::Result Failed(std::string error) {
        facebook::Result result;
        result.Error = std::move(error);
        return result;
    }
    static facebook::Result Raw(std::string raw) {
        facebook::Result result;
        result.RawResult = std::move(raw);
        return result;
    }
    // Queues the answer of the next log-in dialog (cancelled when none is queued).
    void AnswerLogIn(facebook::Result result) { script.Answer("LogIn", std::move(result)); }
    // Queues the answer of the next read of the path (an error when none is queued).
    void AnswerPath(const std::string& path, facebook::Result result) {
        script.Answer("API " + path, std::move(result));
    }
    // Queues the answer of the next share (feed or link) or app request (cancelled by default).
    void AnswerShare(facebook::Result result) { script.Answer("Share", std::move(result)); }

    void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
        sdk::SdkCall("Facebook.Init");
        initialised = true;
        if (onInitComplete) SdkScript::OnMainThread(std::move(onInitComplete));
    }
    bool IsLoggedIn() override { return token.has_value(); }
    std::optional<facebook::AccessToken> CurrentAccessToken() override { return token; }
    void LogInWithReadPermissions(std::vector<std::string> permissions, facebook::ResultHandler done) override {
        std::string joined;
        for (const std::string& p : permissions) joined += (joined.empty() ? "" : " ") + p;
        sdk::SdkCall("Facebook.LogInWithReadPermissions", {joined});
        ++dialogs;
        Deliver(std::move(done), script.Take("LogIn", Cancelled()));
    }
    void API(std::string path, facebook::ResultHandler done) override {
        sdk::SdkCall("Facebook.API", {path, "GET"});
        paths.push_back(path);
        Deliver(std::move(done), script.Take("API " + path, Failed("no answer")));
    }
    void FeedShare(facebook::FeedShare share, facebook::ResultHandler done) override {
        sdk::SdkCall("Facebook.FeedShare", {share.link, share.linkName, share.linkDescription, share.picture});
        feeds.push_back(std::move(share));
        if (answerShares) Deliver(std::move(done), script.Take("Share", Cancelled()));
    }
    void ShareLink(facebook::ShareLinkContent content, facebook::ResultHandler done) override {
        sdk::SdkCall("Facebook.ShareLink",
                     {content.contentURL, content.contentTitle, content.contentDescription, content.photoURL});
        links.push_back(std::move(content));
        if (answerShares) Deliver(std::move(done), script.Take("Share", Cancelled()));
    }
    void AppRequest(facebook::AppRequest request, facebook::ResultHandler done) override {
        sdk::SdkCall("Facebook.AppRequest", {request.message});
        requests.push_back(std::move(request));
        Deliver(std::move(done), script.Take("Share", Cancelled()));
    }
    void LogOut() override {
        sdk::SdkCall("Facebook.LogOut");
        token.reset();
    }

private:
    static void Deliver(facebook::ResultHandler done, facebook::Result result) {
        if (!done) return;
        SdkScript::OnMainThread([done = std::move(done), result = std::move(result)] { done(&result); });
    }
};

}  // namespace testsupport
