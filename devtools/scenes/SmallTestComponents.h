#pragma once
// Two small test-scene components: CheckEnable logs when its object is enabled or disabled;
// LoadExamples loads a scene by name in place of the current one (bound to a scene's controls).
#include <string>

#include "engine/Component.h"

class CheckEnable : public engine::MonoBehaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

class LoadExamples : public engine::MonoBehaviour {
public:
    void LoadExample(const std::string& level);
};
