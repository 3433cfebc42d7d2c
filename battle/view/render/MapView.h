#pragma once
// A shown side's map view (IMapView) on the side's object ("Self", "Opponent"). Loading makes it
// and hands it to the side through the facade; the path, road sign and event objects come with
// the map view's own work, so for now it answers as a headless map does.
#include "battle/sim/map/MapHost.h"
#include "engine/Component.h"

class MapView : public engine::MonoBehaviour, public IMapView {
public:
    MapView() = default;
    MapView(const MapView&) = delete;
};
