#pragma once
// A unit model shown inside the interface, its clip looping: each time the component is enabled
// it drops its first child and takes a fresh instance of `UnitName` from the pooled spawner's
// pool "Unit" (the template loaded through the resource manager the first time: 2 preloaded, no
// limit, idle instances culled after 200 s, 3 per pass), in layer "UI", scaled 108 and turned to
// face the interface.
#include <string>

#include "engine/Component.h"

class GuideUnit : public engine::MonoBehaviour {
public:
    static constexpr const char* kPoolName = "Unit";
    static constexpr float kScale = 108;

    GuideUnit() = default;
    GuideUnit(const GuideUnit&) = default;

    // The template's name and the clip it loops, set where the component is made.
    std::string UnitName;
    std::string AnimName;

protected:
    void OnEnable() override;
};
