#pragma once
// The open arguments of the museum's panels (museum/panels/), beside the museum manager:
// UIManager::Open(MuseumUpArgs{...}).
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "core/ui/UIArgs.h"

// [0] (optional) the new-player museum.
struct MuseumArgs {
    bool newbie = false;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&MuseumArgs::newbie); }
};

// MuseumUp: [0] the museum level before the rise, [1] the level after it.
struct MuseumUpArgs {
    int32_t from = 0;
    int32_t to = 0;
    static constexpr size_t kRequired = 2;
    static constexpr auto Fields() { return std::make_tuple(&MuseumUpArgs::from, &MuseumUpArgs::to); }
};
