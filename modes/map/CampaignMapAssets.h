#pragma once
// The campaign world map's templates as the package's resource index names them (the world map
// with its anchors, roads, land and fog centres, fog and camera; the four icon bodies with their
// colliders on "PveIcon"; the two markers) and the names the PvE mode manager adds the map's
// components by. The application root calls RegisterCampaignMap once.
#include <string>
#include <vector>

namespace campaignmap {

inline constexpr const char* kWorldMapBuilder = "CampaignWorldMap";
inline constexpr const char* kIconBuilder = "CampaignMapIcon";
inline constexpr const char* kMarkerBuilder = "CampaignMapMarker";

void RegisterCampaignMap();
// The anchors the world map has under "Level1": one per level and one per entrance location.
const std::vector<std::string>& WorldMapAnchors();

}  // namespace campaignmap
