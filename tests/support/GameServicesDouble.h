#pragma once
// A scripted stand-in of the phone store's game services (services/gameservices/): who is signed
// in, what an authentication and a report answer (delivered on the main thread at the next frame,
// as the platform does), every call kept as a line ("Authenticate", "ReportScore 12 board", ...)
// and written to the SdkTrace as "PlayGames.<line>", so it stands in order with the other SDKs.
// Install it for a scope: SdkService<gameservices::GameServicesSdk>::Install use(double);
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "services/gameservices/GameServicesSdk.h"
#include "services/sdk/SdkScript.h"
#include "services/sdk/SdkTrace.h"

namespace testsupport {

class GameServicesDouble final : public gameservices::GameServicesSdk {
public:
    bool authenticated = false;
    // What each authentication answers, unless the script has one queued ("Authenticate").
    bool authenticateAnswer = false;
    // An authentication that succeeds signs this user in.
    std::string userId = "gp-user";
    std::string idToken = "gp-id-token";
    // What the reports answer, unless scripted ("ReportProgress", "ReportScore").
    bool reportAnswer = true;
    SdkScript script;

    void InitializeInstance(const gameservices::ClientConfiguration& config) override {
        Add(config.requestIdToken ? "InitializeInstance idToken" : "InitializeInstance");
    }
    void DebugLogEnabled(bool on) override { Add(on ? "DebugLogEnabled on" : "DebugLogEnabled off"); }
    void Activate() override { Add("Activate"); }
    bool LocalUserAuthenticated() override { return authenticated; }
    std::string LocalUserId() override { return authenticated ? userId : std::string(); }
    void Authenticate(std::function<void(bool)> done) override {
        Add("Authenticate");
        const bool ok = script.Take("Authenticate", authenticateAnswer);
        SdkScript::OnMainThread([this, ok, done] {
            if (ok) authenticated = true;
            done(ok);
        });
    }
    std::string GetUserId() override { return LocalUserId(); }
    std::string GetIdToken() override { return authenticated ? idToken : std::string(); }
    void SignOut() override {
        Add("SignOut");
        authenticated = false;
    }
    void ShowAchievementsUI() override { Add("ShowAchievementsUI"); }
    void ShowLeaderboardUI() override { Add("ShowLeaderboardUI"); }
    void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) override {
        Add("ReportProgress " + id + " " + std::to_string(progress));
        const bool ok = script.Take("ReportProgress", reportAnswer);
        SdkScript::OnMainThread([ok, done] { done(ok); });
    }
    void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override {
        Add("ReportScore " + std::to_string(score) + " " + board);
        const bool ok = script.Take("ReportScore", reportAnswer);
        SdkScript::OnMainThread([ok, done] { done(ok); });
    }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(m_lock);
        return m_calls;
    }
    void ClearCalls() {
        std::lock_guard lock(m_lock);
        m_calls.clear();
    }

private:
    void Add(std::string call) {
        SdkTrace::Add("PlayGames." + call);
        std::lock_guard lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

}  // namespace testsupport
