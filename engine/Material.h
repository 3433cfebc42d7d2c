#pragma once
// A material is plain data: a name, its shader's name and named numbers ("_Gray" and the like).
// Headless nothing is drawn; the screens set materials and tests read them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct Material {
    std::string name;
    std::string shader = "UI/Default";
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
    float GetFloat(const std::string& key) const;
    void SetFloat(const std::string& key, float value);
    void SetFloat(int32_t id, float value);
    // Black for a colour never set.
    Color GetColor(const std::string& key) const;
    void SetColor(const std::string& key, Color value);
    void SetColor(int32_t id, Color value);
    bool HasProperty(const std::string& key) const;
};

// Shader property names as numbers: the same name always gives the same id (process-wide).
class Shader {
public:
    static int32_t PropertyToID(std::string_view name);
    // "" for an id never handed out.
    static std::string PropertyName(int32_t id);
};

}  // namespace engine
