#pragma once
// The player's panels among the real managers, on the hero screens' fixture: the sample tables,
// the sample player loaded as the reply of 100 loads it, the floating tips; the player's panels
// registered beside the hero screens.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/AndroidBridge.h"
#include "engine/SystemInfo.h"
#include "player/panels/CorvaneController.h"
#include "player/panels/InfoPlayerController.h"
#include "player/panels/RenameController.h"
#include "screens/heroes/HeroScreensFixture.h"

namespace playerpanelstest {

// Sample ids: the sample player owns heads 14001 (worn) and 14002 and frame 15001 (worn), not
// frame 15002.
inline constexpr int32_t kHeadRanger = 14001;
inline constexpr int32_t kHeadStorm = 14002;
inline constexpr int32_t kFrameWood = 15001;
inline constexpr int32_t kFrameGold = 15002;
inline constexpr int32_t kCrystal = 1;

// The platform bridge as the copy of the id reaches it: the activity calls it was asked.
class RecordingBridge : public engine::AndroidBridge {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    void CallActivity(std::string_view method, const std::vector<std::string>& args) override {
        calls.emplace_back(std::string(method), args);
    }
    bool CallStaticBool(std::string_view, std::string_view, const std::vector<std::string>&) override { return false; }
    int32_t CallStaticIntWithActivity(std::string_view, std::string_view) override { return 0; }
};

class PlayerPanelsFixture : public screenstest::HeroScreensFixture {
protected:
    PlayerPanelsFixture()
        : HeroScreensFixture([](testsupport::PanelKit&) {
              PanelTemplates::Register<InfoPlayerController>();
              PanelTemplates::Register<CorvaneController>();
              PanelTemplates::Register<RenameController>();
          }) {}

    InfoPlayerController* Info() { return Panel<InfoPlayerController>(); }
    RenameController* Rename() { return Panel<RenameController>(); }
    CorvaneController* Bag() { return Panel<CorvaneController>(); }
    bool WaitingShown() const { return kit.ui().m_obj_waiting && kit.ui().m_obj_waiting->activeSelf(); }
};

}  // namespace playerpanelstest
