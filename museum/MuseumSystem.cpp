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
