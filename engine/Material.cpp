#include "engine/Material.h"

#include <algorithm>

namespace engine {

float Material::GetFloat(const std::string& key) const {
    for (const auto& [k, v] : floats)
        if (k == key) return v;
    return 0;
}

void Material::SetFloat(const std::string& key, float value) {
    for (auto& [k, v] : floats)
        if (k == key) {
            v = value;
            return;
        }
    floats.emplace_back(key, value);
}

bool Material::HasProperty(const std::string& key) const {
    return std::any_of(floats.begin(), floats.end(), [&](const auto& p) { return p.first == key; });
}

}  // namespace engine
