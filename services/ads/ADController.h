#pragma once
// The developers' hub over the ad SDK (the test panel's ad buttons): registers a logging handler
// for every event into the SDK's first slot set and starts it, shows a reward video reporting its
// outcome to the caller's callback, and answers whether a video is ready. The game's own screens
// go through the ads component instead (AdsController.h). Main thread only.
#include <functional>
#include <string>

#include "services/ads/AdSdk.h"

class ADController {
public:
    using adDelegate = std::function<void(bool)>;

    // The last callback handed to showRewardAd (true: reward given; false: abandoned); every later
    // reward event calls it again, as nothing clears it. The client's own: another client in the
    // process starts with none.
    static adDelegate& adResultCallBack();

    static void init();
    static void showRewardAd(const std::string& cpCustomId, adDelegate cb);
    static bool isReady();
};
