#pragma once
// The map builder the panel manager's previews reach (UIMapBuilder): each preview builds with a
// combiner of its own and the models of its events, as the level windows show them. It installs
// itself on the panel manager while it lives; a run's builder and weather list are kept until a
// later run finds it finished.
#include <list>
#include <memory>
#include <vector>

#include "core/ui/UIHooks.h"
#include "engine/Component.h"

class MapSceneBuilder;
class MapWeatherController;

class MapPreviewBuilder : public engine::MonoBehaviour, public UIMapBuilder {
public:
    MapPreviewBuilder();
    ~MapPreviewBuilder() override;
    // A copy of the root starts without runs.
    MapPreviewBuilder(const MapPreviewBuilder&) = delete;

    void Awake() override;
    void OnDestroy() override;
    void MapGenerate(MapInfo& map, engine::Transform* root, std::function<void()> finish) override;

    // Runs not yet known to be finished.
    size_t RunCount() const { return m_runs.size(); }

private:
    struct Run {
        std::unique_ptr<MapSceneBuilder> builder;
        std::vector<MapWeatherController*> weather;
        bool finished = false;
    };
    std::list<Run> m_runs;
};
