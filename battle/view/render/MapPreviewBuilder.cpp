#include "battle/view/render/MapPreviewBuilder.h"

#include "battle/view/render/MapSceneBuilder.h"
#include "core/ui/UIManager.h"

MapPreviewBuilder::MapPreviewBuilder() = default;
MapPreviewBuilder::~MapPreviewBuilder() = default;

void MapPreviewBuilder::Awake() {}

void MapPreviewBuilder::OnDestroy() {
    if (UIManager::Instance && UIManager::Instance->mapBuilder() == this) UIManager::Instance->SetMapBuilder(nullptr);
}

void MapPreviewBuilder::MapGenerate(MapInfo& map, engine::Transform* root, std::function<void()> finish) {
    // A run's routine still reads its builder and list while it calls back, so finished runs go
    // only here.
    m_runs.remove_if([](const Run& r) { return r.finished; });
    Run& run = m_runs.emplace_back();
    run.builder = std::make_unique<MapSceneBuilder>();
    Run* at = &run;
    StartCoroutine(run.builder->GenerateWorld(
        map, root,
        [at, finish = std::move(finish)] {
            at->finished = true;
            if (finish) finish();
        },
        nullptr, true, run.weather));
}
