#include "museum/MuseumSystem.h"

#include <string>

#include "museum/MuseumRules.h"
#include "services/ChannelSdks.h"

void MuseumSystem::SetMuseum(const std::shared_ptr<SprotoType::player::Museum>& record) {
    museum = record;
    if (museum) museum::LoadMuseum(*museum);
    SdkTrace::Add(museum ? "MuseumSystem.SetMuseum(level " + std::to_string(museum->level()) + ")"
                         : std::string("MuseumSystem.SetMuseum(none)"));
}

void MuseumSystem::DailyReset() {
    SdkTrace::Add("MuseumSystem.DailyReset()");
    if (!museum) return;
    museum->drop_silver_count(0);
    museum->drop_props_count(0);
    museum->pickup_silver_count(0);
    museum->pickup_props_count(0);
}

void MuseumSystem::AddExp(int32_t exp, std::string_view description, bool isTech, bool showTips) {
    SdkTrace::Add("MuseumSystem.AddExp(" + std::to_string(exp) + ", " + std::string(description) + ", " +
                  (isTech ? "true" : "false") + ", " + (showTips ? "true" : "false") + ")");
}

void MuseumSystem::CheckAchievement(int32_t time, bool force) {
    SdkTrace::Add("MuseumSystem.CheckAchievement(" + std::to_string(time) + ", " + (force ? "true" : "false") + ")");
}
