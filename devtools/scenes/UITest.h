#pragma once
// The outside-services test panel: its buttons call the game analytics start, the older social
// network wrapper (its own, made with the panel: init, log-in reporting "fb id = " + the user id,
// log-out) and the developers' ad hub (init; a reward video "ad1" after logging whether one is
// ready, its outcome logged "ad play result = True/False"). The other operations are empty.
// Nothing runs when it starts; the scene binds the buttons.
#include "engine/Component.h"
#include "services/facebook/FacebookController.h"

class UITest : public engine::MonoBehaviour {
public:
    static constexpr const char* kRewardAdId = "ad1";
    static constexpr const char* kAnalyticsStartLine = "GameAnalytics.Initialize()";

    void initGooglePlay();
    void gpLogin() {}
    void initIAP() {}
    void buyItem() {}
    void getProductsInfo() {}
    void confirmBuyProduct() {}
    void initFaceBook();
    void facebookLogin();
    void facebookLogout();
    void facebookUser() {}
    void facebookFriend() {}
    void showLeaderBoards() {}
    void showAchievements() {}
    void unlockAchievements() {}
    void submitLeaderboardScore() {}
    void initAD();
    void showAD();
    void enterGame() {}
    void steam() {}

    FacebookController fbController;
};
