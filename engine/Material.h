#pragma once
// A material is plain data: a name, its shader's name and named numbers ("_Gray" and the like).
// Headless nothing is drawn; the screens set materials and tests read them.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Material {
    std::string name;
    std::string shader = "UI/Default";
    std::vector<std::pair<std::string, float>> floats;
    float GetFloat(const std::string& key) const;
    void SetFloat(const std::string& key, float value);
    bool HasProperty(const std::string& key) const;
};

}  // namespace engine
