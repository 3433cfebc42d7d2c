// The recording default of the game services: one trace line per call, the failure path's answers.
#include "services/gameservices/GameServicesSdk.h"

#include <string>

#include "services/sdk/SdkScript.h"
#include "services/sdk/SdkService.h"

namespace gameservices {
namespace {

// Queues the failure instead of calling back at once, so the caller's own code finishes before its
// callback runs. The callback is moved into the queued lambda because the parameter is gone by
// then. An empty one is skipped, since calling it would throw.
void AnswerFalse(std::function<void(bool)> done) {
    if (done) SdkScript::OnMainThread([done = std::move(done)] { done(false); });
}

// Holds no state: Authenticate changes nothing that LocalUserAuthenticated or the id getters
// return, so their answers are the same before and after it.
class RecordingGameServices final : public GameServicesSdk {
public:
    void InitializeInstance(const ClientConfiguration& config) override {
        // The trace shows the one setting as a word: "id token" when it is requested, otherwise
        // "defaults".
        sdk::SdkCall("PlayGames.InitializeInstance", {config.requestIdToken ? "id token" : "defaults"});
    }
    void DebugLogEnabled(bool on) override { sdk::SdkCall("PlayGames.DebugLogEnabled", {on ? "True" : "False"}); }
    void Activate() override { sdk::SdkCall("PlayGames.Activate"); }
    bool LocalUserAuthenticated() override { return false; }
    std::string LocalUserId() override { return {}; }
    void Authenticate(std::function<void(bool)> done) override {
        sdk::SdkCall("PlayGames.Authenticate");
        AnswerFalse(std::move(done));
    }
    std::string GetUserId() override { return {}; }
    std::string GetIdToken() override { return {}; }
    void SignOut() override { sdk::SdkCall("PlayGames.SignOut"); }
    void ShowAchievementsUI() override { sdk::SdkCall("PlayGames.ShowAchievementsUI"); }
    void ShowLeaderboardUI() override { sdk::SdkCall("PlayGames.ShowLeaderboardUI"); }
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override {
        // std::to_string writes six decimals, so a progress of 50 is traced as "50.000000".
        sdk::SdkCall("PlayGames.ReportProgress", {achievementId, std::to_string(progress)});
        AnswerFalse(std::move(done));
    }
    void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override {
        sdk::SdkCall("PlayGames.ReportScore", {std::to_string(score), board});
        AnswerFalse(std::move(done));
    }
};

}  // namespace

// The one object is made at the first call and shared by later ones; callers get a reference and
// must not delete it.
GameServicesSdk& GameServicesSdk::Recording() {
    static RecordingGameServices recording;
    return recording;
}

}  // namespace gameservices
