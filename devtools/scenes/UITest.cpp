#include "devtools/scenes/UITest.h"

#include <string>

#include "base/Log.h"
#include "services/ChannelSdks.h"
#include "services/ads/ADController.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void UITest::initGooglePlay() {
    base::LogInfo(kAnalyticsStartLine);
    GameAnalytics::Initialize();
}

void UITest::initFaceBook() { fbController.init(); }

void UITest::facebookLogin() {
    // The wrapper keeps the callback; it holds nothing of the panel.
    fbController.login([](const std::string& id) { base::LogInfo("fb id = " + id); });
}

void UITest::facebookLogout() { fbController.logout(); }

void UITest::initAD() { ADController::init(); }

void UITest::showAD() {
    base::LogInfo(std::string("ad isReady = ") + TrueFalse(ADController::isReady()));
    // The hub keeps the callback for every later reward event, past this panel's life.
    ADController::showRewardAd(kRewardAdId,
                               [](bool given) { base::LogInfo(std::string("ad play result = ") + TrueFalse(given)); });
}
