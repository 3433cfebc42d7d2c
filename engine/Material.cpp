#include "engine/Material.h"

#include <algorithm>
#include <mutex>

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
    return std::any_of(floats.begin(), floats.end(), [&](const auto& p) { return p.first == key; }) ||
           std::any_of(colors.begin(), colors.end(), [&](const auto& p) { return p.first == key; });
}

void Material::SetFloat(int32_t id, float value) { SetFloat(Shader::PropertyName(id), value); }

Color Material::GetColor(const std::string& key) const {
    for (const auto& [k, v] : colors)
        if (k == key) return v;
    return Color{0, 0, 0, 0};
}

void Material::SetColor(const std::string& key, Color value) {
    for (auto& [k, v] : colors)
        if (k == key) {
            v = value;
            return;
        }
    colors.emplace_back(key, value);
}

void Material::SetColor(int32_t id, Color value) { SetColor(Shader::PropertyName(id), value); }

namespace {

struct PropertyIds {
    std::mutex lock;
    std::vector<std::string> names;
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

}  // namespace

int32_t Shader::PropertyToID(std::string_view name) {
    PropertyIds& ids = Ids();
    std::lock_guard<std::mutex> guard(ids.lock);
    for (size_t i = 0; i < ids.names.size(); ++i)
        if (ids.names[i] == name) return static_cast<int32_t>(i) + 1;
    ids.names.emplace_back(name);
    return static_cast<int32_t>(ids.names.size());
}

std::string Shader::PropertyName(int32_t id) {
    PropertyIds& ids = Ids();
    std::lock_guard<std::mutex> guard(ids.lock);
    if (id < 1 || static_cast<size_t>(id) > ids.names.size()) return "";
    return ids.names[static_cast<size_t>(id) - 1];
}

}  // namespace engine
