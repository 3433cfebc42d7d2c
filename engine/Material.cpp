/*
 * Keeps a material's properties as four separate lists of name and value pairs, each searched from
 * the front. A setter overwrites the pair of a known name and appends a new one otherwise, so
 * names stay unique within a list while writes go through the setters. Setters that take an id
 * first turn it back into its name through a process-wide table. That table has its own mutex; the
 * material's lists have none.
 */
#include "engine/Material.h"

#include <algorithm>
#include <mutex>

namespace engine {

float Material::GetFloat(const std::string& key) const {
    for (const auto& [k, v] : floats)
        if (k == key) return v;
    // A float never set reads the same as one set to 0; HasProperty tells the two apart.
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

namespace {

template <class List>
bool Holds(const List& list, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.first == key; });
}

template <class List, class Value>
void Put(List& list, const std::string& key, Value value) {
    for (auto& [k, v] : list)
        if (k == key) {
            v = std::move(value);
            return;
        }
    list.emplace_back(key, std::move(value));
}

}  // namespace

bool Material::HasProperty(const std::string& key) const {
    // The lists are independent, so one name may hold both a float and a colour. A texture set to
    // nullptr still counts as present, because only the key is compared.
    return Holds(floats, key) || Holds(colors, key) || Holds(vectors, key) || Holds(textures, key);
}

Vector4 Material::GetVector(const std::string& key) const {
    for (const auto& [k, v] : vectors)
        if (k == key) return v;
    return Vector4{};
}

void Material::SetVector(const std::string& key, Vector4 value) { Put(vectors, key, value); }

std::shared_ptr<const Texture2D> Material::GetTexture(const std::string& key) const {
    for (const auto& [k, v] : textures)
        if (k == key) return v;
    return nullptr;
}

void Material::SetTexture(const std::string& key, std::shared_ptr<const Texture2D> value) {
    Put(textures, key, std::move(value));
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
    // An id is the name's index plus one: with two names stored, a third lands at index 2 and gets
    // id 3. Names are only appended, so ids already handed out stay valid.
    for (size_t i = 0; i < ids.names.size(); ++i)
        if (ids.names[i] == name) return static_cast<int32_t>(i) + 1;
    ids.names.emplace_back(name);
    return static_cast<int32_t>(ids.names.size());
}

// Returns a copy, since another thread may append and reallocate the vector once the lock is
// released.
std::string Shader::PropertyName(int32_t id) {
    PropertyIds& ids = Ids();
    std::lock_guard<std::mutex> guard(ids.lock);
    if (id < 1 || static_cast<size_t>(id) > ids.names.size()) return "";
    return ids.names[static_cast<size_t>(id) - 1];
}

}  // namespace engine
